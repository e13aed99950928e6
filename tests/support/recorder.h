// A component that writes each host call it gets into a shared list, to check call order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace testing_support {

struct Recorder : platform::Behaviour<Recorder> {
  static constexpr std::string_view kTypeName = "Recorder";
  explicit Recorder(std::vector<std::string>& record) : calls(&record) {}
  std::vector<std::string>* calls;

  void Note(const char* what) { calls->push_back(gameObject().name + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace testing_support
