// Injected input: touches, pointer, buttons and keys applied at the next frame.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

class InputTest : public PlatformFixture {};

TEST_F(InputTest, InjectedInputAppliesToTheNextFrame) {
    Input::InjectTouch(Touch{3, Vector2(10, 20), Vector2(), TouchPhase::Began});
    Input::InjectMousePosition(Vector2(5, 6));
    Input::InjectMouseButton(0, true);
    Input::InjectKey("space", true);
    EXPECT_EQ(Input::touchCount(), 0);
    EngineLoop::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EngineLoop::Step();
    EXPECT_EQ(Input::touchCount(), 0);  // touches last one frame
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));  // still held
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Input::InjectMouseButton(0, false);
    Input::InjectKey("space", false);
    EngineLoop::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));  // the pointer stays
}

}  // namespace
