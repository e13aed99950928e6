#include "platform/scene_file/scene_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/strict_json.h"
#include "platform/scene_file/field_binder.h"
#include "platform/scene_file/scene_builder.h"
#include "platform/services/file_text.h"

namespace platform {
namespace {

std::size_t CountComponents(const GameObject& object) {
  std::size_t count = object.components().size();
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    count += CountComponents(object.transform().GetChild(i)->gameObject());
  return count;
}

// Gives every fault its place in the text and puts them in the order of the file.
std::vector<SceneFault> Place(std::string_view fileName, std::string_view text,
                              const std::vector<BuildFault>& found, std::vector<SceneFault> faults) {
  std::unordered_set<std::string> pointers;
  for (const BuildFault& fault : found) pointers.insert(fault.pointer);
  const auto lines = FindLines(text, pointers);
  for (const BuildFault& fault : found) {
    const auto line = lines.find(fault.pointer);
    faults.push_back(
        {std::string(fileName), line == lines.end() ? 0 : line->second, 0, fault.where, fault.message});
  }
  std::stable_sort(faults.begin(), faults.end(), [](const SceneFault& a, const SceneFault& b) {
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
  });
  return faults;
}

struct SceneText {
  std::string text;
  std::vector<SceneFault> faults;
};

SceneText ReadSceneFile(const std::string& path, std::size_t maxBytes) {
  FileText file = ReadFileText(path, maxBytes);
  if (file.state != FileText::State::Read)
    return {{}, {{path, 0, 0, {}, "cannot read the file: " + file.problem}}};
  return {std::move(file.text), {}};
}

}  // namespace

// Names from the file (unknown fields, operations, the file's own name) reach the line as read, so
// the line is escaped as a whole: one fault stays one line, and nothing in it drives a terminal.
std::string SceneFault::ToString() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}", line);
  if (line > 0 && column > 0) out += fmt::format(":{}", column);
  out += ": ";
  if (!where.empty()) out += where + ": ";
  return EscapeControlCharacters(out + message);
}

SceneLoad LoadSceneText(std::string_view fileName, std::string_view text, const SceneRules& rules,
                        std::unique_ptr<Scene> into) {
  if (!into || into->begun())
    throw std::invalid_argument("a scene file loads into a new scene that has not begun");
  const auto fileFault = [&](std::string message) {
    SceneLoad load;
    load.faults.push_back({std::string(fileName), 0, 0, {}, std::move(message)});
    return load;
  };
  if (text.size() > rules.limits.fileBytes) {
    return fileFault(fmt::format("the file is larger than {} bytes", rules.limits.fileBytes));
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return fileFault("the file is empty");

  StrictJson parsed = ParseStrictJson(text, rules.limits.nesting, rules.limits.faults);
  std::vector<SceneFault> syntax;
  BuildLog log(rules.limits.faults);
  std::size_t templates = 0;
  if (parsed.document) {
    SceneBuilder builder(*into, rules, log);
    builder.Build(*parsed.document);
    templates = builder.templateCount();
    // Duplicate keys are known by pointer alone; the builder knows whose entry holds them.
    for (JsonProblem& problem : parsed.problems)
      log.Fault(problem.pointer, builder.LabelFor(problem.pointer), std::move(problem.message));
  } else {
    for (JsonProblem& problem : parsed.problems) {
      if (problem.offset == JsonProblem::kNoOffset) {
        log.Fault(std::move(problem.pointer), {}, std::move(problem.message));
        continue;
      }
      const TextPosition position = PositionOf(text, problem.offset);
      syntax.push_back(
          {std::string(fileName), position.line, position.column, {}, std::move(problem.message)});
    }
  }

  SceneLoad load;
  load.faults = Place(fileName, text, log.faults(), std::move(syntax));
  if (log.full()) {
    load.faults.push_back(
        {std::string(fileName),
         0,
         0,
         {},
         fmt::format("the report stops after {} faults; fix these first", rules.limits.faults)});
  }
  if (!load.faults.empty()) return load;  // the half-built scene goes with `into`, nothing of it ever ran
  for (const GameObject* root : into->Roots()) load.summary.components += CountComponents(*root);
  load.summary.objects = into->objectCount();
  load.summary.templates = templates;
  load.scene = std::move(into);
  return load;
}

SceneLoad LoadSceneFile(const std::string& path, const SceneRules& rules, std::unique_ptr<Scene> into) {
  SceneText file = ReadSceneFile(path, rules.limits.fileBytes);
  if (!file.faults.empty()) return {nullptr, std::move(file.faults), {}};
  return LoadSceneText(path, file.text, rules, std::move(into));
}

std::string SceneCheck::SummaryLine() const {
  return fmt::format("{}: {} objects, {} components, {} templates", file, summary.objects, summary.components,
                     summary.templates);
}

SceneCheck CheckSceneText(std::string_view fileName, std::string_view text, const SceneRules& rules) {
  Log quiet([](std::string_view) {});
  SceneLoad load = LoadSceneText(fileName, text, rules, std::make_unique<Scene>(quiet));
  return {std::string(fileName), std::move(load.faults), load.summary};
}

SceneCheck CheckSceneFile(const std::string& path, const SceneRules& rules) {
  SceneText file = ReadSceneFile(path, rules.limits.fileBytes);
  if (!file.faults.empty()) return {path, std::move(file.faults), {}};
  return CheckSceneText(path, file.text, rules);
}

}  // namespace platform
