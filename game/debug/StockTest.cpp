#include "game/debug/StockTest.h"

namespace Main::Scripts::Debug {

void StockTest::AnimatorTrigger() {
    // A negative index (set by hand) counts as the first element rather than reading
    // before the list.
    if (index < 0)
        index = 0;
    if (static_cast<std::size_t>(index) >= Elements.size()) {
        for (const auto& element : Elements)
            if (engine::Animator* animator = element.Get())
                animator->SetTrigger(releaseTrigger);
        index = 0;
        return;
    }
    if (engine::Animator* animator = Elements[static_cast<std::size_t>(index)].Get())
        animator->SetTrigger(getTrigger);
    ++index;
}

}  // namespace Main::Scripts::Debug
