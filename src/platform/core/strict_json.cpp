#include "platform/core/strict_json.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {
namespace {

// The parser's own messages quote the bytes it read; keep them printable on one line.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string ParserMessage(const std::string& lastToken, const nlohmann::detail::exception& error) {
  if (error.id == 406) return fmt::format("number out of range: {}", Printable(lastToken));
  // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." without
  // the position, which the fault gives in its own form.
  std::string_view what = error.what();
  if (const auto column = what.find("column "); column != std::string_view::npos) {
    if (const auto colon = what.find(": ", column); colon != std::string_view::npos)
      what.remove_prefix(colon + 2);
  } else if (const auto bracket = what.find("] "); bracket != std::string_view::npos) {
    what.remove_prefix(bracket + 2);
  }
  return Printable(what);
}

// Follows the document's structure to name each value by its pointer, and checks keys and depth.
class CheckingSax final : public nlohmann::json_sax<nlohmann::json> {
 public:
  CheckingSax(std::size_t maxDepth, std::size_t maxProblems, std::vector<JsonProblem>& problems)
      : maxDepth_(maxDepth), maxProblems_(maxProblems), problems_(problems) {}

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool string(string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Frame& frame = frames_.back();
    frame.key = key;
    if (!frame.keys.insert(key).second && problems_.size() < maxProblems_) {
      std::string pointer = frame.pointer;
      AppendPointer(pointer, key);
      problems_.push_back(
          {std::move(pointer), JsonProblem::kNoOffset, fmt::format("duplicate key {}", Quote(key))});
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) override {
    problems_.push_back({{}, position, ParserMessage(lastToken, error)});
    failed_ = true;
    return false;
  }

  bool failed() const { return failed_; }

 private:
  struct Frame {
    bool isArray = false;
    std::size_t index = 0;
    std::string pointer;
    std::string key;
    std::unordered_set<std::string> keys;
  };

  std::string NextPointer() {
    if (frames_.empty()) return {};
    Frame& frame = frames_.back();
    std::string pointer = frame.pointer;
    if (frame.isArray) {
      AppendPointer(pointer, frame.index++);
    } else {
      AppendPointer(pointer, frame.key);
    }
    return pointer;
  }

  bool Scalar() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    return true;
  }

  bool Open(bool isArray) {
    std::string pointer = NextPointer();
    if (frames_.size() >= maxDepth_) {
      problems_.push_back({std::move(pointer), JsonProblem::kNoOffset,
                           fmt::format("nesting deeper than {} levels", maxDepth_)});
      failed_ = true;
      return false;
    }
    frames_.push_back({isArray, 0, std::move(pointer), {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  std::size_t maxDepth_;
  std::size_t maxProblems_;
  std::vector<JsonProblem>& problems_;
  std::vector<Frame> frames_;
  bool failed_ = false;
};

// The end of the string token that starts at `begin` (one past its closing quote).
std::size_t EndOfString(std::string_view text, std::size_t begin, std::size_t& line) {
  for (std::size_t i = begin + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    } else if (text[i] == '\n') {
      ++line;
    }
  }
  return text.size();
}

std::string KeyOf(std::string_view token) {
  if (token.find('\\') == std::string_view::npos && token.size() >= 2) {
    return std::string(token.substr(1, token.size() - 2));
  }
  const auto parsed = nlohmann::json::parse(token, nullptr, /*allow_exceptions=*/false);
  return parsed.is_string() ? parsed.get<std::string>() : std::string(token);
}

bool EndsLiteral(char c) {
  return c == ',' || c == ']' || c == '}' || c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
         c == '"' || c == '[' || c == '{';
}

}  // namespace

StrictJson ParseStrictJson(std::string_view text, std::size_t maxDepth, std::size_t maxProblems) {
  StrictJson result;
  // The parser takes a NUL byte for the end of the input and would ignore whatever follows it. No
  // JSON text holds one (not even inside a string), so the first is where the document goes wrong.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    result.problems.push_back(
        {{}, nul + 1, "a NUL byte: the file must hold one JSON document and nothing else"});
    return result;
  }
  CheckingSax checker(maxDepth, maxProblems, result.problems);
  nlohmann::json::sax_parse(text, &checker);
  if (checker.failed()) return result;
  // The text is sound now; a second, building pass cannot fail on it.
  auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    result.problems.push_back({{}, JsonProblem::kNoOffset, "not valid JSON"});
    return result;
  }
  result.document = std::move(document);
  return result;
}

void AppendPointer(std::string& pointer, std::string_view key) {
  pointer += '/';
  for (const char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

void AppendPointer(std::string& pointer, std::size_t index) {
  pointer += '/';
  pointer += std::to_string(index);
}

std::unordered_map<std::string, std::size_t> FindLines(std::string_view text,
                                                       const std::unordered_set<std::string>& pointers) {
  std::unordered_map<std::string, std::size_t> lines;
  if (pointers.empty()) return lines;
  struct Frame {
    bool isArray;
    std::size_t index;
    std::size_t pointerLength;  // of the container itself
    std::string key;
    bool expectKey;
  };
  std::vector<Frame> frames;
  std::string pointer;
  std::size_t line = 1;

  // Names the value that starts here and notes its line if it is wanted.
  const auto enterValue = [&] {
    if (frames.empty()) {
      pointer.clear();
    } else {
      Frame& top = frames.back();
      pointer.resize(top.pointerLength);
      if (top.isArray) {
        AppendPointer(pointer, top.index);
      } else {
        AppendPointer(pointer, top.key);
      }
    }
    if (pointers.contains(pointer)) lines[pointer] = line;
  };
  const auto leaveValue = [&] { pointer.resize(frames.empty() ? 0 : frames.back().pointerLength); };

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    Frame* top = frames.empty() ? nullptr : &frames.back();
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == ':') {
      ++i;
    } else if (c == '"') {
      const std::size_t end = EndOfString(text, i, line);
      if (top && !top->isArray && top->expectKey) {
        top->key = KeyOf(text.substr(i, end - i));
        top->expectKey = false;
      } else {
        enterValue();
        leaveValue();
      }
      i = end;
    } else if (c == '{' || c == '[') {
      enterValue();
      frames.push_back({c == '[', 0, pointer.size(), {}, true});
      ++i;
    } else if (c == '}' || c == ']') {
      if (!frames.empty()) frames.pop_back();
      leaveValue();
      ++i;
    } else if (c == ',') {
      if (top && top->isArray) ++top->index;
      if (top && !top->isArray) top->expectKey = true;
      ++i;
    } else {
      enterValue();
      leaveValue();
      while (i < text.size() && !EndsLiteral(text[i])) ++i;
    }
  }
  return lines;
}

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  const std::size_t last = std::min(offset == 0 ? 0 : offset - 1, text.size());
  const std::string_view before = text.substr(0, last);
  const std::size_t newline = before.rfind('\n');
  const std::size_t lineStart = newline == std::string_view::npos ? 0 : newline + 1;
  return {static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1, last - lineStart + 1};
}

std::string Quote(std::string_view text, std::size_t maxLength) {
  const bool shortened = text.size() > maxLength;
  if (shortened) text = text.substr(0, maxLength);
  // Replacing ill-formed bytes keeps this total, also for a text cut inside a character.
  std::string quoted =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (shortened) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace platform
