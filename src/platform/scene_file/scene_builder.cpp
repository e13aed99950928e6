#include "platform/scene_file/scene_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "platform/core/strict_json.h"
#include "platform/scene_file/scene_values.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 2> kSceneKeys{"templates", "objects"};
constexpr std::array<std::string_view, 10> kObjectKeys{
    "name", "template", "tag", "active", "position", "rotation", "scale", "layer", "components", "children"};

std::string Pointer(std::string pointer, std::string_view key) {
  AppendPointer(pointer, key);
  return pointer;
}

std::string Pointer(std::string pointer, std::string_view key, std::size_t index) {
  AppendPointer(pointer, key);
  AppendPointer(pointer, index);
  return pointer;
}

bool IsValidName(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

// A template's own name, or empty when it has no sound one (building it reports why).
std::string TemplateName(const nlohmann::json& entry) {
  if (!entry.is_object()) return {};
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || !IsValidName(name->get_ref<const std::string&>()))
    return {};
  return name->get<std::string>();
}

// How faults name an object before it is built: by its name when it has a sound one.
std::string DisplayName(const nlohmann::json& entry, std::string_view list, std::size_t index) {
  if (entry.is_object()) {
    for (const char* key : {"name", "template"}) {
      const auto found = entry.find(key);
      if (found == entry.end()) continue;
      if (found->is_string() && IsValidName(found->get_ref<const std::string&>()))
        return found->get<std::string>();
      break;
    }
  }
  return fmt::format("{}[{}]", list, index);
}

std::string Join(std::string_view prefix, std::string_view name) {
  return fmt::format("{}/{}", prefix, name);
}

void CheckKeys(const nlohmann::json& entry, std::span<const std::string_view> known, std::string_view kind,
               const std::string& pointer, const std::string& where, BuildLog& log) {
  for (const auto& [key, value] : entry.items()) {
    if (IsCommentKey(key) || std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string hint = Suggestion(key, known);
    if (hint.empty()) hint = fmt::format(" ({} has {})", kind, JoinNames(known));
    log.Fault(Pointer(pointer, key), where, fmt::format("unknown key {}", Quote(key)) + hint);
  }
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, const SceneRules& rules, BuildLog& log)
    : scene_(scene), rules_(rules), log_(log) {}

void SceneBuilder::Build(const nlohmann::json& document) {
  if (!document.is_object()) {
    Fault("", "",
          fmt::format("expected a scene {{\"templates\": [...], \"objects\": [...]}}, got {}",
                      Describe(document)));
    return;
  }
  CheckKeys(document, kSceneKeys, "a scene", "", "scene", log_);
  static const nlohmann::json kNone = nlohmann::json::array();
  const auto listAt = [&](std::string_view key) -> const nlohmann::json& {
    const auto found = document.find(key);
    if (found == document.end()) return kNone;
    if (found->is_array()) return *found;
    Fault(Pointer("", key), "scene",
          fmt::format("\"{}\" must be a list [...], got {}", key, Describe(*found)));
    return kNone;
  };
  const nlohmann::json& templates = listAt("templates");
  const nlohmann::json& objects = listAt("objects");

  CollectTemplates(templates);
  for (std::size_t i = 0; i < templates.size(); ++i) {
    const nlohmann::json& entry = templates[i];
    const std::string name = TemplateName(entry);
    Context context{Pointer("", "templates", i),
                    name.empty() ? fmt::format("templates[{}]", i) : "template " + name,
                    {nullptr, name},
                    true,
                    {},
                    0};
    if (!name.empty()) context.expanding.push_back(name);
    building_ = {context.pointer, context.display};
    BuildObject(entry, {nullptr, true}, context);
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Context context{Pointer("", "objects", i), DisplayName(objects[i], "objects", i), {}, false, {}, 0};
    building_ = {context.pointer, context.display};
    BuildObject(objects[i], {}, context);
  }
  CheckUniqueNames(scene_.Roots(), "root object");
  if (stopped_ || log_.full()) return;
  IndexObjects();
  ResolveReferences();
  CheckComponents();
}

void SceneBuilder::CollectTemplates(const nlohmann::json& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = TemplateName(list[i]);
    if (name.empty()) continue;
    if (!templates_.emplace(name, TemplateEntry{&list[i], Pointer("", "templates", i)}).second) {
      Fault(Pointer(Pointer("", "templates", i), "name"), "template " + name,
            fmt::format("another template has the name {}", Quote(name)));
      continue;
    }
    templateNames_.push_back(templates_.find(name)->first);
  }
}

