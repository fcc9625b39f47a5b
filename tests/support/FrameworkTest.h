#pragma once
// The framework tests' fixture: a fresh engine stand-in, every framework folder's
// global state back at its start values (each folder's ResetForTests) before and
// after the test, a reader of the analytics reports, and recording fakes in place
// of the toast and game-server sinks.
#include <utility>

#include "core/startup/FrameworkTypes.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

// Takes an installed hook out for its scope and puts it back after, to see what a
// lower folder does when the folder above it is not there.
template <class Hook>
class WithoutHook {
public:
    explicit WithoutHook(Hook& hook) : hook_(hook), saved_(std::exchange(hook, Hook{})) {}
    ~WithoutHook() { hook_ = std::move(saved_); }
    WithoutHook(const WithoutHook&) = delete;
    WithoutHook& operator=(const WithoutHook&) = delete;

private:
    Hook& hook_;
    Hook saved_;
};

class FrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameFramework::FrameworkTypes::ResetForTests();
    }
    void TearDown() override {
        GameFramework::FrameworkTypes::ResetForTests();
        EngineTest::TearDown();
    }
    // Starts the SDK layer (the analytics facade's reports then reach the stand-in's
    // call record, which `reports` reads from this moment).
    void StartSdkLayer() {
        TestSupport::StartSdkLayer();
        reports = RecordingReports();
    }
    RecordingReports reports;
    RecordingToasts toasts;
    RecordingServer server;
};

}  // namespace TestSupport
