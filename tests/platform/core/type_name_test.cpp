// How faults name types: a component by its scene name, anything else by its own name without
// the namespaces, classes or functions it sits in.
#include "platform/core/type_name.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/graphics/mesh_renderer.h"

struct GlobalThing {};

namespace {

struct Outer {
  struct Inner {};
};
template <class T>
struct Wrapper {};
struct Reading10Digits {};

TEST(TypeName, IsTheTypesOwnNameWithoutWhereItSits) {
  struct Local {};
  const std::pair<std::string, std::string> kCases[] = {
      {platform::ReadableTypeName<platform::GameObject>(), "GameObject"},
      {platform::ReadableTypeName<platform::Transform>(), "Transform"},
      {platform::ReadableTypeName<GlobalThing>(), "GlobalThing"},
      {platform::ReadableTypeName<Outer>(), "Outer"},
      {platform::ReadableTypeName<Outer::Inner>(), "Inner"},
      {platform::ReadableTypeName<Local>(), "Local"},
      {platform::ReadableTypeName<Reading10Digits>(), "Reading10Digits"},
      {platform::ReadableTypeName<Wrapper<platform::GameObject>>(), "Wrapper<...>"},
      {platform::ReadableTypeName<platform::MeshRenderer>(), "MeshRenderer"},
  };
  for (const auto& [read, expected] : kCases) EXPECT_EQ(read, expected);
}

}  // namespace
