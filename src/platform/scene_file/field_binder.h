// Sets the fields a component declares in its Fields template from the component's entry in a
// scene file. Plain values are checked and set at once; references wait in the build log until
// every object of the scene exists. A fault never stops the binding of the other fields, so one
// pass finds them all.
//
// Field types: bool, integers (range-checked), float, double, std::string, Vec2, Vec3, Vec4 (also
// a colour "#RRGGBB[AA]"), enums with a name table (enum_names.h), Ref<GameObject>,
// Ref<Transform>, Ref<SomeComponent>, TemplateRef, records (structs that declare Fields of their
// own, written as JSON objects), and std::vector of any of these.
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"

namespace platform {

// A fault found while building a scene, before its line is known.
struct BuildFault {
  std::string pointer;  // JSON pointer of the value at fault
  std::string where;    // object path, then component and field
  std::string message;
};

// In the content of a template, paths that begin with the template's name lead into `root`, the
// object being built from it; other paths name scene objects.
struct ReferenceScope {
  GameObject* root = nullptr;
  std::string templateName;
};

// A reference field waiting for every object of the scene to exist.
struct PendingReference {
  enum class Target { Object, Transform, Component, Template };
  Target target = Target::Object;
  std::string text;  // as written: "Site/Pump", "Site/Pump:OilGenerator", "Can"
  void* field = nullptr;
  void (*assign)(void* field, Object* found) = nullptr;
  Object* (*narrow)(Component&) = nullptr;  // the component as the field's class, or nullptr
  std::string_view className;               // the field's class, for messages
  ReferenceScope scope;
  std::string pointer;
  std::string where;
};

// What building a scene found: its faults, and the references still to resolve.
class BuildLog {
 public:
  explicit BuildLog(std::size_t maxFaults) : maxFaults_(maxFaults) {}

  // Each fault is kept once (a template's faults come again with every copy made of it), and none
  // past the bound, so a hostile file cannot flood the report or the memory.
  void Fault(std::string pointer, std::string where, std::string message);
  bool full() const { return faults_.size() >= maxFaults_; }
  const std::vector<BuildFault>& faults() const { return faults_; }

  void Defer(PendingReference reference) { references_.push_back(std::move(reference)); }
  const std::vector<PendingReference>& references() const { return references_; }

 private:
  std::size_t maxFaults_;
  std::vector<BuildFault> faults_;
  std::unordered_set<std::string> seen_;
  std::vector<PendingReference> references_;
};

class FieldBinder {
 public:
  // `entry` is the component's object in the file, at `pointer`; `where` names its scene object.
  FieldBinder(const nlohmann::json& entry, std::string pointer, std::string where, std::string typeName,
              ReferenceScope scope, BuildLog& log);

  template <class T, class... Flags>
  void operator()(const char* name, T& field, Flags... flags) {
    const bool required = (false || ... || (flags == FieldFlag::Required));
    const std::optional<Position> outer = EnterField(name, required);
    if (!outer) return;
    Bind(field);
    Restore(*outer);
  }

  // Faults for the keys of the entry that no declared field took; call after Fields has run.
  void ReportUnknownFields();

 private:
  struct Position {
    const nlohmann::json* value;
    std::size_t labelLength;
    std::size_t pointerLength;
  };

  std::optional<Position> EnterField(std::string_view name, bool required);
  Position EnterElement(std::size_t index);
  void Restore(const Position& outer);
  void Fault(std::string message);

  void Bind(bool& value);
  void Bind(float& value);
  void Bind(double& value);
  void Bind(std::string& value);
  void Bind(Vec2& value);
  void Bind(Vec3& value);
  void Bind(Vec4& value);
  void Bind(TemplateRef& value);

  template <std::integral I>
  requires(!std::is_same_v<I, bool>) void Bind(I& value) {
    static_assert(sizeof(I) < sizeof(std::int64_t) || std::is_signed_v<I>,
                  "unsigned 64-bit fields cannot be set from a scene file");
    const auto number = ReadInteger(std::numeric_limits<I>::min(), std::numeric_limits<I>::max());
    if (number) value = static_cast<I>(*number);
  }

  template <NamedEnum E>
  void Bind(E& value) {
    if (const auto index = ReadName(EnumNameList<E>())) value = std::begin(EnumNames(value))[*index].value;
  }

  template <class U>
  void Bind(std::vector<U>& list) {
    const std::optional<std::size_t> count = ReadListSize();
    if (!count) return;
    list.assign(*count, U{});
    for (std::size_t i = 0; i < *count; ++i) {
      const Position outer = EnterElement(i);
      if constexpr (std::is_same_v<U, bool>) {  // vector<bool> hands out proxies, not bool&
        bool element = false;
        Bind(element);
        list[i] = element;
      } else {
        Bind(list[i]);
      }
      Restore(outer);
    }
  }

  template <class U>
  void Bind(Ref<U>& ref) {
    using Target = PendingReference::Target;
    if constexpr (std::is_same_v<U, GameObject>) {
      Defer(Target::Object, &ref, &AssignRef<U>, nullptr, "object");
    } else if constexpr (std::is_same_v<U, Transform>) {
      Defer(Target::Transform, &ref, &AssignRef<U>, nullptr, "object");
    } else {
      static_assert(std::is_base_of_v<Component, U>,
                    "a scene reference names an object, a transform or a component");
      Defer(Target::Component, &ref, &AssignRef<U>, &Narrow<U>, ClassName<U>());
    }
  }

  template <class R>
  requires(!std::is_base_of_v<Object, R> &&
           requires(R & r, FieldBinder& b) { r.Fields(b); }) void Bind(R& record) {
    if (!IsObject()) return;
    FieldBinder fields = Nested();
    record.Fields(fields);
    fields.ReportUnknownFields();
  }

  template <class T>
  void Bind(T&) {
    static_assert(!sizeof(T*), "this field type cannot be set from a scene file (see field_binder.h)");
  }

  // A binder for the record at hand: its fields are named "Type.field.inner" in faults.
  FieldBinder Nested() const;
  bool IsObject();
  std::optional<std::int64_t> ReadInteger(std::int64_t min, std::int64_t max);
  std::optional<std::size_t> ReadName(std::span<const std::string_view> names);
  std::optional<std::size_t> ReadListSize();
  void Defer(PendingReference::Target target, void* field, void (*assign)(void*, Object*),
             Object* (*narrow)(Component&), std::string_view className);

  template <class U>
  static void AssignRef(void* field, Object* found) {
    *static_cast<Ref<U>*>(field) = Ref<U>(static_cast<U*>(found));
  }
  template <class U>
  static Object* Narrow(Component& component) {
    return dynamic_cast<U*>(&component);
  }
  template <class U>
  static constexpr std::string_view ClassName() {
    if constexpr (requires { U::kTypeName; }) {
      return U::kTypeName;
    } else {
      return "component";
    }
  }

  const nlohmann::json& entry_;
  std::string pointer_;  // of the value being bound
  std::string where_;
  std::string typeName_;
  bool isComponent_ = true;  // a component's entry also holds "type" and "enabled"
  ReferenceScope scope_;
  BuildLog& log_;
  const nlohmann::json* value_ = nullptr;
  std::string label_;  // "slots[3]"
  bool required_ = false;
  std::vector<std::string_view> declared_;
};

}  // namespace platform