GameObject* SceneBuilder::BuildObject(const nlohmann::json& entry, const Placement& placement,
                                      const Context& context) {
  if (stopped_ || log_.full()) return nullptr;
  if (!entry.is_object()) {
    Fault(context.pointer, context.display,
          fmt::format("expected an object {{\"name\": ...}}, got {}", Describe(entry)));
    return nullptr;
  }
  // Only copies of templates inside copies can nest this deep (the file's own nesting is bounded
  // lower), so the fault names the chain of templates.
  if (context.depth >= rules_.limits.objectDepth) {
    Fault(building_.pointer, building_.display,
          fmt::format("objects nest deeper than {} levels, along the templates {}", rules_.limits.objectDepth,
                      fmt::join(context.expanding, " -> ")));
    return nullptr;
  }
  if (++objectCount_ > rules_.limits.objects) {
    Fault(building_.pointer, building_.display,
          fmt::format("the scene has more than {} objects (templates and their copies included)",
                      rules_.limits.objects));
    stopped_ = true;
    return nullptr;
  }
  labels_.emplace(context.pointer, context.display);
  CheckObjectKeys(entry, context);

  const auto templateKey = entry.find("template");
  GameObject* object = templateKey == entry.end() ? nullptr : Expand(*templateKey, placement, context);
  const auto nameKey = entry.find("name");
  std::optional<std::string> name;
  if (nameKey != entry.end()) {
    name = ReadObjectName(*nameKey, context);
  } else if (placement.templateRoot || templateKey == entry.end()) {
    Fault(context.pointer, context.display,
          placement.templateRoot ? "a template needs a \"name\"" : "an object needs a \"name\"");
  }
  if (!object) {
    object = placement.templateRoot ? &scene_.CreateTemplate(name.value_or(""))
                                    : &scene_.CreateObject(name.value_or(""), placement.parent);
    // A file's placements are local: what it leaves out is the identity, not whatever keeps a new
    // child where the world origin is (under a scaled parent that would be the inverse scale).
    object->transform().SetLocalPosition(Vec3(0.0f));
    object->transform().SetLocalRotation(kIdentity);
    object->transform().SetLocalScale(Vec3(1.0f));
    built_.push_back(object);
  } else if (name) {
    object->name = *name;
  }
  origins_[object] = {nameKey != entry.end() ? Pointer(context.pointer, "name") : context.pointer,
                      context.display};

  ReferenceScope scope = context.scope;
  if (context.scopeRootIsSelf) scope.root = object;
  ApplyProperties(entry, *object, context);

  if (const auto components = entry.find("components"); components != entry.end()) {
    if (!components->is_array()) {
      Fault(Pointer(context.pointer, "components"), context.display + ": components",
            fmt::format("expected a list [...], got {}", Describe(*components)));
    } else {
      for (std::size_t i = 0; i < components->size(); ++i)
        BuildComponent((*components)[i], *object, i, context, scope);
    }
  }
  if (const auto children = entry.find("children"); children != entry.end()) {
    if (!children->is_array()) {
      Fault(Pointer(context.pointer, "children"), context.display + ": children",
            fmt::format("expected a list [...], got {}", Describe(*children)));
    } else {
      for (std::size_t i = 0; i < children->size(); ++i) {
        const nlohmann::json& child = (*children)[i];
        BuildObject(child, {object, false},
                    Context{Pointer(context.pointer, "children", i),
                            Join(context.display, DisplayName(child, "children", i)), scope, false,
                            context.expanding, context.depth + 1});
      }
    }
  }
  std::vector<GameObject*> children;
  for (std::size_t i = 0; i < object->transform().childCount(); ++i)
    children.push_back(&object->transform().GetChild(i)->gameObject());
  CheckUniqueNames(children, "child of " + context.display);
  return object;
}

