// A button: a press that begins on it and ends on it clicks it, and a click calls the named
// operations it is bound to (`UiManager.HireAssistant`). Bindings are checked when they are made
// or loaded, so a misspelt operation fails the scene at load, never at the player's click.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/graphics/material.h"
#include "platform/ui/pointer_contacts.h"
#include "platform/ui/ui_element.h"

namespace platform {

class BindError : public std::runtime_error {
 public:
  explicit BindError(const std::string& what) : std::runtime_error(what) {}
};

struct ButtonBinding {
  Ref<Component> target;
  std::string operation;

  template <class V>
  void Fields(V& v) {
    v("target", target, FieldFlag::Required);
    v("operation", operation, FieldFlag::Required);
  }
};

class Button : public Behaviour<Button> {
 public:
  static constexpr std::string_view kTypeName = "Button";

  bool interactable = true;
  Color color{1.0f};

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable);
    v("color", color);
    v("onClick", onClick_);
  }
  // The binding targets are handles too: a template's copy points them into the copy.
  void VisitReferences(ReferenceVisitor& visitor) override;

  // Adds `operation` of `target` to what a click calls; throws BindError when the target has no
  // operation of that name.
  void AddBinding(Component& target, std::string_view operation);
  const std::vector<ButtonBinding>& bindings() const { return onClick_; }
  // For engine UI made in code (the ads placeholder's close button).
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  // What is wrong with the button as loaded: no UiElement, a binding without a target, an
  // operation its target does not have. Empty when it is sound.
  std::vector<std::string> LoadProblems() const override;

  // Calls every binding and listener in order, each under the host's guard, so one that fails
  // does not keep the others from running. Does nothing when not interactable.
  void Click();

  bool isPressed() const { return pressedBy_.has_value(); }
  UiElement* element() const { return gameObject().GetComponent<UiElement>(); }

  void OnEnable() override;
  void OnDisable() override;
  void ReadInput() override;

 private:
  std::vector<ButtonBinding> onClick_;
  std::vector<std::function<void()>> listeners_;
  ContactTracker tracker_;
  std::optional<int> pressedBy_;
};

// The element that takes a press at `point` (screen pixels, top left origin): the top-most live
// button or pointer-blocking panel on a screen canvas. nullptr when the press falls through to
// the game (the joystick, the drill).
UiElement* PressTarget(const Scene& scene, Vec2 point, Vec2 screenSize);

}  // namespace platform
