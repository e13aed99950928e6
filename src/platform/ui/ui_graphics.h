// What UI elements show: text labels, filled images (gauges and bars) and panels. Each sits on an
// object with a UiElement, which gives it its rectangle; under a world canvas it is drawn in the
// scene, under a screen canvas on the screen.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/game_object.h"
#include "platform/graphics/material.h"
#include "platform/ui/ui_element.h"

namespace platform {

enum class TextAlignment { Left, Centre, Right };
constexpr std::array<EnumName<TextAlignment>, 3> EnumNames(TextAlignment) {
  return {
      {{"Left", TextAlignment::Left}, {"Centre", TextAlignment::Centre}, {"Right", TextAlignment::Right}}};
}

class Text : public Behaviour<Text> {
 public:
  static constexpr std::string_view kTypeName = "Text";

  std::string text;
  // Height of a line in canvas units.
  float fontSize = 48.0f;
  Color color{1.0f};
  // An outline keeps a label readable over the scene; transparent draws none.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  TextAlignment alignment = TextAlignment::Centre;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v("outlineColor", outlineColor);
    v("alignment", alignment);
  }

  // The element that places the label; nullptr when the scene gave it none (it is not drawn).
  UiElement* element() const { return gameObject().GetComponent<UiElement>(); }
  bool IsWorldSpace() const;
};

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Radial };
constexpr std::array<EnumName<FillDirection>, 5> EnumNames(FillDirection) {
  return {{{"LeftToRight", FillDirection::LeftToRight},
           {"RightToLeft", FillDirection::RightToLeft},
           {"BottomToTop", FillDirection::BottomToTop},
           {"TopToBottom", FillDirection::TopToBottom},
           {"Radial", FillDirection::Radial}}};
}

// A gauge: the part `fillAmount` of its rectangle is drawn in `color` from the side that
// `fillDirection` names (Radial: clockwise from the top), the rest in `backgroundColor`.
class FilledImage : public Behaviour<FilledImage> {
 public:
  static constexpr std::string_view kTypeName = "FilledImage";

  Color color{1.0f};
  Color backgroundColor{0.0f, 0.0f, 0.0f, 0.4f};
  FillDirection fillDirection = FillDirection::LeftToRight;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("backgroundColor", backgroundColor);
    v("fillDirection", fillDirection);
    v("fillAmount", fillAmount_);
  }

  // Always within 0..1: larger values give 1, smaller ones and NaN give 0.
  float fillAmount() const;
  void SetFillAmount(float amount);

  UiElement* element() const { return gameObject().GetComponent<UiElement>(); }

 private:
  float fillAmount_ = 1.0f;
};

// A plain rectangle behind other UI. One that blocks the pointer keeps presses on it from
// reaching the joystick (the open upgrade panel), like a button does.
class Panel : public Behaviour<Panel> {
 public:
  static constexpr std::string_view kTypeName = "Panel";

  Color color{0.1f, 0.1f, 0.12f, 0.85f};
  float cornerRadius = 0.0f;
  bool blocksPointer = true;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("cornerRadius", cornerRadius);
    v("blocksPointer", blocksPointer);
  }

  UiElement* element() const { return gameObject().GetComponent<UiElement>(); }
};

}  // namespace platform
