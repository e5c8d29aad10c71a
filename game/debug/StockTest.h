#pragma once
// Lights a row of animators one by one: each AnimatorTrigger fires `getTrigger` on the
// next element, and the call after the last element fires `releaseTrigger` on all of
// them and starts again from the first. Called by a button or an animation event of the
// scene that holds it ("StockTest", reached with --scene StockTest).

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Main::Scripts::Debug {

class StockTest final : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Animator>> Elements;
    int index = 0;
    std::string getTrigger = "Get";
    std::string releaseTrigger = "Reset";

    void AnimatorTrigger();
};

}  // namespace Main::Scripts::Debug
