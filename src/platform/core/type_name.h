// Names of types as faults show them: a component class by the name scene files give it, any
// other type by its C++ name without namespaces ("GameObject", not "platform::GameObject"), and a
// template's arguments as "<...>".
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

std::string ReadableName(const std::type_info& type);

template <class T>
std::string ReadableTypeName() {
  if constexpr (requires { std::string_view(T::kTypeName); })
    return std::string(T::kTypeName);
  else
    return ReadableName(typeid(T));
}

}  // namespace platform
