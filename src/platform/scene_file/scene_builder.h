// Builds a scene from a parsed scene file in two passes: first every object, component and plain
// value, then the references, once every object they may name exists. Faults are collected, not
// thrown; the caller throws the scene away when there are any.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/scene.h"
#include "platform/scene_file/field_binder.h"
#include "platform/scene_file/scene_file.h"

namespace platform {

class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, const SceneRules& rules, BuildLog& log);

  void Build(const nlohmann::json& document);

  std::size_t templateCount() const { return templates_.size(); }
  // The object or component whose entry holds the value at `pointer` ("Site/Pump: OilGenerator"),
  // for faults found by pointer alone; empty outside any object.
  std::string LabelFor(std::string_view pointer) const;

 private:
  struct Placement {
    GameObject* parent = nullptr;
    bool templateRoot = false;
  };
  struct Context {
    std::string pointer;  // of the object's entry
    std::string display;  // how faults name the object
    ReferenceScope scope;
    bool scopeRootIsSelf = false;        // the entry is a template's root
    std::vector<std::string> expanding;  // templates being copied here, outermost first
    std::size_t depth = 0;
  };
  struct TemplateEntry {
    const nlohmann::json* entry;
    std::string pointer;
  };
  struct Origin {
    std::string pointer;
    std::string display;
  };

  void CollectTemplates(const nlohmann::json& list);
  GameObject* BuildObject(const nlohmann::json& entry, const Placement& placement, const Context& context);
  GameObject* Expand(const nlohmann::json& value, const Placement& placement, const Context& context);
  std::optional<std::string> ReadObjectName(const nlohmann::json& value, const Context& context);
  void CheckObjectKeys(const nlohmann::json& entry, const Context& context);
  void ApplyProperties(const nlohmann::json& entry, GameObject& object, const Context& context);
  void BuildComponent(const nlohmann::json& entry, GameObject& object, std::size_t index,
                      const Context& context, const ReferenceScope& scope);
  void CheckUniqueNames(const std::vector<GameObject*>& siblings, std::string_view kind);

  void IndexObjects();
  void ResolveReferences();
  // What each component finds wrong with itself once every reference is in place.
  void CheckComponents();
  Object* Resolve(const PendingReference& reference, std::string& problem);
  GameObject* FindObject(std::string_view path, const ReferenceScope& scope) const;

  void Fault(std::string pointer, std::string where, std::string message) {
    log_.Fault(std::move(pointer), std::move(where), std::move(message));
  }

  Scene& scene_;
  const SceneRules& rules_;
  BuildLog& log_;
  std::unordered_map<std::string, TemplateEntry> templates_;
  std::vector<std::string_view> templateNames_;
  std::unordered_map<const GameObject*, Origin> origins_;
  std::vector<GameObject*> built_;  // in creation order

  // For resolving references in time linear in their number, however the file is shaped: the
  // first child of each name under each object (scene roots under nullptr), the templates by name,
  // and each look-up of a component class on an object once.
  struct ChildKey {
    const GameObject* parent;
    std::string_view name;
    bool operator==(const ChildKey&) const = default;
  };
  struct ChildKeyHash {
    std::size_t operator()(const ChildKey& key) const {
      return std::hash<const void*>{}(key.parent) ^ (std::hash<std::string_view>{}(key.name) * 31);
    }
  };
  struct ComponentKey {
    const GameObject* object;
    Object* (*narrow)(Component&);
    std::string_view typeName;
    bool operator==(const ComponentKey&) const = default;
  };
  struct ComponentKeyHash {
    std::size_t operator()(const ComponentKey& key) const {
      return std::hash<const void*>{}(key.object) ^ (std::hash<Object* (*)(Component&)>{}(key.narrow) * 31) ^
             (std::hash<std::string_view>{}(key.typeName) * 131);
    }
  };
  struct ComponentMatch {
    Object* found = nullptr;
    bool typePresent = false;  // a component of the named type is there, of another class
  };
  std::unordered_map<ChildKey, GameObject*, ChildKeyHash> children_;
  std::unordered_map<std::string_view, GameObject*> templateObjects_;
  std::unordered_map<ComponentKey, ComponentMatch, ComponentKeyHash> componentMatches_;
  std::unordered_map<std::string, std::string> labels_;  // entry pointer to object or component label
  struct BuiltComponent {
    Component* component;
    std::string pointer;
    std::string where;
  };
  std::vector<BuiltComponent> builtComponents_;
  std::size_t objectCount_ = 0;
  std::size_t componentCount_ = 0;
  bool stopped_ = false;  // a size bound was hit: nothing more is built
  Origin building_;       // the template or root object being built, where size faults are told
};

}  // namespace platform
