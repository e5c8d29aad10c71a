#pragma once
// The scripted teaching of the first levels, started by the level setup for every
// level. It decides by itself which steps apply; each step's key is also the preference
// that records it was completed.
//
// The lessons themselves (the hand-made layouts of levels 0 to 2, the two swipe lessons
// and the ceiling warning) are not built yet: until they are, those steps do nothing and
// levels 0 to 2 play their generated stages. What runs now is the start of the
// sequence and the keyed step runner the lessons will use.

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Tutorial {

class TutorialManager : public VelmoraKit::Common::MonoSingleton<TutorialManager> {
  public:
    static constexpr const char* kSwipeBlock1 = "SwipeBlock1";
    static constexpr const char* kSwipeBlock2 = "SwipeBlock2";
    static constexpr const char* kSwipeBlock3 = "SwipeBlock3";
    static constexpr const char* kCeilingDanger = "CeilingDanger";

    engine::Ref<engine::GameObject> tutorialObjectBlockSwipe;
    engine::Ref<engine::GameObject> tutorialObjectTapToStar;
    engine::Ref<engine::GameObject> tutorialObjectDangerCeilingCover;
    engine::Ref<engine::GameObject> tutorialObjectDangerCeilingObject;
    engine::Ref<engine::GameObject> correctObject;

    engine::Task<> StartTutorialAsync(int level, int width, int xOffset, bool isDamageCeiling);

    // Runs `action` when `activeFlag` holds and the step is new (or replays), then stores
    // the key and, unless told not to, shows the correct mark for a second.
    engine::Task<> TutorialAsync(bool activeFlag, const std::string& key,
                                 std::function<engine::Task<>()> action, bool isDontShowCheck,
                                 bool isForceReplay);
    void Correct();

  private:
    void HideAll();

    engine::Tween _doCorrect;
};

}  // namespace Scripts::Tutorial
