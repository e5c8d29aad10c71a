#pragma once
// dynamic_cast<T*> for components, remembered per dynamic type. Every component of one
// class finds (or misses) a T at the same place inside itself, so the answer is worked
// out once per class with dynamic_cast and then read from a small table keyed by the
// component's type_info: the lookups made every frame (GetComponent, the UI's parts,
// the physics' bodies) cost a few compares instead of a walk over the class's bases with
// a string compare at each step. Same answers as dynamic_cast, null for null. Main
// thread only, like the scene.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {

// One table per target type: slots keyed by type_info address (a class whose
// type_info appears twice just takes two slots), holding the offset to the T inside
// it, or kNoT. A full table leaves further classes to plain dynamic_cast.
template <class T>
struct CastTable {
    static constexpr std::size_t kSlots = 64;
    static constexpr std::ptrdiff_t kNoT = PTRDIFF_MIN;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNoT;
    };
    std::array<Slot, kSlots> slots{};

    static CastTable& Get() {
        static CastTable table;
        return table;
    }
};

}  // namespace detail

template <class T, class From>
auto ComponentCast(From* from) -> std::conditional_t<std::is_const_v<From>, const T, T>* {
    using Result = std::conditional_t<std::is_const_v<From>, const T, T>;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    if (!from)
        return nullptr;
    const std::type_info* type = &typeid(*from);
    auto& table = detail::CastTable<std::remove_const_t<T>>::Get();
    const auto hash = reinterpret_cast<std::uintptr_t>(type) >> 4;
    for (std::size_t probe = 0; probe < table.kSlots; ++probe) {
        auto& slot = table.slots[(hash + probe) % table.kSlots];
        if (slot.type == type) {
            if (slot.offset == table.kNoT)
                return nullptr;
            return reinterpret_cast<Result*>(reinterpret_cast<Byte*>(from) + slot.offset);
        }
        if (slot.type == nullptr) {
            Result* cast = dynamic_cast<Result*>(from);
            slot.type = type;
            slot.offset =
                cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(from) : table.kNoT;
            return cast;
        }
    }
    return dynamic_cast<Result*>(from);
}

}  // namespace engine
