/*
 * Adds each concrete fuel station type to the caller's registry and keeps no state of its own.
 */
#include "game/fuel/fuel_components.h"

#include "game/fuel/can_refiner.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"

namespace game {

void RegisterFuelComponents(platform::ComponentRegistry& registry) {
  registry.Add<OilGenerator>();
  // The shared base RefiningStation is a template, so its two concrete stations are added instead.
  registry.Add<RefinedCanGenerator>();
  registry.Add<CanRefiner>();
  registry.Add<PetrolPumpManager>();
}

}  // namespace game
