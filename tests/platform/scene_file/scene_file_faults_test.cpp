// Every kind of fault a scene file can have, each with the exact report it must give. A file with
// faults never yields a scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_file/scene_file.h"
#include "support/scene_components.h"

namespace {

struct BadScene {
  const char* name;
  std::string text;
  std::vector<std::string> faults;
  platform::SceneLimits limits{};
};

std::ostream& operator<<(std::ostream& out, const BadScene& scene) {
  return out << scene.name;
}

// The n-th template holds a copy of the one before it, so the last one is n objects deep.
std::string TemplateChain(int n) {
  std::string templates = R"({"name": "T0"})";
  for (int i = 1; i < n; ++i)
    templates += ",\n" + std::string(R"({"name": "T)") + std::to_string(i) +
                 R"(", "children": [{"template": "T)" + std::to_string(i - 1) + R"("}]})";
  return "{\"templates\": [\n" + templates + "\n]}";
}

std::string DescendingChain(int from, int to) {
  std::string chain;
  for (int i = from; i >= to; --i) chain += (i == from ? "T" : " -> T") + std::to_string(i);
  return chain;
}

// Each template holds ten copies of the one before it: a few lines that would make a million objects.
std::string TemplateFanOut() {
  std::string templates = R"({"name": "T0"})";
  for (int i = 1; i <= 6; ++i) {
    std::string copies;
    for (int j = 0; j < 10; ++j)
      copies += (j ? ", " : "") + std::string(R"({"template": "T)") + std::to_string(i - 1) +
                R"(", "name": "C)" + std::to_string(j) + R"("})";
    templates +=
        ",\n" + std::string(R"({"name": "T)") + std::to_string(i) + R"(", "children": [)" + copies + "]}";
  }
  return "{\"templates\": [\n" + templates + "\n]}";
}