GameObject* SceneBuilder::Expand(const nlohmann::json& value, const Placement& placement,
                                 const Context& context) {
  const std::string pointer = Pointer(context.pointer, "template");
  const std::string where = context.display + ": template";
  if (!value.is_string()) {
    Fault(pointer, where, fmt::format("expected a template name, got {}", Describe(value)));
    return nullptr;
  }
  const std::string& name = value.get_ref<const std::string&>();
  const auto found = templates_.find(name);
  if (found == templates_.end()) {
    Fault(pointer, where, fmt::format("no template {}", Quote(name)) + Suggestion(name, templateNames_));
    return nullptr;
  }
  if (const auto loop = std::find(context.expanding.begin(), context.expanding.end(), name);
      loop != context.expanding.end()) {
    std::vector<std::string_view> chain(loop, context.expanding.end());
    chain.push_back(name);
    Fault(pointer, where,
          fmt::format("template {} contains itself ({})", Quote(name), fmt::join(chain, " -> ")));
    return nullptr;
  }
  Context inner{found->second.pointer, "template " + name, {nullptr, name}, true,
                context.expanding,     context.depth};
  inner.expanding.push_back(name);
  return BuildObject(*found->second.entry, placement, inner);
}

std::optional<std::string> SceneBuilder::ReadObjectName(const nlohmann::json& value, const Context& context) {
  const std::string pointer = Pointer(context.pointer, "name");
  const std::string where = context.display + ": name";
  if (!value.is_string()) {
    Fault(pointer, where, fmt::format("expected a string, got {}", Describe(value)));
    return std::nullopt;
  }
  const std::string& name = value.get_ref<const std::string&>();
  if (!IsValidName(name)) {
    Fault(pointer, where,
          name.empty() ? std::string("must not be empty")
                       : fmt::format("{} may not contain \"/\", \":\" or control characters", Quote(name)));
    return std::nullopt;
  }
  return name;
}

void SceneBuilder::CheckObjectKeys(const nlohmann::json& entry, const Context& context) {
  CheckKeys(entry, kObjectKeys, "an object", context.pointer, context.display, log_);
}

void SceneBuilder::ApplyProperties(const nlohmann::json& entry, GameObject& object, const Context& context) {
  const auto at = [&](std::string_view key) { return Pointer(context.pointer, key); };
  const auto where = [&](std::string_view key) { return fmt::format("{}: {}", context.display, key); };

  if (const auto tag = entry.find("tag"); tag != entry.end()) {
    if (!tag->is_string()) {
      Fault(at("tag"), where("tag"), fmt::format("expected a string, got {}", Describe(*tag)));
    } else if (rules_.isKnownTag && !rules_.isKnownTag(tag->get_ref<const std::string&>())) {
      Fault(at("tag"), where("tag"), fmt::format("unknown tag {}", Describe(*tag)));
    } else {
      object.tag = tag->get<std::string>();
    }
  }
  if (const auto active = entry.find("active"); active != entry.end()) {
    if (active->is_boolean()) {
      object.SetActive(active->get<bool>());
    } else {
      Fault(at("active"), where("active"), fmt::format("expected true or false, got {}", Describe(*active)));
    }
  }
  const float limit = rules_.limits.coordinate;
  const auto coordinateProblem = [limit](const Vec3& v) -> std::string {
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(v[axis]) > limit)
        return fmt::format("{}: {} is farther than {} from the parent", "xyz"[axis], v[axis], limit);
    }
    return {};
  };
  for (const char* key : {"position", "rotation", "scale"}) {
    const auto value = entry.find(key);
    if (value == entry.end()) continue;
    float xyz[3];
    if (std::string problem = ReadFloats(*value, xyz); !problem.empty()) {
      Fault(at(key), where(key), std::move(problem));
      continue;
    }
    const Vec3 v(xyz[0], xyz[1], xyz[2]);
    Transform& transform = object.transform();
    if (key == std::string_view("position")) {
      if (std::string problem = coordinateProblem(v); !problem.empty()) {
        Fault(at(key), where(key), std::move(problem));
        continue;
      }
      transform.SetLocalPosition(v);
    } else if (key == std::string_view("rotation")) {
      transform.SetLocalEulerAngles(v);
    } else {
      transform.SetLocalScale(v);
    }
  }
  if (const auto layer = entry.find("layer"); layer != entry.end()) {
    std::string problem;
    if (const auto index = ReadName(*layer, EnumNameList<Layer>(), problem)) {
      object.layer = EnumNames(Layer{})[*index].value;
    } else {
      Fault(at("layer"), where("layer"), std::move(problem));
    }
  }
}

