// The scene_file part owns scene files: the values in them, binding components' declared fields,
// the registry of component types, building a scene from a file and reporting its faults.
//
// Scene files: loading a scene from its JSON text, and checking one without playing it. Nothing
// of a file with faults ever plays: it yields no scene at all, and every fault is reported (not
// just the first), each with the file, line, object path, component and field it concerns:
//
//   oil_site.json:42: Site/OilPump1: OilGenerator.slots[3]: no object "Site/OilPump1/Slot9"
//
// docs/scene-format.md is the level designer's reference for the format.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene_file/component_registry.h"

namespace platform {

// Bounds that keep a damaged or hostile file from exhausting memory or time; far above what a
// site needs.
struct SceneLimits {
  std::size_t fileBytes = std::size_t{8} << 20;
  std::size_t nesting = 100;     // levels of JSON lists and objects
  std::size_t objectDepth = 64;  // levels of objects, template copies included
  std::size_t objects = 100000;  // templates and copies included
  std::size_t components = 400000;
  std::size_t faults = 1000;  // the report stops here: fix these first
  // An object's position, on each axis, in its parent's frame: about a hundred times a site's size,
  // and still within what a float places to a millimetre.
  float coordinate = 100000.0f;
};

// What a scene may name: its component classes, and its tags (the engine knows no tags of its
// own, so the game passes its list; without a predicate any tag goes).
struct SceneRules {
  const ComponentRegistry& components;
  std::function<bool(std::string_view tag)> isKnownTag;
  SceneLimits limits{};
};

struct SceneFault {
  std::string file;
  std::size_t line = 0;    // 1-based; 0 for faults of the file as a whole
  std::size_t column = 0;  // for syntax errors only
  std::string where;       // object path, component and field; empty when it concerns no object
  std::string message;

  // "file:line: where: message"
  std::string ToString() const;
};

struct SceneSummary {
  std::size_t objects = 0;     // scene objects, copies of templates included
  std::size_t components = 0;  // on scene objects
  std::size_t templates = 0;
};

struct SceneLoad {
  std::unique_ptr<Scene> scene;    // null when the file has faults
  std::vector<SceneFault> faults;  // in the order of the file
  SceneSummary summary;
};

// Builds the file into `into`, a scene that has not begun (Host::NewScene()); give the result to
// Host::LoadScene. `fileName` is how faults name the file.
SceneLoad LoadSceneText(std::string_view fileName, std::string_view text, const SceneRules& rules,
                        std::unique_ptr<Scene> into);
SceneLoad LoadSceneFile(const std::string& path, const SceneRules& rules, std::unique_ptr<Scene> into);

struct SceneCheck {
  std::string file;
  std::vector<SceneFault> faults;
  SceneSummary summary;

  bool ok() const { return faults.empty(); }
  // "oil_site.json: 212 objects, 430 components, 9 templates"
  std::string SummaryLine() const;
};

// Everything loading checks, with nothing played: for `oilsite --check-scene` and for tests.
SceneCheck CheckSceneText(std::string_view fileName, std::string_view text, const SceneRules& rules);
SceneCheck CheckSceneFile(const std::string& path, const SceneRules& rules);

}  // namespace platform
