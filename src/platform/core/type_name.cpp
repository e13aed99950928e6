#include "platform/core/type_name.h"

namespace platform {

// Read straight from the mangled name, whose class names are a length and the letters: a full
// demangler was 48 KB of the browser build's code. The last name
// read before any template arguments is the type's own (namespaces, enclosing classes and
// functions come first); template arguments show as "<...>".
std::string ReadableName(const std::type_info& type) {
  const std::string_view mangled = type.name();
  std::string_view name = mangled;
  for (std::size_t i = 0; i < mangled.size();) {
    if (mangled[i] == 'I') return std::string(name) + "<...>";
    if (mangled[i] < '0' || mangled[i] > '9') {
      ++i;
      continue;
    }
    std::size_t length = 0;
    for (; i < mangled.size() && mangled[i] >= '0' && mangled[i] <= '9'; ++i)
      length = length * 10 + static_cast<std::size_t>(mangled[i] - '0');
    name = mangled.substr(i, length);
    i += length;
  }
  return std::string(name);
}

}  // namespace platform
