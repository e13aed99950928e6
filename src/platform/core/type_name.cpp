#include "platform/core/type_name.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace platform {

std::string ReadableName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Only the outermost name loses its namespaces; template arguments keep theirs.
  const std::size_t end = std::min(name.find('<'), name.size());
  const std::size_t scope = name.rfind("::", end);
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

}  // namespace platform
