#include "game/tutorial/TutorialManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenFactory.h"
#include "game/hints/HintCoordinator.h"

namespace Scripts::Tutorial {

namespace {

constexpr float kCorrectSeconds = 1;

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* go = object.Get())
        go->SetActive(false);
}

}  // namespace

void TutorialManager::HideAll() {
    for (const auto* object :
         {&tutorialObjectBlockSwipe, &tutorialObjectTapToStar, &tutorialObjectDangerCeilingCover,
          &tutorialObjectDangerCeilingObject, &correctObject})
        Hide(*object);
}

engine::Task<> TutorialManager::StartTutorialAsync(int level, int /*width*/, int /*xOffset*/,
                                                   bool isDamageCeiling) {
    HideAll();
    if (level >= 1 && level <= 10)
        if (auto* hints = ::HintCoordinator::Instance())
            hints->Init();
    // The four steps, in order, once their lessons exist:
    //   TutorialAsync(level == 0, kSwipeBlock1, <level-0 layout and swipe lessons>, false, true)
    //   TutorialAsync(level == 1, kSwipeBlock2, <level-1 layout>, true, true)
    //   TutorialAsync(level == 2, kSwipeBlock3, <level-2 layout>, true, true)
    //   TutorialAsync(isDamageCeiling, kCeilingDanger, <ceiling warning>, true, false)
    // Not run yet: a step without its lesson would store its key and the player would
    // never see the lesson once it lands. Levels 0 to 2 play their generated stages.
    (void)isDamageCeiling;
    co_return;
}

engine::Task<> TutorialManager::TutorialAsync(bool activeFlag, const std::string& key,
                                              std::function<engine::Task<>()> action,
                                              bool isDontShowCheck, bool isForceReplay) {
    if (!activeFlag)
        co_return;
    if (engine::PlayerPrefs::GetInt(key, 0) != 0 && !isForceReplay)
        co_return;
    co_await action();
    engine::PlayerPrefs::SetInt(key, 1);
    if (!isDontShowCheck)
        Correct();
}

void TutorialManager::Correct() {
    _doCorrect.Complete();
    engine::GameObject* mark = correctObject.Get();
    if (!mark)
        return;
    mark->SetActive(true);
    engine::Ref<engine::GameObject> held = mark;
    _doCorrect = engine::DelayedCall(kCorrectSeconds, [held] {
                     if (engine::GameObject* go = held.Get())
                         go->SetActive(false);
                 }).SetUpdate(true);
}

}  // namespace Scripts::Tutorial
