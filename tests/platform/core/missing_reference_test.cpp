// What the guard says about a missing reference: the type that was missing, the object of the
// component that failed and, when the handle is one of that component's declared fields, the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"
#include "platform/routines/routine.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;

struct MissingMarker : platform::Behaviour<MissingMarker> {
  static constexpr std::string_view kTypeName = "Marker";
  int value = 0;
};

struct Hook {
  Ref<MissingMarker> marker;
  template <class V>
  void Fields(V& v) {
    v("marker", marker);
  }
};

// Does in its frame step whatever the case asks of it.
struct Hauler : platform::Behaviour<Hauler> {
  static constexpr std::string_view kTypeName = "Hauler";
  Ref<GameObject> target;
  std::vector<Ref<platform::Transform>> slots;
  std::vector<Hook> hooks;
  platform::TemplateRef prefab;
  Ref<GameObject> undeclared;  // set at run time, as a cached look-up would be
  std::function<void(Hauler&)> step;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("slots", slots);
    v("hooks", hooks);
    v("prefab", prefab);
  }
  void Update() override {
    if (step) step(*this);
  }
};

class MissingReferenceTest : public testing_support::HostFixture {
 protected:
  // The truck's hauler, with live slots and a hook on a live marker; its target is unset.
  Hauler& Truck() {
    GameObject& site = scene().CreateObject("Site");
    GameObject& truck = scene().CreateObject("Truck", &site);
    Hauler& hauler = truck.AddComponent<Hauler>();
    for (const char* name : {"Slot0", "Slot1"})
      hauler.slots.emplace_back(&scene().CreateObject(name).transform());
    hauler.hooks.push_back({scene().CreateObject("Hooked").AddComponent<MissingMarker>()});
    hauler.hooks.push_back({scene().CreateObject("Hooked").AddComponent<MissingMarker>()});
    return hauler;
  }
  // Destroys an object now, between frames, so a handle to it is absent in the next one.
  void Gone(GameObject& object) {
    scene().Destroy(object);
    Frames(1);
  }
};

struct Case {
  const char* name;
  std::function<void(Hauler&)> step;
  std::string expected;
};

TEST_F(MissingReferenceTest, TheFaultNamesTheTypeTheObjectAndTheField) {
  const std::vector<Case> cases = {
      {"UnsetField", [](Hauler& h) { h.target->name = "x"; },
       "error: Hauler on Site/Truck in Update: missing reference: the GameObject in field \"target\" was "
       "destroyed or never set"},
      {"ElementOfAList", [](Hauler& h) { h.slots[1]->SetPosition({}); },
       "error: Hauler on Site/Truck in Update: missing reference: the Transform in field \"slots[1]\" was "
       "destroyed or never set"},
      {"FieldOfARecordInAList", [](Hauler& h) { h.hooks[1].marker->value = 1; },
       "error: Hauler on Site/Truck in Update: missing reference: the Marker in field \"hooks[1].marker\" "
       "was "
       "destroyed or never set"},
      {"TemplateField", [](Hauler& h) { h.prefab->name = "x"; },
       "error: Hauler on Site/Truck in Update: missing reference: the GameObject in field \"prefab\" was "
       "destroyed or never set"},
      {"UndeclaredField", [](Hauler& h) { h.undeclared->name = "x"; },
       "error: Hauler on Site/Truck in Update: missing reference: the GameObject was destroyed or never set"},
      {"LocalCopy",
       [](Hauler& h) {
         const Ref<platform::Transform> slot = h.slots[1];
         slot->SetPosition({});
       },
       "error: Hauler on Site/Truck in Update: missing reference: the Transform was destroyed or never set"},
      {"Require", [](Hauler& h) { h.gameObject().Require<MissingMarker>().value = 1; },
       "error: Hauler on Site/Truck in Update: missing reference: no Marker on Site/Truck"},
      {"RequireInParent", [](Hauler& h) { h.gameObject().RequireInParent<MissingMarker>().value = 1; },
       "error: Hauler on Site/Truck in Update: missing reference: no Marker on Site/Truck or a parent of it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hauler& hauler = Truck();
    Gone(hauler.slots[1]->gameObject());
    Gone(hauler.hooks[1].marker->gameObject());
    const std::size_t before = log().lines().size();
    hauler.step = c.step;
    Frames(1);
    EXPECT_EQ(std::vector<std::string>(log().lines().begin() + before, log().lines().end()),
              std::vector<std::string>{c.expected});
    Gone(*hauler.gameObject().parentObject());
  }
}

TEST_F(MissingReferenceTest, RequireFindsTheComponentOnTheObjectOrAParent) {
  GameObject& site = scene().CreateObject("Site");
  GameObject& truck = scene().CreateObject("Truck", &site);
  MissingMarker& marker = site.AddComponent<MissingMarker>();
  EXPECT_EQ(&truck.RequireInParent<MissingMarker>(), &marker);
  EXPECT_EQ(&site.Require<MissingMarker>(), &marker);
  EXPECT_THROW(truck.Require<MissingMarker>(), platform::MissingReference);
}

// A routine's fault names its component's field as well, also after a wait.
TEST_F(MissingReferenceTest, ARoutineNamesTheFieldAfterAWait) {
  Hauler& hauler = Truck();
  hauler.target = &scene().CreateObject("Depot");
  hauler.step = [](Hauler& h) {
    h.step = [](Hauler&) {};
    h.StartRoutine([](Hauler& self) -> platform::Routine {
      co_await platform::WaitSeconds(0.1f);
      self.target->name = "x";
    }(h));
  };
  Frames(1);
  Gone(*hauler.target);
  Seconds(0.2);
  EXPECT_EQ(log().lines(),
            std::vector<std::string>{"error: Hauler on Site/Truck in routine: missing reference: "
                                     "the GameObject in field \"target\" was destroyed or never "
                                     "set"});
}

}  // namespace
