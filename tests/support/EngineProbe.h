// Test doubles for the engine host: a component that records every callback it receives.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace testing_support {

// Shared journal of callbacks, "name.Callback".
struct Journal {
  std::vector<std::string> entries;
  void add(const std::string& e) { entries.push_back(e); }
  void clear() { entries.clear(); }
  // Entries that start with prefix, in order.
  std::vector<std::string> of(const std::string& prefix) const;
};

class Probe : public eng::Component {
 public:
  Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void FixedUpdate() override {
    ++fixedSteps;
    if (recordFixed) note("FixedUpdate");
  }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }

  std::function<void(Probe&)> onUpdate;
  bool recordFixed = false;
  int fixedSteps = 0;

 private:
  void note(const char* what) { journal_.add(label_ + "." + what); }
  Journal& journal_;
  std::string label_;
};

}  // namespace testing_support
