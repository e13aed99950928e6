// Material properties and keywords.
#include "platform/graphics/material.h"

namespace platform {
namespace {

template <class Map, class Value>
Value Lookup(const Map& map, std::string_view key, Value fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

template <class Map, class Value>
void Store(Map& map, std::string_view key, Value value) {
  if (const auto found = map.find(key); found != map.end()) {
    found->second = value;
  } else {
    map.emplace(key, value);
  }
}

}  // namespace

int Material::GetInt(std::string_view property, int fallback) const {
  return Lookup(ints_, property, fallback);
}

void Material::SetInt(std::string_view property, int value) {
  Store(ints_, property, value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  return Lookup(floats_, property, fallback);
}

void Material::SetFloat(std::string_view property, float value) {
  Store(floats_, property, value);
}

void Material::EnableKeyword(std::string_view keyword) {
  if (!keywords_.contains(keyword)) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  if (const auto found = keywords_.find(keyword); found != keywords_.end()) keywords_.erase(found);
}

}  // namespace platform
