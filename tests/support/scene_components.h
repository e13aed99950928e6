// Components for the scene file tests and the scene fuzzer: Gauge has a field of every plain type,
// Linker one of every kind of reference (and a list of records holding references), Needy two
// required fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/scene_file/component_registry.h"

namespace testing_support {

struct Gauge : platform::Behaviour<Gauge> {
  static constexpr std::string_view kTypeName = "Gauge";
  // A name table as a friend of the class that holds the enum (platform::Layer shows the other way,
  // a free function next to the enum).
  enum class Mood { Calm, Busy };
  friend constexpr std::array<platform::EnumName<Mood>, 2> EnumNames(Mood) {
    return {{{"Calm", Mood::Calm}, {"Busy", Mood::Busy}}};
  }

  bool on = false;
  int count = 0;
  std::uint8_t level = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  platform::Vec2 size{0.0f};
  platform::Vec3 offset{0.0f};
  platform::Color tint{1.0f};
  Mood mood = Mood::Calm;
  std::vector<int> steps;
  std::vector<bool> flags;
  std::vector<std::string> names;
  std::vector<platform::Vec3> points;
  std::vector<Mood> moods;

  template <class V>
  void Fields(V& v) {
    v("on", on);
    v("count", count);
    v("level", level);
    v("speed", speed);
    v("precise", precise);
    v("label", label);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("mood", mood);
    v("steps", steps);
    v("flags", flags);
    v("names", names);
    v("points", points);
    v("moods", moods);
  }
};

// A record: written as an object inside a component's entry.
struct Hook {
  platform::Ref<Gauge> target;
  std::string operation;
  int weight = 1;

  template <class V>
  void Fields(V& v) {
    v("target", target, platform::FieldFlag::Required);
    v("operation", operation, platform::FieldFlag::Required);
    v("weight", weight);
  }
};

struct Linker : platform::Behaviour<Linker> {
  static constexpr std::string_view kTypeName = "Linker";
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::Transform> anchor;
  platform::Ref<Gauge> gauge;
  platform::Ref<platform::Component> any;
  std::vector<platform::Ref<platform::GameObject>> slots;
  std::vector<platform::Ref<Gauge>> gauges;
  platform::TemplateRef spawn;
  std::vector<platform::TemplateRef> spawns;
  std::vector<Hook> hooks;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("anchor", anchor);
    v("gauge", gauge);
    v("any", any);
    v("slots", slots);
    v("gauges", gauges);
    v("spawn", spawn);
    v("spawns", spawns);
    v("hooks", hooks);
  }
};

struct Needy : platform::Behaviour<Needy> {
  static constexpr std::string_view kTypeName = "Needy";
  platform::Ref<platform::GameObject> target;
  int count = 0;

  template <class V>
  void Fields(V& v) {
    v("target", target, platform::FieldFlag::Required);
    v("count", count, platform::FieldFlag::Required);
  }
};

inline void RegisterSceneTestComponents(platform::ComponentRegistry& registry) {
  registry.Add<Gauge>();
  registry.Add<Linker>();
  registry.Add<Needy>();
}

inline bool IsTestTag(std::string_view tag) {
  return tag.empty() || tag == "Player" || tag == "Pump";
}

}  // namespace testing_support
