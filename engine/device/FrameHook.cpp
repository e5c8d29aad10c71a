#include "engine/device/FrameHook.h"

namespace engine {

FrameHook::FrameHook(FramePhase phase, std::function<void()> update)
    : phase_(phase), update_(std::move(update)) {}

void FrameHook::Ensure() {
    Engine* engine = Engine::Current();
    if (!engine || IsAttached())
        return;
    auto attachment = std::make_shared<const int>(0);
    attachment_ = attachment;
    engine->AddPhaseHook(phase_, [attachment, this] {
        static_cast<void>(attachment);
        update_();
    });
}

}  // namespace engine
