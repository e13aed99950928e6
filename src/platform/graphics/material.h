// How a surface is drawn: main colour, named int and float properties, keywords and render queue.
// Materials are shared: renderers hold them by MaterialRef, and a change shows on every renderer
// that holds the same one. A copy is made only on request (Copy, or a renderer's `material()`).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

using Color = Vec4;  // red, green, blue, alpha in 0..1; alpha is the opacity

class Material;
using MaterialRef = std::shared_ptr<Material>;

// The shader's own queue is taken when renderQueue is this.
inline constexpr int kShaderRenderQueue = -1;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  // A new material with everything of this one; changes to either no longer show on the other.
  MaterialRef Copy() const { return std::make_shared<Material>(*this); }

  std::string name;
  std::string shader = "Standard";
  Color color{1.0f};
  int renderQueue = kShaderRenderQueue;

  // An absent property reads as `fallback`; the shader then uses its own default.
  bool HasInt(std::string_view property) const { return ints_.contains(property); }
  int GetInt(std::string_view property, int fallback = 0) const;
  void SetInt(std::string_view property, int value);
  bool HasFloat(std::string_view property) const { return floats_.contains(property); }
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetFloat(std::string_view property, float value);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

 private:
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace platform