void SceneBuilder::BuildComponent(const nlohmann::json& entry, GameObject& object, std::size_t index,
                                  const Context& context, const ReferenceScope& scope) {
  if (log_.full()) return;
  const std::string pointer = Pointer(context.pointer, "components", index);
  const std::string where = fmt::format("{}: components[{}]", context.display, index);
  labels_.emplace(pointer, where);
  if (!entry.is_object()) {
    Fault(pointer, where, fmt::format("expected a component {{\"type\": ...}}, got {}", Describe(entry)));
    return;
  }
  const auto type = entry.find("type");
  if (type == entry.end()) {
    Fault(pointer, where, "a component needs a \"type\"");
    return;
  }
  if (!type->is_string()) {
    Fault(Pointer(pointer, "type"), where,
          fmt::format("expected a component type name, got {}", Describe(*type)));
    return;
  }
  const std::string& typeName = type->get_ref<const std::string&>();
  const ComponentType* componentType = rules_.components.Find(typeName);
  if (!componentType) {
    Fault(Pointer(pointer, "type"), where,
          fmt::format("unknown component type {}", Quote(typeName)) +
              Suggestion(typeName, rules_.components.Names()));
    return;
  }
  if (++componentCount_ > rules_.limits.components) {
    Fault(building_.pointer, building_.display,
          fmt::format("the scene has more than {} components (templates and their copies included)",
                      rules_.limits.components));
    stopped_ = true;
    return;
  }
  labels_[pointer] = fmt::format("{}: {}", context.display, componentType->name);
  Component& component = object.AddComponent(componentType->create());
  if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
    if (enabled->is_boolean()) {
      component.SetEnabled(enabled->get<bool>());
    } else {
      Fault(Pointer(pointer, "enabled"), fmt::format("{}: {}.enabled", context.display, componentType->name),
            fmt::format("expected true or false, got {}", Describe(*enabled)));
    }
  }
  builtComponents_.push_back(
      {&component, pointer, fmt::format("{}: {}", context.display, componentType->name)});
  FieldBinder binder(entry, pointer, context.display, std::string(componentType->name), scope, log_);
  componentType->bindFields(component, binder);
  binder.ReportUnknownFields();
}

void SceneBuilder::CheckUniqueNames(const std::vector<GameObject*>& siblings, std::string_view kind) {
  std::unordered_set<std::string_view> seen;
  for (const GameObject* sibling : siblings) {
    if (sibling->name.empty() || seen.insert(sibling->name).second) continue;
    const auto origin = origins_.find(sibling);
    if (origin == origins_.end()) continue;
    Fault(origin->second.pointer, origin->second.display,
          fmt::format("another {} has the name {}", kind, Quote(sibling->name)));
  }
}

