// JSON reading that refuses what a lenient parser lets through silently: duplicate keys (the last
// one would win unseen), nesting deep enough to exhaust memory or stacks, numbers out of range, and
// a NUL byte (the parser's end of input, which would hide whatever follows it). Faults point back into the
// text: by byte offset for syntax, by JSON pointer otherwise, and FindLines turns pointers into line numbers
// with one light pass over the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct JsonProblem {
  static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
  std::string pointer;             // RFC 6901, when the problem belongs to a value
  std::size_t offset = kNoOffset;  // byte offset, for syntax errors
  std::string message;
};

struct StrictJson {
  // Absent when the text is not JSON at all, or nests deeper than allowed.
  std::optional<nlohmann::json> document;
  // Duplicate keys come with a document (its value is the last one written); the others without.
  std::vector<JsonProblem> problems;
};

// Keeps at most `maxProblems` duplicate keys, so a hostile file cannot flood the report.
StrictJson ParseStrictJson(std::string_view text, std::size_t maxDepth, std::size_t maxProblems);

// Pointer tokens, escaped as RFC 6901 wants ("~" as "~0", "/" as "~1").
void AppendPointer(std::string& pointer, std::string_view key);
void AppendPointer(std::string& pointer, std::size_t index);

// The 1-based line of the value at each pointer that occurs in the text; for a key written twice,
// the line of the last one, whose value the document holds.
std::unordered_map<std::string, std::size_t> FindLines(std::string_view text,
                                                       const std::unordered_set<std::string>& pointers);

struct TextPosition {
  std::size_t line = 0;    // 1-based
  std::size_t column = 0;  // 1-based, in bytes
};
// Where the parser stood after reading `offset` bytes: at the last byte it read.
TextPosition PositionOf(std::string_view text, std::size_t offset);

// A string as JSON writes it, shortened past `maxLength` bytes, for messages about the text.
std::string Quote(std::string_view text, std::size_t maxLength = 200);

// Control characters escaped as JSON escapes them inside a string ("\n", "\u001b"), the rest as it
// is: text from a file can then neither break a report's line nor reach a terminal as a command.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace platform
