#include "game/hints/HintCoordinator.h"

#include "engine/time/Time.h"
#include "game/block_field/BlockManager.h"
#include "game/hints/LinkSuggestionService.h"

namespace {

// The player's idle time is counted in real seconds: hit stops slow the game's clock to
// a tenth for most of a level of soft blocks, and a player waits in real time.
float Now() {
    return static_cast<float>(engine::Time::UnscaledTime());
}

}  // namespace

void HintCoordinator::Init() {
    auto* field = Scripts::BlockSystem::BlockManager::Instance();
    if (!field)
        return;
    Init(
        std::make_unique<Scripts::Puzzle::Analysis::LinkSuggestionService>(field->SpawnedBlocks()));
}

void HintCoordinator::Init(
    std::unique_ptr<Scripts::Puzzle::Analysis::IMoveSuggestionService> service) {
    _service = std::move(service);
    _isInitialized = _service != nullptr;
    // The quiet time counts from the level's start, not from the program's.
    _lastTime = Now();
}

void HintCoordinator::UpdateTimer() {
    _lastTime = Now();
    _touched = true;
    _quietAsked = false;
    HideOverlay();
}

// A field at rest re-links nothing: when the quiet time after a touch runs out, ask once.
void HintCoordinator::Update() {
    if (!_isInitialized || !_touched || _quietAsked || Now() < _lastTime + interval)
        return;
    _quietAsked = true;
    GetHintAsync();
}

void HintCoordinator::HideOverlay() {
    if (auto* overlay = swipeTutorial.Get())
        overlay->gameObject().SetActive(false);
}

void HintCoordinator::ListenTo(const Scripts::BlockSystem::FieldEvents& field) {
    field.OnLinksUpdated().Subscribe([this](const engine::Unit&) { GetHintAsync(); }).AddTo(*this);
}

void HintCoordinator::OnDestroy() {
    if (_isInitialized && _hintCts) {
        _hintCts->Cancel();
        _hintCts.reset();
    }
}

engine::Task<> HintCoordinator::HintRequestAsync() {
    if (!_isInitialized || !_service)
        co_return;
    if (_hintCts) {
        // The request still running (a search that has not answered yet) ends quietly.
        engine::CancellationTokenSource stale = std::move(*_hintCts);
        _hintCts.reset();
        stale.Cancel();
    }
    _hintCts.emplace(
        engine::CancellationTokenSource::CreateLinked({GetCancellationTokenOnDestroy()}));
    const engine::CancellationToken token = _hintCts->Token();
    if (Now() < _lastTime + interval) {
        HideOverlay();
        co_return;
    }
    std::vector<Scripts::Puzzle::Analysis::MoveSuggestion>& suggestions = _suggestions;
    try {
        co_await _service->BuildSuggestionsAsync(kSuggestions, suggestions, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (token.IsCancellationRequested())
        co_return;
    Scripts::Tutorial::SwipeTutorial* overlay = swipeTutorial.Get();
    if (suggestions.empty() || !suggestions.back().From || !suggestions.back().ToBlock) {
        HideOverlay();
        co_return;
    }
    if (!overlay)
        co_return;
    const auto& shown = suggestions.back();
    engine::GameObject* from = &shown.From->gameObject();
    engine::GameObject* to = &shown.ToBlock->gameObject();
    // The same hint again (every break re-links the field) keeps its finger going.
    const bool same = overlay->gameObject().ActiveSelf() && overlay->StartPos() == from &&
                      overlay->EndPos() == to;
    if (!same)
        overlay->Set(from, to);
    overlay->gameObject().SetActive(true);
}