const BadScene kBadScenes[] = {
    // The file as a whole.
    {"Empty", "  \n", {"bad.json: the file is empty"}},
    {"TooLarge",
     std::string(platform::SceneLimits{}.fileBytes + 1, ' '),
     {"bad.json: the file is larger than 8388608 bytes"}},
    {"SyntaxError",
     "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     {"bad.json:2:16: syntax error while parsing object key - unexpected '}'; expected string literal"}},
    {"InvalidUtf8",
     "{\"objects\": [{\"name\": \"A\xff\"}]}",
     {"bad.json:1:25: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
      "'\"A\\xff'"}},
    {"NotANumber",
     R"({"objects": [{"name": "A", "position": [NaN, 0, 0]}]})",
     {"bad.json:1:41: syntax error while parsing value - invalid literal; last read: '\"position\": [N'"}},
    {"NumberOverflow",
     R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     {"bad.json:1:45: number out of range: 1e999"}},
    {"DeepNesting",
     std::string(100000, '[') + std::string(100000, ']'),
     {"bad.json:1: nesting deeper than 100 levels"}},
    {"DuplicateKeys",
     "{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Gauge\", \"count\": 1,\n"
     "     \"count\": 2}],\n   \"name\": \"B\"}]}",
     {"bad.json:4: B: Gauge: duplicate key \"count\"", "bad.json:5: B: duplicate key \"name\""}},
    // The whole file is the document: a NUL byte (where a lenient reader stops) is a fault, and so
    // is whatever follows the document's value.
    {"NulThenAnything",
     std::string("{\"objects\": []}\0{\"objects\": [{\"name\": 1}]}", 42),
     {"bad.json:1:16: a NUL byte: the file must hold one JSON document and nothing else"}},
    {"NulOnALaterLine",
     std::string("{\"objects\": [\n  {\"name\": \"A\0B\"}]}", 33),
     {"bad.json:2:14: a NUL byte: the file must hold one JSON document and nothing else"}},
    {"SecondDocument",
     "{\"objects\": []}\n{\"objects\": []}",
     {"bad.json:2:1: syntax error while parsing value - unexpected '{'; expected end of input"}},
    // Names from the file reach the report escaped as JSON escapes them: one fault, one line, and
    // nothing a terminal would take as a command.
    {"ControlCharactersInAFieldName",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "co\nunt\u001b[2J": 1}]}]})",
     {"bad.json:1: A: Gauge.co\\nunt\\u001b[2J: unknown field (Gauge has on, count, level, speed, precise, "
      "label, "
      "size, offset, tint, mood, steps, flags, names, points, moods)"}},
    {"NotAScene",
     "[]",
     {"bad.json:1: expected a scene {\"templates\": [...], \"objects\": [...]}, got an empty list"}},
    {"UnknownSceneKey",
     R"({"objets": []})",
     {"bad.json:1: scene: unknown key \"objets\"; did you mean \"objects\"?"}},
    {"ObjectsNotAList",
     R"({"objects": {"name": "A"}})",
     {"bad.json:1: scene: \"objects\" must be a list [...], got an object"}},

    // Objects.
    {"ObjectNotAnObject",
     R"({"objects": ["A"]})",
     {"bad.json:1: objects[0]: expected an object {\"name\": ...}, got \"A\""}},
    {"MissingName",
     R"({"objects": [{"tag": "Pump"}]})",
     {"bad.json:1: objects[0]: an object needs a \"name\""}},
    {"NameWithSlash",
     R"({"objects": [{"name": "A/B"}]})",
     {"bad.json:1: objects[0]: name: \"A/B\" may not contain \"/\", \":\" or control characters"}},
    {"EmptyName", R"({"objects": [{"name": ""}]})", {"bad.json:1: objects[0]: name: must not be empty"}},
    {"UnknownObjectKey",
     R"({"objects": [{"name": "A", "positon": [0, 0, 0], "colour": 1}]})",
     {"bad.json:1: A: unknown key \"colour\" (an object has name, template, tag, active, position, rotation, "
      "scale, "
      "layer, components, children)",
      "bad.json:1: A: unknown key \"positon\"; did you mean \"position\"?"}},
    {"UnknownTag",
     R"({"objects": [{"name": "A", "tag": "Pmp"}]})",
     {"bad.json:1: A: tag: unknown tag \"Pmp\""}},
    {"UnknownLayer",
     R"({"objects": [{"name": "A", "layer": "Water"}]})",
     {"bad.json:1: A: layer: unknown value \"Water\" (one of Default, IgnoreRaycast)"}},
    {"ActiveNotABool",
     R"({"objects": [{"name": "A", "active": "yes"}]})",
     {"bad.json:1: A: active: expected true or false, got \"yes\""}},
    {"PositionOfTwo",
     R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     {"bad.json:1: A: position: expected [x, y, z], got a list of 2"}},
    {"ScaleOutOfFloatRange",
     R"({"objects": [{"name": "A", "scale": [1, 1e300, 1]}]})",
     {"bad.json:1: A: scale: y: 1e+300 is out of range for a float"}},
    {"DuplicateChildren",
     "{\"objects\": [{\"name\": \"Site\", \"children\": [\n  {\"name\": \"Pump\"},\n  {\"name\": "
     "\"Pump\"}]}]}",
     {"bad.json:3: Site/Pump: another child of Site has the name \"Pump\""}},
    {"DuplicateRoots",
     "{\"objects\": [\n  {\"name\": \"Site\"},\n  {\"name\": \"Site\"}]}",
     {"bad.json:3: Site: another root object has the name \"Site\""}},
    {"ChildrenNotAList",
     R"({"objects": [{"name": "A", "children": {}}]})",
     {"bad.json:1: A: children: expected a list [...], got an object"}},

    // Components and their fields.
    {"UnknownComponentType",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauje"}, {"type": "Pump"}]}]})",
     {"bad.json:1: A: components[0]: unknown component type \"Gauje\"; did you mean \"Gauge\"?",
      "bad.json:1: A: components[1]: unknown component type \"Pump\""}},
    {"ComponentWithoutType",
     R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
     {"bad.json:1: A: components[0]: a component needs a \"type\""}},
    {"UnknownField",
     R"({"objects": [{"name": "A", "components": [{"type": "Needy", "target": "A", "count": 1, "cuont": 2, "x": 1}]}]})",
     {"bad.json:1: A: Needy.cuont: unknown field; did you mean \"count\"?",
      "bad.json:1: A: Needy.x: unknown field (Needy has target, count)"}},
    {"KeyWithEscapesOnALaterLine",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Gauge\",\n"
     "  \"a~/b\\u0041\": 1}]}]}",
     {"bad.json:2: A: Gauge.a~/bA: unknown field (Gauge has on, count, level, speed, precise, label, size, "
      "offset, tint, "
      "mood, steps, flags, names, points, moods)"}},
    {"EnabledNotABool",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "enabled": 0}]}]})",
     {"bad.json:1: A: Gauge.enabled: expected true or false, got 0"}},
    {"EveryWrongValueInOneFile",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Gauge\",\n"
     "  \"on\": 1,\n"
     "  \"count\": 1.5,\n"
     "  \"level\": 256,\n"
     "  \"speed\": \"fast\",\n"
     "  \"precise\": [1],\n"
     "  \"label\": 3,\n"
     "  \"size\": [1, \"2\"],\n"
     "  \"offset\": 0,\n"
     "  \"tint\": \"#12345\",\n"
     "  \"mood\": \"Bsuy\",\n"
     "  \"steps\": [1,\n"
     "     \"x\"],\n"
     "  \"flags\": true,\n"
     "  \"names\": [\"a\", null],\n"
     "  \"points\": [[0, 0, 0], [0, 0]],\n"
     "  \"moods\": [\"Calm\", 1]}]}]}",
     {"bad.json:2: A: Gauge.on: expected true or false, got 1",
      "bad.json:3: A: Gauge.count: expected a whole number, got 1.5",
      "bad.json:4: A: Gauge.level: 256 is out of range (0 to 255)",
      "bad.json:5: A: Gauge.speed: expected a number, got \"fast\"",
      "bad.json:6: A: Gauge.precise: expected a number, got a list of 1",
      "bad.json:7: A: Gauge.label: expected a string, got 3",
      "bad.json:8: A: Gauge.size: y: expected a number, got \"2\"",
      "bad.json:9: A: Gauge.offset: expected [x, y, z], got 0",
      "bad.json:10: A: Gauge.tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got "
      "\"#12345\"",
      "bad.json:11: A: Gauge.mood: unknown value \"Bsuy\"; did you mean \"Busy\"?",
      "bad.json:13: A: Gauge.steps[1]: expected a whole number, got \"x\"",
      "bad.json:14: A: Gauge.flags: expected a list [...], got true",
      "bad.json:15: A: Gauge.names[1]: expected a string, got null",
      "bad.json:16: A: Gauge.points[1]: expected [x, y, z], got a list of 2",
      "bad.json:17: A: Gauge.moods[1]: expected one of Calm, Busy, got 1"}},
    {"IntegerPastInt32",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 3000000000}]}]})",
     {"bad.json:1: A: Gauge.count: 3000000000 is out of range (-2147483648 to 2147483647)"}},
    {"UnsignedPastInt64",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 18446744073709551615}]}]})",
     {"bad.json:1: A: Gauge.count: 18446744073709551615 is out of range (-2147483648 to 2147483647)"}},
    {"FloatPastFloatRange",
     R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "speed": -1e39}]}]})",
     {"bad.json:1: A: Gauge.speed: -1e+39 is out of range for a float"}},
    {"MissingRequiredFields",
     R"({"objects": [{"name": "A", "components": [{"type": "Needy"}]}]})",
     {"bad.json:1: A: Needy.target: missing required field",
      "bad.json:1: A: Needy.count: missing required field"}},
    {"RequiredReferenceNull",
     R"({"objects": [{"name": "A", "components": [{"type": "Needy", "target": null, "count": 0}]}]})",
     {"bad.json:1: A: Needy.target: required, so it cannot be null"}},

    // References.
    {"NoSuchObject",
     "{\"objects\": [\n"
     "  {\"name\": \"Site\", \"children\": [{\"name\": \"OilPump1\", \"children\": [{\"name\": \"Slot1\"}],\n"
     "    \"components\": [{\"type\": \"Linker\", \"slots\": [\"Site/OilPump1/Slot1\",\n"
     "                                                 \"Site/OilPump1/Slot9\"]}]}]}]}",
     {"bad.json:4: Site/OilPump1: Linker.slots[1]: no object \"Site/OilPump1/Slot9\""}},
    {"ReferenceNotAString",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": 3, "gauge": []}]}]})",
     {"bad.json:1: A: Linker.target: expected an object path, got 3",
      "bad.json:1: A: Linker.gauge: expected \"path\" or \"path:Type\", got an empty list"}},
    {"ObjectWithoutTheComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "gauge": "B", "any": "B"}]}, {"name": "B"}]})",
     {"bad.json:1: A: Linker.gauge: \"B\" has no Gauge",
      "bad.json:1: A: Linker.any: \"B\" has no component"}},
    {"NamedComponentOfTheWrongClass",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "gauge": "A:Linker", "gauges": ["A:Gauge", "A:Gaug"]}]}]})",
     {"bad.json:1: A: Linker.gauge: Linker on \"A\" is not a Gauge",
      "bad.json:1: A: Linker.gauges[0]: \"A\" has no Gauge",
      "bad.json:1: A: Linker.gauges[1]: unknown component type \"Gaug\" in \"A:Gaug\"; did you mean "
      "\"Gauge\"?"}},
    {"ComponentPathForAnObjectField",
     R"({"objects": [{"name": "A", "components": [{"type": "Linker", "target": "A:Linker", "anchor": "Nowhere"}]}]})",
     {"bad.json:1: A: Linker.target: \"A:Linker\" names a component; this field takes an object path",
      "bad.json:1: A: Linker.anchor: no object \"Nowhere\""}},
    {"PathsWithEmptyNames",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Linker", "slots": ["A/", "A//B", "/A", "A/B"]}]}]})",
     {"bad.json:1: A: Linker.slots[0]: no object \"A/\"",
      "bad.json:1: A: Linker.slots[1]: no object \"A//B\"",
      "bad.json:1: A: Linker.slots[2]: no object \"/A\""}},
    {"TemplateObjectsAreNotScenePaths",
     R"({"templates": [{"name": "Can", "children": [{"name": "Lid"}]}], "objects": [{"name": "A", "components": [{"type": "Linker", "target": "Can/Lid"}]}]})",
     {"bad.json:1: A: Linker.target: no object \"Can/Lid\""}},
    {"FaultsInsideRecords",
     "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Gauge\"}, {\"type\": \"Linker\", "
     "\"hooks\": [\n"
     "  {\"target\": \"B\", \"wieght\": 2},\n"
     "  {\"target\": \"A\", \"operation\": \"Fill\", \"weight\": \"heavy\"},\n"
     "  3]}]}, {\"name\": \"B\"}]}",
     {"bad.json:2: A: Linker.hooks[0].operation: missing required field",
      "bad.json:2: A: Linker.hooks[0].wieght: unknown field; did you mean \"weight\"?",
      "bad.json:2: A: Linker.hooks[0].target: \"B\" has no Gauge",
      "bad.json:3: A: Linker.hooks[1].weight: expected a whole number, got \"heavy\"",
      "bad.json:4: A: Linker.hooks[2]: expected an object {...}, got 3"}},
    {"NoSuchTemplate",
     R"({"templates": [{"name": "Can"}], "objects": [{"name": "A", "components": [{"type": "Linker", "spawn": "Cna", "spawns": ["Can", 1]}]}]})",
     {"bad.json:1: A: Linker.spawns[1]: expected a template name, got 1",
      "bad.json:1: A: Linker.spawn: no template \"Cna\"; did you mean \"Can\"?"}},

    // Templates.
    {"CopyOfAnUnknownTemplate",
     R"({"templates": [{"name": "Can"}], "objects": [{"template": "Cna", "name": "Can1"}]})",
     {"bad.json:1: Can1: template: no template \"Cna\"; did you mean \"Can\"?"}},
    {"TemplateWithoutName",
     R"({"templates": [{"tag": "Pump"}]})",
     {"bad.json:1: templates[0]: a template needs a \"name\""}},
    {"DuplicateTemplates",
     "{\"templates\": [\n  {\"name\": \"Can\"},\n  {\"name\": \"Can\"}]}",
     {"bad.json:3: template Can: another template has the name \"Can\""}},
    {"TemplateContainingItself",
     R"({"templates": [{"name": "Can", "children": [{"template": "Can", "name": "Inner"}]}]})",
     {"bad.json:1: template Can/Inner: template: template \"Can\" contains itself (Can -> Can)"}},
    {"TemplatesContainingEachOther",
     "{\"templates\": [\n"
     "  {\"name\": \"Pump\", \"children\": [{\"template\": \"Slot\", \"name\": \"S\"}]},\n"
     "  {\"name\": \"Slot\", \"children\": [{\"template\": \"Pump\", \"name\": \"P\"}]}],\n"
     " \"objects\": [{\"template\": \"Pump\"}]}",
     {"bad.json:2: template Pump/S: template: template \"Slot\" contains itself (Slot -> Pump -> Slot)",
      "bad.json:3: template Slot/P: template: template \"Pump\" contains itself (Pump -> Slot -> Pump)"}},
    {"FaultInATemplateIsReportedOnceForAllItsCopies",
     "{\"templates\": [\n  {\"name\": \"Can\", \"components\": [{\"type\": \"Gauge\", \"count\": \"x\"}]}],\n"
     " \"objects\": [{\"template\": \"Can\", \"name\": \"Can1\"}, {\"template\": \"Can\", \"name\": "
     "\"Can2\"}]}",
     {"bad.json:2: template Can: Gauge.count: expected a whole number, got \"x\""}},
    {"CopyAddsAChildTheTemplateHasAlready",
     "{\"templates\": [{\"name\": \"Can\", \"children\": [{\"name\": \"Lid\"}]}],\n"
     " \"objects\": [{\"template\": \"Can\", \"children\": [{\"name\": \"Lid\"}]}]}",
     {"bad.json:2: Can/Lid: another child of Can has the name \"Lid\""}},

    // Bounds.
    {"ObjectsTooDeep",
     TemplateChain(65),
     {"bad.json:66: template T64: objects nest deeper than 64 levels, along the templates " +
      DescendingChain(64, 1)}},
    {"TooManyFaults",
     "{\"objects\": [\n{\"name\": 1},\n{\"name\": 2},\n{\"name\": 3},\n{\"name\": 4}]}",
     {"bad.json:2: objects[0]: name: expected a string, got 1",
      "bad.json:3: objects[1]: name: expected a string, got 2",
      "bad.json:4: objects[2]: name: expected a string, got 3",
      "bad.json: the report stops after 3 faults; fix these first"},
     {.faults = 3}},
    {"PositionFarAway",
     R"({"objects": [{"name": "A", "position": [18500000, 0, 0]}, {"name": "B", "position": [0, -100001, 0]}]})",
     {"bad.json:1: A: position: x: 18500000 is farther than 100000 from the parent",
      "bad.json:1: B: position: y: -100001 is farther than 100000 from the parent"}},
    {"TooManyObjects",
     TemplateFanOut(),
     {"bad.json:5: template T3: the scene has more than 1000 objects (templates and their copies included)"},
     {.objects = 1000}},
};

