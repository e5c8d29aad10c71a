/*
 * Carries out a scene change as one coroutine on an object that outlives the scenes it swaps.
 * Instance() finds or builds that object, and Awake() hides the covers and notes the starting
 * scene. SceneChangeAsync() then claims the busy flag, mutes the UI, and awaits FadeAsync(),
 * LoadAndActivateAsync(), the caller's delay and a second FadeAsync() in turn. The flag and the UI
 * input are released after the last fade, so the order of those awaits is also the order the
 * player sees.
 */
#include "game/game_flow/SceneChanger.h"

#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Coroutines.h"
#include "engine/tween/TweenFactory.h"
#include "engine/ui/EventSystem.h"

namespace Main::Scripts::System {

namespace {

engine::Ref<SceneChanger>& Kept() {
    static engine::Ref<SceneChanger> kept;
    return kept;
}

// Stops listening for the active scene change however the change ends, cancellation
// included.
class ActiveSceneWatch {
  public:
    // The callback captures this, so the watch must stay at one address; that is why copying is
    // deleted.
    ActiveSceneWatch()
        : id_(engine::SceneManager::AddActiveSceneChanged(
              [this](const engine::SceneInfo&, const engine::SceneInfo&) { changed_ = true; })) {}
    ~ActiveSceneWatch() { engine::SceneManager::RemoveActiveSceneChanged(id_); }
    ActiveSceneWatch(const ActiveSceneWatch&) = delete;
    ActiveSceneWatch& operator=(const ActiveSceneWatch&) = delete;
    bool Changed() const { return changed_; }

  private:
    std::uint64_t id_;
    bool changed_ = false;
};

}  // namespace

SceneChanger* SceneChanger::Instance() {
    // The kept reference is tested on every call, so a new instance is built if the earlier one is
    // gone.
    if (SceneChanger* alive = Kept().Get())
        return alive;
    if (!engine::TemplateRegistry::Has(kTemplateName)) {
        engine::Log::Error("SceneChanger template is missing from the resources");
        return nullptr;
    }
    engine::GameObject& root = engine::TemplateRegistry::Get(kTemplateName).Instantiate();
    SceneChanger* changer = root.GetComponent<SceneChanger>();
    if (!changer)
        changer = &root.AddComponent<SceneChanger>();
    // Without this the first load would destroy the object that is running the change.
    root.SurviveSceneLoad();
    Kept() = changer;
    return changer;
}

void SceneChanger::Awake() {
    _ct = GetCancellationTokenOnDestroy();
    for (const auto& cover : fadeCanvases)
        if (engine::CanvasGroup* group = cover.Get())
            group->gameObject().SetActive(false);
    currentSceneName_ = engine::SceneManager::GetActiveScene().name;
    prevSceneName_ = currentSceneName_;
}

engine::Task<> SceneChanger::SceneChangeAsync(std::string sceneName, int useFadeObjectNumber,
                                              float nextSceneFadeInDelay) {
    if (_isBeginLoading)
        co_return;
    // An unknown name would leave the game covered and deaf for good; refuse it instead.
    if (!engine::SceneRegistry::Has(sceneName)) {
        engine::Log::Error("SceneChanger: no scene named \"" + sceneName + "\"");
        co_return;
    }
    // Set before the first co_await, so on the main thread no second call can slip in between the
    // test above and this line.
    _isBeginLoading = true;
    // A reload keeps the previous name: going from A to B stores A as previous, and reloading B
    // afterwards still leaves A there.
    if (sceneName != currentSceneName_) {
        prevSceneName_ = currentSceneName_;
        currentSceneName_ = sceneName;
    }
    // No UI input while the picture is covered or half built.
    engine::Ref<engine::EventSystem> eventSystem = engine::EventSystem::Current();
    if (eventSystem)
        eventSystem->SetEnabled(false);

    // A null cover is a valid state from here on: the steps below skip it, while loading and
    // waiting go on.
    engine::CanvasGroup* cover = nullptr;
    if (useFadeObjectNumber >= 0 &&
        static_cast<std::size_t>(useFadeObjectNumber) < fadeCanvases.size())
        cover = fadeCanvases[static_cast<std::size_t>(useFadeObjectNumber)].Get();
    else
        engine::Log::Error("SceneChanger has no fade cover " + std::to_string(useFadeObjectNumber));
    if (cover) {
        cover->SetAlpha(0);
        cover->gameObject().SetActive(true);
    }
    co_await FadeAsync(cover, 0, 1);
    co_await LoadAndActivateAsync(sceneName);
    co_await engine::Delay(nextSceneFadeInDelay, _ct);
    co_await FadeAsync(cover, 1, 0);
    if (cover)
        cover->gameObject().SetActive(false);

    _isBeginLoading = false;
    // Looked up again through the reference because the old scene's event system may have gone
    // with that scene; the new scene's own one is not touched.
    if (engine::EventSystem* old = eventSystem.Get())
        old->SetEnabled(true);
}

engine::Task<> SceneChanger::FadeAsync(engine::CanvasGroup* cover, float from, float to) {
    engine::Ref<engine::CanvasGroup> target = cover;
    auto setAlpha = [target](float alpha) {
        if (engine::CanvasGroup* group = target.Get())
            group->SetAlpha(alpha);
    };
    // Linked to this object and, when there is one, to the cover, tying the tween's life to both.
    engine::Tween fade = engine::FromTo<float>(setAlpha, from, to, FadeSpeed).SetLink(*this);
    if (cover)
        fade.SetLink(*cover);
    co_await engine::WaitWhile([&fade] { return fade.IsActive(); }, _ct);
    // Lands on the exact end value even when the tween stopped short of it.
    setAlpha(to);
}

engine::Task<> SceneChanger::LoadAndActivateAsync(const std::string& sceneName) {
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneName);
    load->SetAllowSceneActivation(false);
    // Activation is still held back, so the wait ends at 0.9 instead of 1.
    co_await engine::WaitUntil([&load] { return load->Progress() >= 0.9f; }, _ct);
    // Created before activation is allowed, so the scene change cannot happen unnoticed.
    ActiveSceneWatch watch;
    load->SetAllowSceneActivation(true);
    co_await engine::WaitUntil([&watch] { return watch.Changed(); }, _ct);
}

}  // namespace Main::Scripts::System
