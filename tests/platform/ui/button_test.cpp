// Buttons: binding to named operations, clicks from presses, and which element takes a press.
#include "platform/ui/button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "platform/ui/ui_graphics.h"
#include "ui_fixture.h"

namespace {

using platform::BindError;
using platform::Button;
using platform::ButtonBinding;
using platform::GameObject;
using platform::Vec2;
using testing::HasSubstr;

struct HireShop : platform::Behaviour<HireShop> {
  static constexpr std::string_view kTypeName = "Shop";
  template <class V>
  static void Operations(V& v) {
    v("HireAssistant", &HireShop::HireAssistant);
    v("Broken", &HireShop::Broken);
  }
  void HireAssistant() { ++hired; }
  void Broken() { throw std::runtime_error("out of stock"); }
  int hired = 0;
};

// What the scene loader does: fill the declared field, then ask the button what is wrong.
struct FieldGrabber {
  std::vector<ButtonBinding>* onClick = nullptr;
  template <class T>
  void operator()(const char* name, T& field) {
    if constexpr (std::is_same_v<T, std::vector<ButtonBinding>>) {
      if (std::string_view(name) == "onClick") onClick = &field;
    }
  }
};

class ButtonTest : public testing_support::UiFixture {
 protected:
  Button& MakeButton(std::string name, Vec2 topLeft, GameObject* parent = nullptr) {
    return ScreenElement(std::move(name), topLeft, {100.0f, 50.0f}, parent).AddComponent<Button>();
  }

  GameObject& manager = scene().CreateObject("Manager");
  HireShop& shop = manager.AddComponent<HireShop>();
  Button& hire = MakeButton("Hire", {100.0f, 100.0f});
  const Vec2 onHire{150.0f, 125.0f};
  const Vec2 offHire{600.0f, 400.0f};
};

TEST_F(ButtonTest, AClickCallsTheBoundOperation) {
  hire.AddBinding(shop, "HireAssistant");
  Frames(1, Pointer(onHire));
  EXPECT_EQ(shop.hired, 0) << "a press alone does not click";
  EXPECT_TRUE(hire.isPressed());
  Frames(1);
  EXPECT_EQ(shop.hired, 1);
  Frames(3);
  EXPECT_EQ(shop.hired, 1);
}

TEST_F(ButtonTest, AnUnknownOperationIsRefusedWhenBound) {
  try {
    hire.AddBinding(shop, "HireAsistant");
    FAIL() << "binding an unknown operation must throw";
  } catch (const BindError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Shop on Manager has no operation \"HireAsistant\""));
  }
  EXPECT_TRUE(hire.bindings().empty());
}

TEST_F(ButtonTest, LoadProblemsNameEveryFaultOfALoadedButton) {
  GameObject& temporary = scene().CreateObject("Temporary");
  HireShop& gone = temporary.AddComponent<HireShop>();
  FieldGrabber grabber;
  hire.Fields(grabber);
  ASSERT_NE(grabber.onClick, nullptr);
  grabber.onClick->push_back({shop, "HireAssistant"});
  grabber.onClick->push_back({shop, "Hire"});
  grabber.onClick->push_back({gone, "HireAssistant"});
  scene().Destroy(temporary);
  Frames(1);

  EXPECT_THAT(hire.LoadProblems(), testing::ElementsAre("Shop on Manager has no operation \"Hire\"",
                                                        "the binding of \"HireAssistant\" has no target"));
  Button& bare = scene().CreateObject("Bare").AddComponent<Button>();
  EXPECT_THAT(bare.LoadProblems(), testing::ElementsAre(HasSubstr("needs a UiElement")));
}

TEST_F(ButtonTest, AFailingOperationIsContainedAndTheOthersStillRun) {
  hire.AddBinding(shop, "Broken");
  hire.AddBinding(shop, "HireAssistant");
  Tap(onHire, onHire);
  EXPECT_EQ(shop.hired, 1);
  EXPECT_EQ(log().Count("error: Shop on Manager in OnClick: out of stock"), 1u);
}

