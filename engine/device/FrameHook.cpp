/*
 * The lambda handed to the engine owns the only lasting strong reference to a small token, so the
 * weak pointer kept here expires once that lambda is destroyed and Ensure() can attach again.
 */
#include "engine/device/FrameHook.h"

namespace engine {

FrameHook::FrameHook(FramePhase phase, std::function<void()> update)
    : phase_(phase), update_(std::move(update)) {}

FrameHook::~FrameHook() {
    if (IsAttached() && Engine::Current() == engine_)
        engine_->RemovePhaseHook(id_);
}

void FrameHook::Ensure() {
    Engine* engine = Engine::Current();
    if (!engine || IsAttached())
        return;
    auto attachment = std::make_shared<const int>(0);
    attachment_ = attachment;
    engine_ = engine;
    id_ = engine->AddPhaseHook(phase_, [attachment, this] {
        static_cast<void>(attachment);
        update_();
    });
}

}  // namespace engine
