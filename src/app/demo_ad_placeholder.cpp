// The placeholder's layout, built in code from the engine's UI components.
#include "app/demo_ad_placeholder.h"

#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_graphics.h"

namespace app {
namespace {

// The anchor doubles as the pivot, so the element's own point sits on the matching point of its
// parent: 0.5 centres it, and 1 pins its corner to the parent's corner, from where the close
// button's (-48, -48) offset moves it inward on both axes.
platform::UiElement& Element(platform::GameObject& object, platform::Vec2 anchor, platform::Vec2 size) {
  auto& element = object.AddComponent<platform::UiElement>();
  element.anchor = anchor;
  element.pivot = anchor;
  element.size = size;
  return element;
}

void AddText(platform::GameObject& object, std::string_view line, float fontSize) {
  auto& text = object.AddComponent<platform::Text>();
  text.text = std::string(line);
  text.fontSize = fontSize;
}

}  // namespace

DemoAdPlaceholder& DemoAdPlaceholder::Show(platform::Scene& scene, std::string_view title,
                                           ClosedCallback onClosed) {
  platform::GameObject& root = scene.CreateObject("DemoAd");
  root.KeepAcrossScenes();
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.sortOrder = kSortOrder;

  platform::GameObject& backdrop = scene.CreateObject("Backdrop", &root);
  // The zero size only lasts until FitToScreen runs at the end of Show.
  platform::UiElement& backdropElement = Element(backdrop, platform::Vec2(0.5f), platform::Vec2(0.0f));
  auto& panel = backdrop.AddComponent<platform::Panel>();
  panel.color = {0.04f, 0.04f, 0.06f, 0.96f};
  panel.blocksPointer = true;

  platform::GameObject& label = scene.CreateObject("Title", &backdrop);
  Element(label, platform::Vec2(0.5f), {1000.0f, 120.0f});
  AddText(label, title, 80.0f);

  platform::GameObject& close = scene.CreateObject("Close", &backdrop);
  Element(close, platform::Vec2(1.0f), {240.0f, 120.0f}).SetAnchoredPosition({-48.0f, -48.0f});
  AddText(close, "Close", 56.0f);
  auto& button = close.AddComponent<platform::Button>();
  button.color = {0.30f, 0.30f, 0.34f, 1.0f};

  // The placeholder comes alive last, so the close button's listener finds it complete.
  auto& placeholder = root.AddComponent<DemoAdPlaceholder>();
  placeholder.onClosed_ = std::move(onClosed);
  // Must be set before the FitToScreen call below, which writes through it.
  placeholder.backdrop_ = backdropElement;
  placeholder.FitToScreen();
  // The listener holds a Ref instead of a bare reference, so a press that arrives once the
  // placeholder is gone finds null and does nothing.
  button.AddListener([ref = platform::Ref<DemoAdPlaceholder>(placeholder)] {
    if (DemoAdPlaceholder* shown = ref.Get()) shown->Close();
  });
  return placeholder;
}

void DemoAdPlaceholder::Update() {
  // The total is a sum of frame steps: closed before its first Update, a placeholder reports 0,
  // and at 60 frames a second it takes about 300 updates to reach 5 seconds.
  shownSeconds_ += time().deltaTime;
  FitToScreen();
}

void DemoAdPlaceholder::FitToScreen() {
  const auto* canvas = gameObject().GetComponent<platform::Canvas>();
  // Uses the canvas's root rectangle for this frame's screen size, not the pixel size itself. It
  // needs the Canvas that Show puts on this same object.
  backdrop_->size = canvas->RootRect(input().frame().screenSize).size;
}

void DemoAdPlaceholder::Close() {
  // Taken first: whatever the callback does, a second press cannot run it again.
  ClosedCallback onClosed = std::exchange(onClosed_, nullptr);
  if (!onClosed) return;
  scene().Destroy(gameObject());
  onClosed(shownSeconds_);
}

}  // namespace app
