/*
 * Sorts SDL events between the debug panel and the game: Handle passes them to ImGui's backend
 * through Forward, keeps the panel's hover point up to date, and returns whether the game must
 * ignore the event. Only key and text events are ever claimed; mouse and window events go on to
 * the game as well. The backend works on whichever ImGui context is current, so the panel's is
 * made current before each direct call into it.
 */
#include "app/SdlDebugPanelInput.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <SDL2/SDL_mouse.h>

namespace app {

SdlDebugPanelInput::SdlDebugPanelInput(SDL_Window* window, engine::DebugPanel& panel)
    : panel_(panel) {
    ImGui::SetCurrentContext(panel_.Context());
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    // The backend's frame gives the keyboard's modifiers and the cursor; the panel then
    // sets the screen, the time and the pointer itself.
    panel_.SetPlatformFrame([] { ImGui_ImplSDL2_NewFrame(); });
}

SdlDebugPanelInput::~SdlDebugPanelInput() {
    // The frame hook goes first, so the panel cannot call into the backend once it is shut down.
    panel_.SetPlatformFrame(nullptr);
    ImGui::SetCurrentContext(panel_.Context());
    ImGui_ImplSDL2_Shutdown();
}

void SdlDebugPanelInput::Forward(const SDL_Event& event) {
    ImGui::SetCurrentContext(panel_.Context());
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool SdlDebugPanelInput::Handle(const SDL_Event& event, const PointerMapping& mapping) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool typing = panel_.WantsTextInput();
            // F1 toggles even in the middle of typing, while a backquote then goes on to the field
            // as an ordinary key.
            if (key == SDLK_F1 || (key == SDLK_BACKQUOTE && !typing)) {
                // A held key repeats, which would flip the panel on and off; the repeats are still
                // claimed, so the game never sees them.
                if (!event.key.repeat)
                    panel_.Toggle();
                return true;
            }
            if (panel_.Shown())
                Forward(event);
            return typing;
        }
        case SDL_KEYUP:
            // Always, so that no key stays held in ImGui while the panel is hidden.
            Forward(event);
            return panel_.WantsTextInput();
        case SDL_TEXTINPUT:
            if (!panel_.Shown())
                return false;
            Forward(event);
            return panel_.WantsTextInput();
        case SDL_MOUSEWHEEL:
            if (panel_.Shown())
                Forward(event);
            return false;
        case SDL_MOUSEMOTION:
            // During a left drag the hover stays unset, as the press has already cleared it.
            if ((event.motion.state & SDL_BUTTON_LMASK) == 0)
                panel_.SetHover(mapping.ToScreen(static_cast<float>(event.motion.x),
                                                 static_cast<float>(event.motion.y)));
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                panel_.SetHover(std::nullopt);
            return false;
        case SDL_MOUSEBUTTONUP:
            // Hovering resumes at the release point at once, without waiting for the mouse to
            // move.
            if (event.button.button == SDL_BUTTON_LEFT)
                panel_.SetHover(mapping.ToScreen(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y)));
            return false;
        case SDL_WINDOWEVENT:
            // Without this the panel would go on hovering at the last point after the cursor had
            // gone.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                panel_.SetHover(std::nullopt);
            if (panel_.Shown())
                Forward(event);
            return false;
        default:
            return false;
    }
}

}  // namespace app
