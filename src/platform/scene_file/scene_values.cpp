#include "platform/scene_file/scene_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/strict_json.h"

namespace platform {
namespace {

// Edits between two names, a swap of neighbours counting as one: the slips typing makes.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

constexpr std::string_view kAxes[] = {"x", "y", "z", "w"};

std::string_view AxisName(std::size_t index) {
  return index < std::size(kAxes) ? kAxes[index] : std::string_view("n");
}

std::string ShapeOf(std::size_t count) {
  std::string shape = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) shape += ", ";
    shape += AxisName(i);
  }
  return shape + "]";
}

}  // namespace

std::string Describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return Quote(value.get_ref<const std::string&>(), 40);
    case nlohmann::json::value_t::array:
      return value.empty() ? "an empty list" : fmt::format("a list of {}", value.size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return value.dump();
  }
}

bool IsCommentKey(std::string_view key) {
  return key.starts_with("//");
}

std::string Suggestion(std::string_view name, std::span<const std::string_view> known) {
  // Close enough to be a slip of the keyboard, not a different word. Long names of the file are
  // not compared at all: they cannot be slips of short known ones.
  if (name.size() > 64) return {};
  const std::size_t limit = std::max<std::size_t>(1, name.size() / 4);
  std::string_view best;
  std::size_t bestDistance = limit + 1;
  for (const std::string_view candidate : known) {
    const std::size_t distance = EditDistance(name, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best.empty() ? std::string() : fmt::format("; did you mean {}?", Quote(best));
}

std::string JoinNames(std::span<const std::string_view> names) {
  return fmt::format("{}", fmt::join(names, ", "));
}

std::string ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return fmt::format("expected a number, got {}", Describe(value));
  const double number = value.get<double>();
  if (std::abs(number) > std::numeric_limits<float>::max()) {
    return fmt::format("{} is out of range for a float", value.dump());
  }
  out = static_cast<float>(number);
  return {};
}

std::string ReadFloats(const nlohmann::json& value, std::span<float> out) {
  if (!value.is_array() || value.size() != out.size())
    return fmt::format("expected {}, got {}", ShapeOf(out.size()), Describe(value));
  // The list has the right length, so the fault names the element that is wrong.
  for (std::size_t i = 0; i < out.size(); ++i)
    if (std::string problem = ReadFloat(value[i], out[i]); !problem.empty())
      return fmt::format("{}: {}", AxisName(i), problem);
  return {};
}

std::optional<std::size_t> ReadName(const nlohmann::json& value, std::span<const std::string_view> names,
                                    std::string& problem) {
  if (!value.is_string()) {
    problem = fmt::format("expected one of {}, got {}", JoinNames(names), Describe(value));
    return std::nullopt;
  }
  const std::string& name = value.get_ref<const std::string&>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  const std::string hint = Suggestion(name, names);
  problem = fmt::format("unknown value {}", Quote(name)) +
            (hint.empty() ? fmt::format(" (one of {})", JoinNames(names)) : hint);
  return std::nullopt;
}

}  // namespace platform
