#pragma once
// The framework tests' fixture: a fresh engine stand-in, every framework folder's
// global state back at its start values (each folder's ResetForTests) before and
// after the test, and recording fakes in place of the report, toast and
// game-server sinks.
#include "core/startup/FrameworkTypes.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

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
    RecordingReports reports;
    RecordingToasts toasts;
    RecordingServer server;
};

}  // namespace TestSupport
