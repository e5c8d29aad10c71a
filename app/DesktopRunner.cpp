/*
 * Brings the windowed game up in stages and turns failures into exit codes. RunDesktop checks for
 * a display and for the assets before it installs anything, then sets up the process-wide services
 * and checks the scene name against the registry. Only then does RunWindow start SDL, choose the
 * window placement, install the sound and run the game. RunWindow's locals are destroyed in
 * reverse order, so the game goes first, then the sound backend, then SDL; their order of
 * declaration must stay.
 */
#include "app/DesktopRunner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "app/AdServices.h"
#include "app/DesktopAssets.h"
#include "app/DesktopGame.h"
#include "app/DesktopSignals.h"
#include "app/DesktopSound.h"
#include "app/SdlWindow.h"
#include "app/WindowPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/device/SystemDeviceQueries.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/scenes/DebugTools.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {

// As early as the program can say: the time to the first frame counts from here.
const SteadyTime g_programStart = std::chrono::steady_clock::now();

// A variable that is set but empty counts as unset, and either one of the two is enough.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

// SDL is up while this lives.
class SdlVideo {
  public:
    SdlVideo() {
        // Our own SIGINT and SIGTERM handlers save progress; SDL's would only queue a quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // One finger, counted once: no mouse made up from touches is wanted, nor the reverse.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A desktop game does not stop the screen saver for good when it loses focus.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The hints come before this call so that they are in place while SDL starts. A failure is
        // kept in ok_, not thrown, so RunWindow can print SDL's own error text and return 2.
        ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~SdlVideo() { SDL_Quit(); }
    // A copy's destructor would shut SDL down while the first object still relies on it.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool Ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// The separator goes in only once there is text: folders a and b give "a, b", and no folders give
// an empty string.
std::string Joined(const std::vector<std::string>& folders) {
    std::string text;
    for (const auto& folder : folders)
        text += (text.empty() ? "" : ", ") + folder;
    return text;
}

std::filesystem::path InstallPreferenceStore(const RunOptions& options) {
    const auto folder = engine::ResolveDataDir(options.dataDir);
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePreferenceStore>(
        folder / engine::SqlitePreferenceStore::kFileName));
    return folder;
}

// The OpenAL backend goes before SDL and the process's statics do.
struct SoundScope {
    explicit SoundScope(bool enabled) { InstallDesktopSound(enabled); }
    ~SoundScope() { engine::AudioSystem::InstallBackend(nullptr); }
};

int RunWindow(const RunOptions& options, const std::string& scene) {
    SdlVideo video;
    if (!video.Ok()) {
        std::cerr << "deepdrop: cannot open a window (" << SDL_GetError()
                  << "); to run without one: deepdrop --headless --frames N\n";
        return 2;
    }
    std::optional<IntRect> requested;
    if (options.windowSize)
        requested = IntRect{0, 0, options.windowSize->first, options.windowSize->second};
    const WindowPlacement placement = ChooseWindowPlacement(
        SdlWindow::UsableDisplayBounds(), LoadSavedWindow(), requested, options.fullscreen);
    SoundScope sound(options.sound);
    DesktopGame game(options, placement, g_programStart);
    return game.Run(scene);
}

}  // namespace

int RunDesktop(const RunOptions& options) {
    if (!HasDisplay()) {
        std::cerr << "deepdrop: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); to run without one: deepdrop --headless "
                     "--frames N\n";
        return 2;
    }
    const AssetSearch assets = LocateDesktopAssets();
    if (!assets.found) {
        std::cerr << "deepdrop: the game's assets were not found; looked in: "
                  << Joined(assets.lookedIn) << " (DEEPDROP_ASSETS names another folder)\n";
        return 2;
    }
    // Covers the setup and the whole run: a std::exception becomes one line on stderr and exit
    // code 1, after RunWindow's locals have been unwound.
    try {
        // Seeded before the scenes are registered and the game is made, so random draws from there
        // on follow the seed.
        if (options.seed)
            engine::Random::SetSeed(*options.seed);
        // The folder is resolved once and shared: the device queries and the ad services get the
        // same one that holds the preference file.
        const auto dataFolder = InstallPreferenceStore(options);
        engine::Device::Install(std::make_unique<engine::SystemDeviceQueries>(dataFolder));
        InstallAdServices(dataFolder);
        Scenes::RegisterGameScenes();
        if (options.debug)
            Scenes::EnableDebugTools();
        Scripts::Localization::LocalizationDatabase::Startup(options.language);
        // An empty option means the scene at index 0 of the registry, so the scenes must be
        // registered before this.
        const std::string scene =
            options.scene.empty() ? engine::SceneRegistry::NameAt(0) : options.scene;
        if (!engine::SceneRegistry::Has(scene)) {
            std::cerr << "deepdrop: " << UnknownSceneMessage(scene) << "\n";
            return 2;
        }
        return RunWindow(options, scene);
    } catch (const std::exception& e) {
        std::cerr << "deepdrop: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
