/*
 * A callable of any type is stored in a raw byte buffer, and a static table of four functions made
 * for that type does everything that depends on it. The constructor from a callable picks the
 * table, and calls, copies, moves and destruction go through it without knowing the type. ops_ is
 * both the link to that table and the mark of being filled: while it is null the buffer holds no
 * object, so each change to one must go with a change to the other.
 */
#pragma once
// A copyable callable like std::function, which keeps callables of up to `Capacity` bytes
// inside itself: a lambda capturing a few pointers and values is stored without touching
// the heap (std::function does so only for trivially copyable captures of 16 bytes).
// Bigger ones, or ones whose move may throw, go to the heap as with std::function.
// Calling an empty one throws std::bad_function_call, as std::function does.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // Shutting out InlineFunction itself keeps this template from winning over the copy
    // constructor for a non-const lvalue, which would wrap the function in itself.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...> &&
             std::is_copy_constructible_v<std::remove_cvref_t<F>>) InlineFunction(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        // Whatever converts to bool is tested, so an empty InlineFunction of another signature or
        // capacity also gives an empty one instead of a filled wrapper that throws when called.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                      requires { static_cast<bool>(f); }) {
            if (!static_cast<bool>(f))
                return;  // an empty std::function or a null pointer stays empty
        }
        if constexpr (kInline<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
            ops_ = &kHeapOps<Fn>;
        }
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_)
            other.ops_->copy(storage_, other.storage_);
        ops_ = other.ops_;
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_)
            other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    // The copy is made in a temporary first: if copying the callable throws, this object still
    // holds its old one.
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other)
            *this = InlineFunction(other);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_)
                other.ops_->move(storage_, other.storage_);
            // The move has already ended the object in other's buffer, so other must forget its
            // table or its destructor would destroy that object a second time.
            ops_ = std::exchange(other.ops_, nullptr);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // The callable is invoked as non-const even through a const InlineFunction, so a mutable
    // lambda can change its own captures here.
    R operator()(Args... args) const {
        if (!ops_)
            throw std::bad_function_call();
        return ops_->call(const_cast<std::byte*>(storage_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    // The move must not throw because the table's move entry is noexcept. With Capacity 32 and
    // 8-byte pointers, a lambda capturing four pointers (32 bytes) stays inline and one with five
    // (40 bytes) goes to the heap.
    template <class Fn>
    static constexpr bool kInline =
        sizeof(Fn) <= Capacity &&
        alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    static constexpr Ops kInlineOps{
        [](void* s, Args&&... args) -> R {
            return std::invoke(*static_cast<Fn*>(s), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) Fn(*static_cast<const Fn*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); },
    };

    // Here the buffer holds just an Fn*. A move hands the pointer over without touching the
    // callable, so nothing is left in `from` to destroy; a copy allocates a new callable.
    template <class Fn>
    static constexpr Ops kHeapOps{
        [](void* s, Args&&... args) -> R {
            return std::invoke(**static_cast<Fn**>(s), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) {
            *static_cast<Fn**>(to) = new Fn(**static_cast<Fn* const*>(from));
        },
        [](void* to, void* from) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
        [](void* s) noexcept { delete *static_cast<Fn**>(s); },
    };

    // ops_ is cleared before the destructor runs, so a callable whose destruction reaches back to
    // this object finds it empty and is not destroyed twice.
    void Reset() noexcept {
        if (ops_)
            std::exchange(ops_, nullptr)->destroy(storage_);
    }

    // Never smaller than a pointer, since the heap case keeps one here whatever the Capacity.
    alignas(
        std::max_align_t) std::byte storage_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
