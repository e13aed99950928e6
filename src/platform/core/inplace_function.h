// A callable kept inside a fixed buffer instead of on the heap, so that tweens and other pooled
// records can carry callbacks without allocating for each one they start. A callable that does
// not fit is refused at compile time; capture handles and small values, not containers.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Capacity>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
           std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
      InplaceFunction(F&& callable) {  // NOLINT: converts from a lambda as std::function does
    using Stored = std::remove_cvref_t<F>;
    static_assert(sizeof(Stored) <= Capacity, "the callable's captures do not fit; capture less");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    static_assert(std::is_copy_constructible_v<Stored> && std::is_nothrow_move_constructible_v<Stored>);
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
    invoke_ = [](void* self, Args... args) -> R {
      return std::invoke(*static_cast<Stored*>(self), std::forward<Args>(args)...);
    };
    manage_ = [](Operation operation, void* self, void* other) {
      switch (operation) {
        case Operation::Copy:
          ::new (self) Stored(*static_cast<const Stored*>(other));
          break;
        case Operation::Move:
          ::new (self) Stored(std::move(*static_cast<Stored*>(other)));
          break;
        case Operation::Destroy:
          static_cast<Stored*>(self)->~Stored();
          break;
      }
    };
  }

  InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(const InplaceFunction& other) {
    if (this != &other) {
      Reset();
      CopyFrom(other);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }

  R operator()(Args... args) const {
    if (!invoke_) throw std::bad_function_call();
    return invoke_(storage_, std::forward<Args>(args)...);
  }

  void Reset() {
    if (manage_) manage_(Operation::Destroy, storage_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  enum class Operation { Copy, Move, Destroy };

  void CopyFrom(const InplaceFunction& other) {
    if (!other.invoke_) return;
    other.manage_(Operation::Copy, storage_, other.storage_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
  }
  void MoveFrom(InplaceFunction& other) {
    if (!other.invoke_) return;
    other.manage_(Operation::Move, storage_, other.storage_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.Reset();
  }

  // mutable: calling a stored lambda may change its own captures, as with std::function.
  alignas(std::max_align_t) mutable std::byte storage_[Capacity];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(Operation, void*, void*) = nullptr;
};

}  // namespace platform
