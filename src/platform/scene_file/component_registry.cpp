#include "platform/scene_file/component_registry.h"

#include <fmt/format.h>

#include <stdexcept>

namespace platform {

void ComponentRegistry::Insert(ComponentType type) {
  for (std::size_t i = 0; i < type.fields.size(); ++i) {
    const std::string_view name = type.fields[i].name;
    if (name == "type" || name == "enabled" || name.starts_with("//")) {
      throw std::logic_error(fmt::format(
          "{} declares a field named \"{}\", which scene files use for themselves", type.name, name));
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (type.fields[j].name == name) {
        throw std::logic_error(fmt::format("{} declares the field \"{}\" twice", type.name, name));
      }
    }
  }
  const std::string name(type.name);
  if (!types_.emplace(name, std::move(type)).second) {
    throw std::logic_error(fmt::format("two component classes are registered as \"{}\"", name));
  }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  const auto found = types_.find(name);
  return found == types_.end() ? nullptr : &found->second;
}

std::vector<std::string_view> ComponentRegistry::Names() const {
  std::vector<std::string_view> names;
  for (const auto& [name, type] : types_) names.push_back(type.name);
  return names;
}

}  // namespace platform
