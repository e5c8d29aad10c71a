#include "engine/scene/Object.h"

#include <new>

#include "engine/core/SmallBlocks.h"

#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::int64_t g_nextInstanceId = 1;
bool g_permitted = false;

// Checked before a life slot is taken, so that a refused object leaves nothing behind.
// A constructor can step aside only by throwing, so a release build still refuses so.
std::int64_t NextPermittedId() {
    constexpr const char* kWhy =
        "Scene objects are made only with GameObject::Create and AddComponent<T>()";
    if (!DEEPDROP_ASSERT(g_permitted, kWhy))
        throw std::logic_error(kWhy);
    g_permitted = false;
    return g_nextInstanceId++;
}

std::uint32_t TakeLifeSlot(std::int64_t id) {
    auto& lives = detail::Lives();
    if (!lives.freeSlots.empty()) {
        std::uint32_t slot = lives.freeSlots.back();
        lives.freeSlots.pop_back();
        lives.ids[slot] = id;
        return slot;
    }
    lives.ids.push_back(id);
    return static_cast<std::uint32_t>(lives.ids.size() - 1);
}

void ReleaseLifeSlot(std::uint32_t slot) {
    auto& lives = detail::Lives();
    lives.ids[slot] = 0;
    lives.freeSlots.push_back(slot);
}
}  // namespace

namespace detail {
ObjectPermit::ObjectPermit() : previous_(g_permitted) {
    g_permitted = true;
}
ObjectPermit::~ObjectPermit() {
    g_permitted = previous_;
}
}  // namespace detail

Object::Object() : instanceId_(NextPermittedId()), lifeSlot_(TakeLifeSlot(instanceId_)) {}

Object::~Object() {
    // Only the World frees objects, and only dead ones. Cancelling here would resume
    // coroutines into an object whose derived part is already gone, so this only
    // reports the fault and keeps the handles honest.
    if (alive_) {
        if (owned_)
            Log::Error("A scene object was freed without being destroyed by the World");
        MarkDead();
    }
}

CancellationToken Object::GetCancellationTokenOnDestroy() const {
    if (!destroySource_) {
        void* block = AllocateSmallBlock(sizeof(CancellationTokenSource));
        destroySource_.reset(new (block) CancellationTokenSource());
        if (!alive_)
            destroySource_->Cancel();
    }
    return destroySource_->Token();
}

void Object::SourceDelete::operator()(CancellationTokenSource* source) const noexcept {
    source->~CancellationTokenSource();
    FreeSmallBlock(source, sizeof(CancellationTokenSource));
}

void Object::CancelDestroyToken() {
    if (destroySource_)
        destroySource_->Cancel();
}

void Object::MarkDead() {
    if (!alive_)
        return;
    alive_ = false;
    ReleaseLifeSlot(lifeSlot_);
}

}  // namespace engine
