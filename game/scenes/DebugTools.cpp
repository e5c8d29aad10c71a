/*
 * Hooks the debug tools onto the next scene load. ArrangeDebugStartup registers a listener; when
 * it fires it removes itself, starts DebugOptions and, if the tools are enabled, builds the
 * readout and adds the report field. All steps share one process-wide state. The enabled flag is
 * read only when the listener fires, so EnableDebugTools has to be called before that.
 */
#include "game/scenes/DebugTools.h"

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/platform/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiText.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/PuzzleBlock.h"
#include "game/debug/DebugOptions.h"
#include "game/debug/DisplayFPS.h"

namespace Scenes {

namespace {

using Main::Scripts::Debug::DebugOptions;
using Main::Scripts::Debug::DisplayFPS;

// Over every canvas of the game, the scene change's cover (1000) included.
constexpr int kReadoutSortingOrder = 1100;
constexpr float kReadoutTextSize = 26;

// pendingStartup holds the listener's id only while it is still waiting, so an empty value means
// there is nothing to remove.
struct DebugToolsState {
    std::optional<std::uint64_t> pendingStartup;
    bool enabled = false;
    bool reportAdded = false;
};

// A function-local static is built on the first call, so callers don't depend on the
// initialisation order of other globals.
DebugToolsState& State() {
    static DebugToolsState state;
    return state;
}

void BuildFrameRateReadout() {
    engine::RectTransform& canvas = engine::CreateCanvas("DebugCanvas");
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(kReadoutSortingOrder);
    engine::RectTransform& rect = engine::CreateUiElement(kFrameRateObject, canvas);
    // Anchors and pivot all sit at the bottom-left corner, so the position below is a plain inset:
    // 12 units right and 8 up.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({240, 40});
    rect.SetAnchoredPosition({12, 8});
    auto& text = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = kReadoutTextSize;
    style.alignment = engine::TextAlignment::BottomLeft;
    style.color = {1, 1, 0.4f, 1};
    text.SetStyle(style);
    text.SetRaycastTarget(false);
    rect.gameObject().AddComponent<DisplayFPS>().text = &text;
    canvas.gameObject().SurviveSceneLoad();
}

// Every spawned block's cell and kind, folded in the field's map order (FNV-1a).
nlohmann::json FieldDigest() {
    const auto* field = Scripts::BlockSystem::BlockManager::IfRegistered();
    if (!field)
        return nullptr;
    std::uint64_t hash = 1469598103934665603ull;
    // Folds each value in as one 64-bit word, not byte by byte, so digests compare with each other
    // but not with those of a standard FNV-1a routine. Order matters: the same blocks visited in
    // another order give another hash.
    auto mix = [&hash](std::int64_t value) {
        hash ^= static_cast<std::uint64_t>(value);
        hash *= 1099511628211ull;
    };
    for (const auto& entry : field->SpawnedBlocks()) {
        mix(entry.pos.x);
        mix(entry.pos.y);
        // An entry without a block still counts, with -2 in place of its kind.
        mix(entry.block ? entry.block->Biome() : -2);
    }
    // Sent as text because many JSON readers keep numbers as doubles, which are exact only up to
    // 2^53.
    return std::to_string(hash);
}

void AddReportField() {
    if (State().reportAdded)
        return;
    State().reportAdded = true;
    // The callback looks up the options, the readout and the field when it runs instead of
    // capturing them, so it holds no pointer across scene loads; whichever is absent is reported
    // as null.
    engine::StateReport::Add("debug", []() -> nlohmann::json {
        const DebugOptions* options = DebugOptions::Current();
        const engine::GameObject* readout = engine::World::Find(kFrameRateObject);
        const engine::UiText* text = readout ? readout->GetComponent<engine::UiText>() : nullptr;
        return {
            {"timeScale", engine::Time::TimeScale()},
            {"stageLevel", options ? nlohmann::json(options->StageLevel()) : nullptr},
            {"ballRank", options ? nlohmann::json(options->BallRank()) : nullptr},
            {"atlasDebug", options ? nlohmann::json(options->IsAtlasDebugMode()) : nullptr},
            {"fieldDigest", FieldDigest()},
            {"frameRate", text ? nlohmann::json(text->Text()) : nullptr},
        };
    });
}

void OnFirstSceneLoaded() {
    auto& state = State();
    if (state.pendingStartup) {
        // Removed first, so later scene changes don't run the start-up again.
        engine::SceneManager::RemoveActiveSceneChanged(*state.pendingStartup);
        state.pendingStartup.reset();
    }
    DebugOptions::OnStartup();
    if (!state.enabled)
        return;
    BuildFrameRateReadout();
    AddReportField();
}

}  // namespace

void ArrangeDebugStartup() {
    auto& state = State();
    // A repeated call replaces the waiting listener, so the start-up still runs once.
    if (state.pendingStartup)
        engine::SceneManager::RemoveActiveSceneChanged(*state.pendingStartup);
    state.pendingStartup = engine::SceneManager::AddActiveSceneChanged(
        [](const engine::SceneInfo&, const engine::SceneInfo&) { OnFirstSceneLoaded(); });
}

void EnableDebugTools() {
    State().enabled = true;
}

bool DebugToolsEnabled() {
    return State().enabled;
}

}  // namespace Scenes
