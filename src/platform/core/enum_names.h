// Enums that scene files set by name. An enum takes part by having a name table next to it, a free
// function in the enum's namespace (or a friend in the class that holds the enum):
//
//   enum class Mode { Idle, Busy };
//   constexpr std::array<platform::EnumName<Mode>, 2> EnumNames(Mode) {
//     return {{{"Idle", Mode::Idle}, {"Busy", Mode::Busy}}};
//   }
#pragma once

#include <string_view>
#include <type_traits>

namespace platform {

template <class E>
struct EnumName {
  std::string_view name;
  E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNames(e);
};

}  // namespace platform
