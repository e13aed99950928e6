// Button bindings, clicks and the press target under a point.
#include "platform/ui/button.h"

#include <fmt/format.h>

#include "platform/core/reference_visitor.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_graphics.h"

namespace platform {
namespace {

std::string MissingOperation(const Component& target, std::string_view operation) {
  return fmt::format("{} on {} has no operation \"{}\"", target.TypeName(), target.gameObject().Path(),
                     operation);
}

bool TakesPresses(const UiElement& element) {
  const GameObject& object = element.gameObject();
  if (const auto* button = object.GetComponent<Button>(); button && button->isActiveAndEnabled()) return true;
  const auto* panel = object.GetComponent<Panel>();
  return panel && panel->isActiveAndEnabled() && panel->blocksPointer;
}

}  // namespace

void Button::VisitReferences(ReferenceVisitor& visitor) {
  for (ButtonBinding& binding : onClick_) visitor("onClick.target", binding.target);
}

void Button::AddBinding(Component& target, std::string_view operation) {
  if (!target.HasOperation(operation)) throw BindError(MissingOperation(target, operation));
  onClick_.push_back({target, std::string(operation)});
}

std::vector<std::string> Button::LoadProblems() const {
  std::vector<std::string> problems;
  if (!element()) problems.push_back("a Button needs a UiElement on its object to be pressed");
  for (const ButtonBinding& binding : onClick_) {
    const Component* target = binding.target.Get();
    if (!target) {
      problems.push_back(fmt::format("the binding of \"{}\" has no target", binding.operation));
    } else if (!target->HasOperation(binding.operation)) {
      problems.push_back(MissingOperation(*target, binding.operation));
    }
  }
  return problems;
}

void Button::Click() {
  if (!interactable) return;
  // Copies: a click may well change the bindings or destroy this button.
  const std::vector<ButtonBinding> bindings = onClick_;
  const std::vector<std::function<void()>> listeners = listeners_;
  Scene& host = scene();
  for (const ButtonBinding& binding : bindings) {
    Component* target = binding.target.Get();
    if (!target) {
      host.log().WriteOnce(fmt::format("error: Button on {}: the target of \"{}\" is gone",
                                       gameObject().Path(), binding.operation));
      continue;
    }
    host.Guarded(*target, "OnClick", [&] { target->CallOperation(binding.operation); });
  }
  for (const auto& listener : listeners) host.Guarded(*this, "OnClick", listener);
}

void Button::OnEnable() {
  tracker_.Reset(input().frame());
  pressedBy_.reset();
}

void Button::OnDisable() {
  pressedBy_.reset();
}

void Button::ReadInput() {
  const InputFrame& frame = input().frame();
  const ContactTracker::Changes changes = tracker_.Update(frame);
  const UiElement* own = element();
  if (!own) return;
  for (const PointerContact& contact : changes.ended) {
    if (contact.id != pressedBy_) continue;
    pressedBy_.reset();
    const std::optional<Rect> rect = own->ScreenRect(frame.screenSize);
    if (rect && rect->Contains(contact.position)) Click();
    // The click may have switched this button off or destroyed it; it reads nothing more.
    return;
  }
  for (const PointerContact& contact : changes.began) {
    if (!pressedBy_ && PressTarget(scene(), contact.position, frame.screenSize) == own)
      pressedBy_ = contact.id;
  }
}

UiElement* PressTarget(const Scene& scene, Vec2 point, Vec2 screenSize) {
  const std::vector<UiElement*> elements = UiDrawOrder(scene);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    UiElement* element = *it;
    if (!TakesPresses(*element)) continue;
    const std::optional<Rect> rect = element->ScreenRect(screenSize);
    if (rect && rect->Contains(point)) return element;
  }
  return nullptr;
}

}  // namespace platform
