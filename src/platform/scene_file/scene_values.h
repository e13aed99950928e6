// What the parts of the scene loader share: reading plain values from the file, describing a
// wrong value in a fault, comment keys, and the nearest known name for a misspelt one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// "a list of 2", "an object", "\"fast\"", "1.5": what a fault says it got.
std::string Describe(const nlohmann::json& value);

// Keys beginning with "//" are notes for the reader and ignored wherever a key may stand.
bool IsCommentKey(std::string_view key);

// "; did you mean \"speed\"?" when a known name is close to `name`, else empty.
std::string Suggestion(std::string_view name, std::span<const std::string_view> known);
std::string JoinNames(std::span<const std::string_view> names);

// A number within float range; the problem text, or empty.
std::string ReadFloat(const nlohmann::json& value, float& out);
// [a, b, ...] of exactly out.size() numbers within float range; the problem text, or empty.
std::string ReadFloats(const nlohmann::json& value, std::span<float> out);

// "Default" and the like into an index of `names`; the problem text through `problem` otherwise.
std::optional<std::size_t> ReadName(const nlohmann::json& value, std::span<const std::string_view> names,
                                    std::string& problem);

}  // namespace platform
