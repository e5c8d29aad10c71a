#pragma once
// dynamic_cast<T*> for components, remembered per dynamic type. Every component of one
// class finds (or misses) a T at the same place inside itself, so the answer is worked
// out once per class with dynamic_cast and then read from a table keyed by the
// component's type_info: the lookups made every frame (GetComponent, the UI's parts,
// the physics' bodies, the world's searches) cost a hash and a compare or two instead of
// a walk over the class's bases with a string compare at each step. The table grows
// with the classes it meets (it is kept at most half full), so a scene of many classes
// costs no more per lookup than a scene of few; it allocates only when a class is seen
// for the first time. Same answers as dynamic_cast, null for null. Main thread only,
// like the scene.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {

// One table per target type: open addressing on the type_info address (a class whose
// type_info appears twice just takes two slots), holding the offset to the T inside
// it, or kNoT.
template <class T>
class CastTable {
  public:
    static constexpr std::ptrdiff_t kNoT = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNoT;
    };

    static CastTable& Get() {
        static CastTable table;
        return table;
    }

    // The slot of `type`: its answer, or an empty slot where the answer is to go (Insert).
    Slot& Find(const std::type_info* type) {
        std::size_t i = Hash(type) & mask_;
        while (slots_[i].type != type && slots_[i].type != nullptr)
            i = (i + 1) & mask_;
        return slots_[i];
    }

    void Insert(Slot& empty, const std::type_info* type, std::ptrdiff_t offset) {
        empty.type = type;
        empty.offset = offset;
        if (++used_ * 2 > mask_ + 1)
            Grow();
    }

  private:
    static constexpr std::size_t kFirstSize = 64;

    CastTable() = default;

    static std::size_t Hash(const std::type_info* type) {
        // type_info objects are aligned; mix the address so neighbours spread out.
        auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<std::size_t>(h);
    }

    void Grow() {
        const std::size_t oldSize = mask_ + 1;
        const Slot* old = slots_;
        std::unique_ptr<Slot[]> keep = std::move(grown_);  // the old slots, until copied
        grown_ = std::make_unique<Slot[]>(oldSize * 2);
        slots_ = grown_.get();
        mask_ = oldSize * 2 - 1;
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].type)
                Find(old[i].type) = old[i];
    }

    // The first slots live in the table itself: a type's first cast, which may come in
    // the middle of play (the first boss block leaving the window), allocates nothing.
    Slot first_[kFirstSize]{};
    std::unique_ptr<Slot[]> grown_;
    Slot* slots_ = first_;
    std::size_t mask_ = kFirstSize - 1;
    std::size_t used_ = 0;
};

}  // namespace detail

template <class T, class From>
auto ComponentCast(From* from) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
    using Result = std::conditional_t<std::is_const_v<From>, const T, T>;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    using Table = detail::CastTable<std::remove_const_t<T>>;
    if (!from)
        return nullptr;
    const std::type_info* type = &typeid(*from);
    Table& table = Table::Get();
    auto& slot = table.Find(type);
    if (slot.type == type) {
        if (slot.offset == Table::kNoT)
            return nullptr;
        return reinterpret_cast<Result*>(reinterpret_cast<Byte*>(from) + slot.offset);
    }
    Result* cast = dynamic_cast<Result*>(from);
    table.Insert(
        slot, type,
        cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(from) : Table::kNoT);
    return cast;
}

}  // namespace engine
