#pragma once
// The debug options panel: a Dear ImGui window over the game. It has a tab for every page
// of an OptionRegistry, whose properties it shows as controls grouped by category and
// writes through their setters (OptionRegistry.h), and beside them the engine's page,
// which only reads (EngineStats.h) but for its button that writes a screenshot.
//
// The runner makes one (the desktop game and the headless runner, with --debug) and
// drives it:
//   - FilterPointer wraps the pointer's source. A touch that begins over the panel, as it
//     was last built, belongs to the panel until it ends and never reaches the game: not
//     its UI, not the pickers in its world. A touch that begins elsewhere stays the
//     game's until it ends, also where it passes over the panel.
//   - BuildFrame, once a frame from the engine's input phase (before the frame's updates):
//     ImGui's frame, in which a control that changes calls its property's setter.
//   - AppendTo, from the render pipeline's overlay (RenderPipeline::SetOverlay): adds the
//     triangles of the last BuildFrame over the UI.
// While it is hidden, BuildFrame and AppendTo return at once and the filter hands every
// event on: nothing of ImGui runs. A touch the panel holds as it is hidden stays the
// panel's (and goes nowhere) until it ends, so the game never sees half a touch.
//
// Coordinates are the game's screen pixels (Screen.h). The pointer counts from the
// bottom-left; ImGui, WindowRect and Controls from the top-left. The panel's sizes follow
// the screen's height (laid out for 1280 pixels); its font is rebuilt at that size.
//
// At most one change of the button reaches ImGui per frame, so a click shorter than a
// frame is still seen as a press and then a release; a press away from where ImGui's
// mouse was first moves it there for a frame, as a real mouse would have.
//
// Each panel has an ImGui context of its own, made current by every call here. A
// platform backend (ImGui's SDL2 one, in the desktop game) may add the keyboard, the
// wheel and the cursor: it works on Context(), and SetPlatformFrame runs inside
// BuildFrame before the panel sets the screen, the time and the pointer, which are the
// panel's. Getters and setters that throw are logged (once per property) and skipped.
//
// Main thread only. The panel must outlive the calls of its overlay; the pointer filter
// may outlive it (it then hands every event on).

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/debugpanel/EngineStats.h"
#include "engine/debugpanel/OptionRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerSource.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

struct ImGuiContext;
struct ImGuiStyle;

namespace engine {

class DebugPanel {
  public:
    static constexpr const char* kTitle = "Debug options";
    static constexpr const char* kEnginePageTitle = "Engine";
    static constexpr float kLayoutHeight = 1280;
    // The page name under which Controls lists the tabs, named by their titles.
    static constexpr const char* kTabsPage = "tabs";

    // A control (the engine page's screenshot button too, and the tabs) as last built,
    // in top-left pixels.
    struct ControlRect {
        std::string page;
        std::string name;
        PixelRect rect;
    };

    explicit DebugPanel(OptionRegistry& registry = OptionRegistry::Shared());
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    bool Shown() const { return shown_; }
    void SetShown(bool shown);
    void Toggle() { SetShown(!shown_); }

    // The engine page's readings (none: the page says it has none).
    void SetEngineStats(std::function<EngineStats()> source) { stats_ = std::move(source); }
    // What the screenshot button does; returns what the page then says (the file
    // written, or why none was).
    void SetScreenshotAction(std::function<std::string()> action) {
        screenshot_ = std::move(action);
    }
    void SetPlatformFrame(std::function<void()> newFrame) { platformFrame_ = std::move(newFrame); }

    // The pointer's new source: `inner`'s events, less the touches that are the panel's.
    std::unique_ptr<PointerSource> FilterPointer(std::unique_ptr<PointerSource> inner);
    // Where the mouse is while no button is down (a desktop's hover), screen pixels; none
    // when it is away. Only hover highlights follow it.
    void SetHover(std::optional<Vec2> screenPoint) { hover_ = screenPoint; }

    // Runs one ImGui frame on a screen of that size, `deltaSeconds` after the last one.
    void BuildFrame(float deltaSeconds, int screenWidth, int screenHeight);
    // Adds the last frame's triangles; nothing while hidden or before a frame was built.
    void AppendTo(DrawList& list, OutputSize size);

    // Whether a screen point (bottom-left origin) lies over the panel as last built.
    bool Contains(Vec2 screenPoint) const;
    // Whether a field of the panel is being typed into (keys are then the panel's).
    bool WantsTextInput() const;
    // The panel's window and the controls of the tab shown, as last built; none and
    // empty while hidden.
    std::optional<PixelRect> WindowRect() const;
    const std::vector<ControlRect>& Controls() const { return controls_; }
    const std::string& ScreenshotMessage() const { return screenshotMessage_; }
    // What the engine page says about the screenshot later (when it was written).
    void SetScreenshotMessage(std::string message) { screenshotMessage_ = std::move(message); }

    ImGuiContext* Context() const { return context_; }

  private:
    class Filter;
    struct Link {
        DebugPanel* panel = nullptr;
    };

    // From the filter: a touch that is the panel's.
    void Take(const PointerEvent& event);
    void Rescale(int screenHeight);
    void ApplyPointer(int screenHeight);
    void DrawWindow(int screenWidth, int screenHeight);
    void DrawPage(const OptionPage& page);
    void DrawProperty(const OptionPage& page, const OptionProperty& property);
    void DrawEnginePage();
    void Record(const std::string& page, const std::string& name);
    // Runs an accessor; a throw is logged once per property and skipped.
    template <class F>
    bool Guarded(const std::string& what, F&& call);

    OptionRegistry& registry_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImGuiStyle> baseStyle_;
    std::shared_ptr<Texture> fontTexture_;
    std::shared_ptr<Link> link_;
    std::function<EngineStats()> stats_;
    std::function<std::string()> screenshot_;
    std::function<void()> platformFrame_;
    std::vector<PointerEvent> pending_;  // the panel's touches, not yet given to ImGui
    std::optional<Vec2> hover_;
    std::optional<Vec2> mouse_;  // where ImGui's mouse is, top-left; none: away
    std::vector<ControlRect> controls_;
    std::optional<PixelRect> window_;
    std::set<std::string> failed_;
    std::string screenshotMessage_;
    float scale_ = 0;
    int screenHeight_ = 0;  // of the last frame built
    bool shown_ = false;
    bool built_ = false;
    bool placeWindow_ = true;
    bool buttonDown_ = false;
    bool holdingTouch_ = false;  // a touch of the panel's has begun and not ended
};

}  // namespace engine
