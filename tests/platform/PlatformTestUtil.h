#pragma once
// Helpers shared by the platform stand-in's tests: an event record and behaviours
// that write every engine moment they receive into it.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/support/TestSupport.h"

namespace PlatformTest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
inline void Record(const std::string& e) { Events().push_back(e); }
inline size_t CountEvent(const std::string& e) {
    size_t n = 0;
    for (auto& x : Events()) n += x == e ? 1 : 0;
    return n;
}

// Records "<label>.<Moment>" for every lifecycle moment; copyable for Instantiate.
class Recorder : public Engine::Cloneable<Recorder> {
public:
    std::string label = "r";
    int value = 0;
    bool throwInAwake = false;
    bool throwInUpdate = false;
    int updates = 0;
    int fixedUpdates = 0;

    void Awake() override {
        Record(label + ".Awake");
        if (throwInAwake) throw std::runtime_error("awake failed on purpose");
    }
    void OnEnable() override { Record(label + ".OnEnable"); }
    void Start() override { Record(label + ".Start"); }
    void Update() override {
        ++updates;
        Record(label + ".Update");
        if (throwInUpdate) throw std::runtime_error("update failed on purpose");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Record(label + ".FixedUpdate");
    }
    void LateUpdate() override { Record(label + ".LateUpdate"); }
    void OnDisable() override { Record(label + ".OnDisable"); }
    void OnDestroy() override { Record(label + ".OnDestroy"); }
};

// Adds a recorder with a label (its Awake/OnEnable are recorded under that label).
inline Recorder* AddRecorder(Engine::GameObject* go, const std::string& label, bool enabled = true) {
    auto r = std::make_shared<Recorder>();
    r->label = label;
    r->setEnabled(enabled);
    return static_cast<Recorder*>(go->AddComponent(r));
}

class PlatformFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        Events().clear();
    }
    void TearDown() override {
        TestSupport::EngineTest::TearDown();
        Events().clear();
    }
};

}  // namespace PlatformTest