void SceneBuilder::IndexObjects() {
  for (GameObject* object : built_) {
    if (object->isTemplate() && !object->parentObject()) {
      templateObjects_.emplace(object->name, object);
    } else {
      children_.emplace(ChildKey{object->parentObject(), object->name}, object);
    }
  }
}

void SceneBuilder::CheckComponents() {
  for (const BuiltComponent& built : builtComponents_) {
    if (log_.full()) return;
    for (std::string& problem : built.component->LoadProblems())
      Fault(built.pointer, built.where, std::move(problem));
  }
}

void SceneBuilder::ResolveReferences() {
  for (const PendingReference& reference : log_.references()) {
    if (log_.full()) return;
    std::string problem;
    if (Object* found = Resolve(reference, problem)) {
      reference.assign(reference.field, found);
    } else {
      Fault(reference.pointer, reference.where, std::move(problem));
    }
  }
}

Object* SceneBuilder::Resolve(const PendingReference& reference, std::string& problem) {
  using Target = PendingReference::Target;
  const std::string_view text = reference.text;
  if (reference.target == Target::Template) {
    const auto found = templateObjects_.find(text);
    if (found != templateObjects_.end()) return found->second;
    problem = fmt::format("no template {}", Quote(text)) + Suggestion(text, templateNames_);
    return nullptr;
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && reference.target != Target::Component) {
    problem = fmt::format("{} names a component; this field takes an object path", Quote(text));
    return nullptr;
  }
  const std::string_view path = text.substr(0, colon);
  GameObject* object = FindObject(path, reference.scope);
  if (!object) {
    problem = fmt::format("no object {}", Quote(path));
    return nullptr;
  }
  if (reference.target == Target::Object) return object;
  if (reference.target == Target::Transform) return &object->transform();

  const std::string_view typeName =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (colon != std::string_view::npos && !rules_.components.Find(typeName)) {
    problem = fmt::format("unknown component type {} in {}", Quote(typeName), Quote(text)) +
              Suggestion(typeName, rules_.components.Names());
    return nullptr;
  }
  const auto [match, fresh] = componentMatches_.try_emplace({object, reference.narrow, typeName});
  if (fresh) {
    for (const auto& component : object->components()) {
      if (colon != std::string_view::npos && component->TypeName() != typeName) continue;
      match->second.typePresent = true;
      if ((match->second.found = reference.narrow(*component))) break;
    }
  }
  if (match->second.found) return match->second.found;
  if (colon == std::string_view::npos) {
    problem = fmt::format("{} has no {}", Quote(path), reference.className);
  } else if (match->second.typePresent) {
    problem = fmt::format("{} on {} is not a {}", typeName, Quote(path), reference.className);
  } else {
    problem = fmt::format("{} has no {}", Quote(path), typeName);
  }
  return nullptr;
}

GameObject* SceneBuilder::FindObject(std::string_view path, const ReferenceScope& scope) const {
  GameObject* object = nullptr;
  std::string_view rest = path;
  const std::string_view root = scope.templateName;
  if (scope.root && !root.empty() && path.starts_with(root) &&
      (path.size() == root.size() || path[root.size()] == '/')) {
    object = scope.root;
    rest = path.substr(std::min(path.size(), root.size() + 1));
    if (path.size() == root.size()) return object;
  }
  // Name by name down the tree; "a//b" and a trailing "/" name nothing, as no name is empty.
  while (true) {
    const std::size_t slash = rest.find('/');
    const auto found = children_.find(ChildKey{object, rest.substr(0, slash)});
    if (found == children_.end()) return nullptr;
    object = found->second;
    if (slash == std::string_view::npos) return object;
    rest.remove_prefix(slash + 1);
  }
}

std::string SceneBuilder::LabelFor(std::string_view pointer) const {
  std::string prefix(pointer);
  while (true) {
    if (const auto found = labels_.find(prefix); found != labels_.end()) return found->second;
    const std::size_t slash = prefix.rfind('/');
    if (slash == std::string::npos) return {};
    prefix.resize(slash);
  }
}

}  // namespace platform
