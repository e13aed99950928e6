#include "app/effects/money_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/effects/effect_shapes.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/buy_zone.h"
#include "game/player/player_controller.h"
#include "platform/core/transform.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/ui_element.h"

namespace app::effects {
namespace {

constexpr glm::vec4 kCashGreen{0.45f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kOil{0.12f, 0.09f, 0.07f, 1.0f};
constexpr glm::vec4 kPriceRed{1.0f, 0.45f, 0.35f, 1.0f};
constexpr float kGravity = 9.8f;
constexpr int kBurstBalls = 14;
constexpr int kGushDrops = 28;

glm::vec4 Faded(glm::vec4 colour, float alpha) {
  return {glm::vec3(colour), colour.a * alpha};
}

// An even spread of directions round the vertical, the same every time.
glm::vec3 Spread(int i, int count, float up) {
  const float angle = 2.399963f * static_cast<float>(i);  // the golden angle
  const float out = 0.6f + 0.4f * static_cast<float>(i % 3) / 2.0f;
  return {out * std::cos(angle), up * (0.8f + 0.4f * static_cast<float>(i % count % 5) / 4.0f),
          out * std::sin(angle)};
}

// Overshoots a little and settles, as a thing dropped into place.
float OutBack(float t) {
  constexpr float kOvershoot = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + u * u * ((kOvershoot + 1.0f) * u + kOvershoot);
}

void AddLabel(render::DrawList& list, std::string text, glm::vec3 at, float size, glm::vec4 colour) {
  render::WorldLabel label;
  label.text = std::move(text);
  label.position = at;
  label.size = size;
  label.colour = colour;
  label.outlineColour = {0.0f, 0.0f, 0.0f, 0.7f * colour.a};
  list.labels.push_back(label);
}

void AddBurst(render::DrawList& list, glm::vec3 at, float t, float speed, glm::vec4 colour) {
  for (int i = 0; i < kBurstBalls; ++i) {
    const glm::vec3 velocity = speed * Spread(i, kBurstBalls, 1.4f);
    const glm::vec3 position = at + velocity * t - glm::vec3(0.0f, 0.5f * kGravity * t * t, 0.0f);
    if (position.y < 0.0f) continue;
    AddBall(list, position, 0.18f * (1.0f - 0.5f * t), colour);
  }
}

void CollectRenderers(const platform::GameObject& object, std::vector<const platform::MeshRenderer*>& found) {
  if (!object.activeSelf()) return;
  for (const platform::MeshRenderer* renderer : object.GetComponents<platform::MeshRenderer>())
    found.push_back(renderer);
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    CollectRenderers(transform.GetChild(i)->gameObject(), found);
}

}  // namespace

float MoneyEffects::LifeOf(Kind kind) {
  switch (kind) {
    case Kind::CashPop:
      return 0.8f;
    case Kind::BillToPill:
      return 0.45f;
    case Kind::PillPulse:
      return 0.3f;
    case Kind::PricePop:
      return 0.6f;
    case Kind::PadPulse:
      return 0.35f;
    case Kind::PopIn:
      return 0.45f;
    case Kind::Burst:
      return 0.8f;
    case Kind::Gush:
      return 1.8f;
    case Kind::Reward:
      return 1.4f;
  }
  return 0.0f;
}

void MoneyEffects::Start(Kind kind, glm::vec3 at, std::int32_t amount,
                         platform::Ref<platform::GameObject> object) {
  effects_.push_back({kind, 0.0f, at, amount, std::move(object)});
}

void MoneyEffects::AfterFrame(const SiteIndex& site, float frameSeconds) {
  for (Effect& effect : effects_) effect.age += frameSeconds;
  std::erase_if(effects_, [](const Effect& effect) { return effect.age > LifeOf(effect.kind); });
  SeeCash();
  SeeZones(site);
  SeeUnlocks();
  SeeFlows();
  first_ = false;
}

// A bundle collected raises the balance; the bill reaches the pill as the "+10" rises, and the
// pill pulses once it has.
void MoneyEffects::SeeCash() {
  const game::UiManager* ui = game::UiManager::instance.Get();
  if (!ui) return;
  if (const game::PlayerController* worker = ui->pc.Get()) worker_ = worker->transform().position();
  cashLabel_ = ui->cashText ? platform::Ref<platform::GameObject>(ui->cashText->gameObject())
                            : platform::Ref<platform::GameObject>{};
  if (!first_ && ui->cashAmount > balance_) {
    Start(Kind::CashPop, worker_, ui->cashAmount - balance_);
    Start(Kind::BillToPill, worker_);
    effects_.push_back({Kind::PillPulse, -LifeOf(Kind::BillToPill), worker_, 0, {}});
  }
  balance_ = ui->cashAmount;
}

// Each step paid into a pad and each pad paid off.
void MoneyEffects::SeeZones(const SiteIndex& site) {
  for (const SiteIndex::PaidStep& step : site.paidSteps()) {
    Start(Kind::PricePop, step.at, step.amount);
    Start(Kind::PadPulse, step.at);
  }
  for (const glm::vec3& at : site.bought()) Start(Kind::Burst, at);
}

// What a purchase opens comes alive: it pops in with a burst of its own.
void MoneyEffects::SeeUnlocks() {
  const game::UnlockManager* unlocks = game::UnlockManager::instance.Get();
  if (!unlocks) return;
  const std::size_t count = unlocks->unlockObjects.size() + unlocks->drillComponents.size();
  unlocks_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const platform::Ref<platform::GameObject>& object =
        i < unlocks->unlockObjects.size() ? unlocks->unlockObjects[i]
                                          : unlocks->drillComponents[i - unlocks->unlockObjects.size()];
    const bool active = object && object->activeInHierarchy();
    if (!first_ && active && !(unlocks_[i].object == object && unlocks_[i].active)) {
      Start(Kind::PopIn, object->transform().position(), 0, object);
      Start(Kind::Burst, object->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    unlocks_[i] = {object, active};
  }
}

void MoneyEffects::SeeFlows() {
  flows_.Look(first_, [this](const platform::GameObject& flow) {
    Start(Kind::Gush, flow.transform().position());
    Start(Kind::Reward, flow.transform().position());
  });
}

void MoneyEffects::AddTo(render::DrawList& list) const {
  for (const Effect& effect : effects_) {
    if (effect.age < 0.0f) continue;
    const float t = Progress(effect.age, LifeOf(effect.kind));
    switch (effect.kind) {
      case Kind::CashPop:
        AddLabel(list, fmt::format("+{}", effect.amount), effect.at + glm::vec3(0.0f, 3.1f + 0.9f * t, 0.0f),
                 0.5f, Faded(kCashGreen, 1.0f - t * t));
        break;
      case Kind::PricePop:
        AddLabel(list, fmt::format("-{}", effect.amount), effect.at + glm::vec3(1.1f, 0.6f + 0.9f * t, 0.0f),
                 0.4f, Faded(kPriceRed, 1.0f - t * t));
        break;
      case Kind::PadPulse:
        AddRing(list, {effect.at.x, 0.0f, effect.at.z}, 1.4f + 1.2f * t, Faded(kGold, 0.8f * (1.0f - t)));
        break;
      case Kind::PopIn:
        AddPopIn(list, effect);
        break;
      case Kind::Burst:
        AddBurst(list, effect.at, effect.age, 3.5f, Faded(kGold, 1.0f - t));
        break;
      case Kind::Gush:
        for (int i = 0; i < kGushDrops; ++i) {
          const float flight = effect.age - 0.04f * static_cast<float>(i);
          if (flight < 0.0f || flight > 1.0f) continue;
          const glm::vec3 velocity = Spread(i, kGushDrops, 1.0f) * glm::vec3(1.2f, 9.0f, 1.2f);
          const glm::vec3 at =
              effect.at + velocity * flight - glm::vec3(0.0f, 0.5f * kGravity * flight * flight, 0.0f);
          if (at.y > 0.0f) AddBall(list, at, 0.35f, kOil);
        }
        break;
      case Kind::Reward:
        AddRing(list, {effect.at.x, 0.0f, effect.at.z}, 2.0f + 6.0f * t, Faded(kGold, 1.0f - t));
        AddLabel(list, "OIL!", effect.at + glm::vec3(0.0f, 4.0f + 1.5f * t, 0.0f), 0.9f,
                 Faded(kGold, std::min(1.0f, 3.0f * (1.0f - t))));
        if (effect.age < LifeOf(Kind::Burst))
          AddBurst(list, effect.at + glm::vec3(0.0f, 2.0f, 0.0f), effect.age, 5.0f, kGold);
        break;
      case Kind::BillToPill:
      case Kind::PillPulse:
        AddScreenEffect(list, effect);
        break;
    }
  }
}

// The new object grows from nothing about its own position, a little past its size and back.
void MoneyEffects::AddPopIn(render::DrawList& list, const Effect& effect) const {
  const platform::GameObject* object = effect.object.Get();
  if (!object) return;
  const float scale = std::max(OutBack(Progress(effect.age, LifeOf(Kind::PopIn))), 0.01f);
  const glm::vec3 pivot = object->transform().position();
  const glm::mat4 grow = glm::translate(glm::mat4(1.0f), pivot) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(scale)) *
                         glm::translate(glm::mat4(1.0f), -pivot);
  std::vector<const platform::MeshRenderer*> renderers;
  CollectRenderers(*object, renderers);
  for (const platform::MeshRenderer* renderer : renderers) {
    const glm::mat4 world = renderer->transform().localToWorld();
    for (render::MeshInstance& mesh : list.meshes)
      if (mesh.world == world) mesh.world = grow * world;
  }
}

// The bill flies in screen space from the worker to the cash pill, which then pulses.
void MoneyEffects::AddScreenEffect(render::DrawList& list, const Effect& effect) const {
  const platform::GameObject* label = cashLabel_.Get();
  const platform::UiElement* element = label ? label->GetComponent<platform::UiElement>() : nullptr;
  const std::optional<platform::Rect> pill =
      element ? element->ScreenRect(glm::vec2(list.camera.viewport)) : std::nullopt;
  if (!pill) return;
  const float t = Progress(effect.age, LifeOf(effect.kind));
  const float unit = static_cast<float>(std::min(list.camera.viewport.x, list.camera.viewport.y)) / 720.0f;
  if (effect.kind == Kind::PillPulse) {
    render::UiPanel glow;
    const glm::vec2 grow(unit * 14.0f * t);
    glow.layout = {glm::vec2(0.0f), glm::vec2(0.0f), pill->min - grow, pill->size + 2.0f * grow};
    glow.colour = Faded({1.0f, 0.95f, 0.6f, 1.0f}, 0.45f * (1.0f - t));
    glow.cornerRadius = 0.5f * glow.layout.size.y;
    list.ui.push_back(glow);
    return;
  }
  const std::optional<glm::vec2> from = ScreenPoint(list.camera, worker_ + glm::vec3(0.0f, 1.5f, 0.0f));
  if (!from) return;
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  const glm::vec2 at =
      glm::mix(*from, pill->centre(), eased) - glm::vec2(0.0f, 80.0f * unit * std::sin(t * 3.14159f));
  render::UiPanel bill;
  bill.layout = {glm::vec2(0.0f), glm::vec2(0.5f), at, unit * glm::vec2(34.0f, 18.0f) * (1.0f - 0.4f * t)};
  bill.colour = kCashGreen;
  bill.cornerRadius = 3.0f * unit;
  bill.borderWidth = 2.0f * unit;
  bill.borderColour = {0.2f, 0.5f, 0.15f, 1.0f};
  list.ui.push_back(bill);
}

}  // namespace app::effects
