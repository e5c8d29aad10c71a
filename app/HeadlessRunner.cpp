#include "app/HeadlessRunner.h"

#include <exception>
#include <iostream>
#include <memory>

#include "app/StageCommand.h"
#include "engine/core/Random.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScenes.h"

namespace app {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;

void InstallPreferenceStore(const RunOptions& options) {
    auto folder = engine::ResolveDataDir(options.dataDir);
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePreferenceStore>(
        folder / engine::SqlitePreferenceStore::kFileName));
}
}  // namespace

int RunHeadless(const RunOptions& options) {
    try {
        if (options.seed)
            engine::Random::SetSeed(*options.seed);
        InstallPreferenceStore(options);
        Scenes::RegisterGameScenes();
        std::string scene =
            options.scene.empty() ? engine::SceneRegistry::NameAt(0) : options.scene;
        if (!engine::SceneRegistry::Has(scene)) {
            std::cerr << "deepdrop: no scene named \"" << scene << "\"\n";
            return 2;
        }
        engine::Engine engine(std::make_unique<engine::ManualClock>());
        engine.Boot(scene);
        engine.RunFrames(options.frames, kFrameSeconds);
        engine.Quit();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop: " << e.what() << "\n";
        return 1;
    }
}

int RunTool(const std::string& tool, const std::vector<std::string>& args) {
    if (tool == "stage")
        return RunStageCommand(args);
    std::cerr << "deepdrop: unknown tool \"" << tool << "\"\n";
    return 2;
}

}  // namespace app
