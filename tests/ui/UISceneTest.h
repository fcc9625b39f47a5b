#pragma once
// The UI tests' fixture: the framework fixture with a small UI scene (see
// tests/support/UIScene.h) on the touch path (Android).
#include <memory>

#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"

namespace TestSupport {

class UISceneTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        ui = std::make_unique<UIScene>();
    }
    void TearDown() override {
        ui.reset();
        FrameworkTest::TearDown();
    }
    std::unique_ptr<UIScene> ui;
};

// The same scene beside another fixture (queued or task loading): made by the
// deriving test's SetUp with MakeScene(), dropped before the fixture's TearDown.
template <class Fixture>
class WithUIScene : public Fixture {
protected:
    void MakeScene() { ui = std::make_unique<UIScene>(); }
    void TearDown() override {
        ui.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<UIScene> ui;
};

}  // namespace TestSupport