TEST_F(ButtonTest, AReleaseAwayFromTheButtonDoesNotClick) {
  hire.AddBinding(shop, "HireAssistant");
  Tap(onHire, offHire);
  EXPECT_EQ(shop.hired, 0);
  EXPECT_FALSE(hire.isPressed());
  Tap(offHire, onHire);
  EXPECT_EQ(shop.hired, 0) << "a press that began elsewhere does not click";
  Tap(onHire, onHire + Vec2(30.0f, 10.0f));
  EXPECT_EQ(shop.hired, 1) << "moving within the button still clicks";
}

TEST_F(ButtonTest, AButtonThatAppearsUnderAHeldFingerIsNotPressedByIt) {
  GameObject& panel = scene().CreateObject("Panel");
  panel.SetActive(false);
  MakeButton("Upgrade", {100.0f, 300.0f}, &panel).AddBinding(shop, "HireAssistant");
  const Vec2 onUpgrade{150.0f, 325.0f};
  Frames(2, Pointer(onUpgrade));
  panel.SetActive(true);
  Frames(2, Pointer(onUpgrade));
  Frames(1);
  EXPECT_EQ(shop.hired, 0);
  Tap(onUpgrade, onUpgrade);
  EXPECT_EQ(shop.hired, 1);
}

TEST_F(ButtonTest, OnlyTheTopButtonUnderThePressClicks) {
  hire.AddBinding(shop, "HireAssistant");
  HireShop& other = scene().CreateObject("Other").AddComponent<HireShop>();
  MakeButton("Cover", {120.0f, 110.0f}).AddBinding(other, "HireAssistant");
  Tap(onHire, onHire);
  EXPECT_EQ(other.hired, 1);
  EXPECT_EQ(shop.hired, 0);
}

TEST_F(ButtonTest, ANonInteractableButtonTakesThePressButDoesNotClick) {
  hire.AddBinding(shop, "HireAssistant");
  hire.interactable = false;
  EXPECT_EQ(platform::PressTarget(scene(), onHire, kScreen), hire.element());
  Tap(onHire, onHire);
  EXPECT_EQ(shop.hired, 0);
}

TEST_F(ButtonTest, TouchesClickLikeThePointer) {
  hire.AddBinding(shop, "HireAssistant");
  Frames(1, Touches({{7, offHire}}));
  Frames(1, Touches({{7, offHire}, {8, onHire}}));
  Frames(1, Touches({{7, offHire}}));
  EXPECT_EQ(shop.hired, 1) << "the second finger's tap clicks while the first stays down";
}

TEST_F(ButtonTest, PressTargetSkipsHiddenButtonsAndHonoursPanels) {
  EXPECT_EQ(platform::PressTarget(scene(), offHire, kScreen), nullptr);
  auto& backdrop =
      ScreenElement("Backdrop", {500.0f, 300.0f}, {300.0f, 300.0f}).AddComponent<platform::Panel>();
  EXPECT_EQ(platform::PressTarget(scene(), offHire, kScreen), backdrop.element());
  backdrop.blocksPointer = false;
  EXPECT_EQ(platform::PressTarget(scene(), offHire, kScreen), nullptr);
  hire.gameObject().SetActive(false);
  EXPECT_EQ(platform::PressTarget(scene(), onHire, kScreen), nullptr);
}

TEST_F(ButtonTest, ATemplatesCopyIsBoundWithinTheCopy) {
  GameObject& card = scene().CreateTemplate("Card");
  HireShop& cardShop = card.AddComponent<HireShop>();
  Button& cardButton = ScreenElement("Buy", {0.0f, 0.0f}, {10.0f, 10.0f}, &card).AddComponent<Button>();
  cardButton.AddBinding(cardShop, "HireAssistant");

  GameObject& copy = scene().Instantiate(card, {0.0f, 0.0f, 0.0f});
  Button& copiedButton = *copy.FindChild("Buy")->GetComponent<Button>();
  copiedButton.Click();
  EXPECT_EQ(copy.GetComponent<HireShop>()->hired, 1);
  EXPECT_EQ(cardShop.hired, 0);
}

}  // namespace
