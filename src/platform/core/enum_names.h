// Enums that scene files set by name. An enum takes part by having a name table next to it, a free
// function in the enum's namespace (or a friend in the class that holds the enum):
//
//   enum class Mode { Idle, Busy };
//   constexpr std::array<platform::EnumName<Mode>, 2> EnumNames(Mode) {
//     return {{{"Idle", Mode::Idle}, {"Busy", Mode::Busy}}};
//   }
//
// The table then serves every look-up: EnumFromName<Mode>("Busy"), NameOf(Mode::Idle).
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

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

// The value `name` stands for, or nothing when the table has no such name (names are exact).
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumNames(E{}))
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The name of `value`, or empty for a value the table leaves out.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
  for (const auto& entry : EnumNames(value))
    if (entry.value == value) return entry.name;
  return {};
}

// Every name of the table, in its order.
template <NamedEnum E>
std::vector<std::string_view> EnumNameList() {
  std::vector<std::string_view> names;
  for (const auto& entry : EnumNames(E{})) names.push_back(entry.name);
  return names;
}

}  // namespace platform