class SceneFaultsTest : public testing::TestWithParam<BadScene> {
 protected:
  SceneFaultsTest() { testing_support::RegisterSceneTestComponents(registry_); }

  std::vector<std::string> Faults(const platform::SceneCheck& check) const {
    std::vector<std::string> lines;
    for (const auto& fault : check.faults) lines.push_back(fault.ToString());
    return lines;
  }

  platform::ComponentRegistry registry_;
  platform::SceneRules rules_{registry_, testing_support::IsTestTag};
};

TEST_P(SceneFaultsTest, ReportsExactlyTheseFaultsAndYieldsNoScene) {
  const BadScene& bad = GetParam();
  rules_.limits = bad.limits;
  const platform::SceneCheck check = platform::CheckSceneText("bad.json", bad.text, rules_);
  EXPECT_THAT(Faults(check), testing::ElementsAreArray(bad.faults));
  EXPECT_FALSE(check.ok());

  platform::Log log([](std::string_view) {});
  const platform::SceneLoad load =
      platform::LoadSceneText("bad.json", bad.text, rules_, std::make_unique<platform::Scene>(log));
  EXPECT_EQ(load.scene, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BadScenes, SceneFaultsTest, testing::ValuesIn(kBadScenes),
                         [](const testing::TestParamInfo<BadScene>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

}  // namespace
