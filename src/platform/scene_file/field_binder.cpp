#include "platform/scene_file/field_binder.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/color.h"
#include "platform/core/strict_json.h"
#include "platform/scene_file/scene_values.h"

namespace platform {

void BuildLog::Fault(std::string pointer, std::string where, std::string message) {
  if (full() || !seen_.insert(fmt::format("{}\n{}\n{}", pointer, where, message)).second) return;
  faults_.push_back({std::move(pointer), std::move(where), std::move(message)});
}

FieldBinder::FieldBinder(const nlohmann::json& entry, std::string pointer, std::string where,
                         std::string typeName, ReferenceScope scope, BuildLog& log)
    : entry_(entry),
      pointer_(std::move(pointer)),
      where_(std::move(where)),
      typeName_(std::move(typeName)),
      scope_(std::move(scope)),
      log_(log) {}

FieldBinder FieldBinder::Nested() const {
  FieldBinder nested(*value_, pointer_, where_, fmt::format("{}.{}", typeName_, label_), scope_, log_);
  nested.isComponent_ = false;
  return nested;
}

bool FieldBinder::IsObject() {
  if (value_->is_object()) return true;
  Fault(fmt::format("expected an object {{...}}, got {}", Describe(*value_)));
  return false;
}

std::optional<FieldBinder::Position> FieldBinder::EnterField(std::string_view name, bool required) {
  declared_.push_back(name);
  const auto found = entry_.find(name);
  if (found == entry_.end()) {
    if (required)
      log_.Fault(pointer_, fmt::format("{}: {}.{}", where_, typeName_, name), "missing required field");
    return std::nullopt;
  }
  const Position outer{value_, label_.size(), pointer_.size()};
  value_ = &*found;
  label_ = name;
  AppendPointer(pointer_, name);
  required_ = required;
  return outer;
}

FieldBinder::Position FieldBinder::EnterElement(std::size_t index) {
  const Position outer{value_, label_.size(), pointer_.size()};
  value_ = &(*value_)[index];
  label_ += fmt::format("[{}]", index);
  AppendPointer(pointer_, index);
  return outer;
}

void FieldBinder::Restore(const Position& outer) {
  value_ = outer.value;
  label_.resize(outer.labelLength);
  pointer_.resize(outer.pointerLength);
}

void FieldBinder::Fault(std::string message) {
  log_.Fault(pointer_, fmt::format("{}: {}.{}", where_, typeName_, label_), std::move(message));
}

void FieldBinder::ReportUnknownFields() {
  for (const auto& [key, value] : entry_.items()) {
    if ((isComponent_ && (key == "type" || key == "enabled")) || IsCommentKey(key)) continue;
    if (std::find(declared_.begin(), declared_.end(), key) != declared_.end()) continue;
    std::string hint = Suggestion(key, declared_);
    if (hint.empty()) {
      hint = declared_.empty() ? fmt::format(" ({} has no fields)", typeName_)
                               : fmt::format(" ({} has {})", typeName_, JoinNames(declared_));
    }
    std::string message = "unknown field" + hint;
    std::string pointer = pointer_;
    AppendPointer(pointer, key);
    log_.Fault(std::move(pointer), fmt::format("{}: {}.{}", where_, typeName_, key), std::move(message));
  }
}

void FieldBinder::Bind(bool& value) {
  if (!value_->is_boolean()) return Fault(fmt::format("expected true or false, got {}", Describe(*value_)));
  value = value_->get<bool>();
}

void FieldBinder::Bind(float& value) {
  if (std::string problem = ReadFloat(*value_, value); !problem.empty()) Fault(std::move(problem));
}

void FieldBinder::Bind(double& value) {
  if (!value_->is_number()) return Fault(fmt::format("expected a number, got {}", Describe(*value_)));
  value = value_->get<double>();
}

void FieldBinder::Bind(std::string& value) {
  if (!value_->is_string()) return Fault(fmt::format("expected a string, got {}", Describe(*value_)));
  value = value_->get<std::string>();
}

void FieldBinder::Bind(Vec2& value) {
  float out[2];
  if (std::string problem = ReadFloats(*value_, out); !problem.empty()) return Fault(std::move(problem));
  value = Vec2(out[0], out[1]);
}

void FieldBinder::Bind(Vec3& value) {
  float out[3];
  if (std::string problem = ReadFloats(*value_, out); !problem.empty()) return Fault(std::move(problem));
  value = Vec3(out[0], out[1], out[2]);
}

void FieldBinder::Bind(Vec4& value) {
  if (value_->is_string()) {
    const auto colour = ParseHexColor(value_->get_ref<const std::string&>());
    if (!colour) {
      return Fault(fmt::format("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got {}",
                               Describe(*value_)));
    }
    value = *colour;
    return;
  }
  float out[4];
  if (std::string problem = ReadFloats(*value_, out); !problem.empty()) return Fault(std::move(problem));
  value = Vec4(out[0], out[1], out[2], out[3]);
}

void FieldBinder::Bind(TemplateRef& value) {
  Defer(
      PendingReference::Target::Template, &value,
      [](void* field, Object* found) {
        *static_cast<TemplateRef*>(field) = TemplateRef(*static_cast<GameObject*>(found));
      },
      nullptr, "template");
}

std::optional<std::int64_t> FieldBinder::ReadInteger(std::int64_t min, std::int64_t max) {
  if (!value_->is_number_integer()) {
    Fault(fmt::format("expected a whole number, got {}", Describe(*value_)));
    return std::nullopt;
  }
  // Checked before converting: an unsigned number past the signed range would wrap.
  const bool tooLarge =
      value_->is_number_unsigned() && value_->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
  if (tooLarge || value_->get<std::int64_t>() < min || value_->get<std::int64_t>() > max) {
    Fault(fmt::format("{} is out of range ({} to {})", value_->dump(), min, max));
    return std::nullopt;
  }
  return value_->get<std::int64_t>();
}

std::optional<std::size_t> FieldBinder::ReadName(std::span<const std::string_view> names) {
  std::string problem;
  const auto index = platform::ReadName(*value_, names, problem);
  if (!index) Fault(std::move(problem));
  return index;
}

std::optional<std::size_t> FieldBinder::ReadListSize() {
  if (!value_->is_array()) {
    Fault(fmt::format("expected a list [...], got {}", Describe(*value_)));
    return std::nullopt;
  }
  return value_->size();
}

void FieldBinder::Defer(PendingReference::Target target, void* field, void (*assign)(void*, Object*),
                        Object* (*narrow)(Component&), std::string_view className) {
  if (value_->is_null()) {
    if (required_) Fault("required, so it cannot be null");
    return;
  }
  if (!value_->is_string()) {
    static constexpr std::string_view kExpected[] = {"an object path", "an object path",
                                                     "\"path\" or \"path:Type\"", "a template name"};
    return Fault(fmt::format("expected {}, got {}", kExpected[static_cast<int>(target)], Describe(*value_)));
  }
  log_.Defer({target, value_->get<std::string>(), field, assign, narrow, className, scope_, pointer_,
              fmt::format("{}: {}.{}", where_, typeName_, label_)});
}

}  // namespace platform
