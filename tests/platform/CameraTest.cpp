// Camera rays: where the rays through screen points go for orthographic and
// perspective cameras, turned or not, that world points seen on the screen lie on
// the ray through their screen point, and which camera is the main one.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace CameraTests {
class CameraRayTest : public TestSupport::EngineTest {
protected:
    Resolution saved_;
    void SetUp() override {
        EngineTest::SetUp();
        // The resolution is a static that other tests read too, so it is put aside here and put
        // back in TearDown. Without that, tests run later would compute with 1080 x 2340.
        saved_ = Screen::resolution;
        Screen::resolution.width = 1080;
        Screen::resolution.height = 2340;
    }
    void TearDown() override {
        Screen::resolution = saved_;
        EngineTest::TearDown();
    }
    // Both the orthographic size and the field of view are set whatever the mode, so a caller
    // picks the projection with one flag. The object gets a name but no tag, which the test of the
    // main camera relies on.
    static Camera* MakeCamera(bool ortho, const Vector3& at, const Vector3& euler = {}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->setPosition(at);
        go->transform()->setRotation(Quaternion::Euler(euler));
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 11.7f;
        c->fieldOfView = 60;
        return c;
    }
};

// Where the ray meets the plane z = planeZ.
Vector3 OnPlane(const Ray& r, float planeZ) { return r.GetPoint((planeZ - r.origin.z) / r.direction.z); }

TEST_F(CameraRayTest, OrthographicRaysOfThePhoneScreenMeetThePlaneWhereThePixelsLie) {
    // Size 11.7 on 1080 x 2340: 23.4 units high, 10.8 wide, 100 pixels per unit.
    Camera* cam = MakeCamera(true, {0, 0, -10});
    // Screen y grows upwards, so {0, 0} is the lower left corner. Pixel 594 lies 54 to the right
    // of the centre 540, which at 100 pixels per unit is 0.54; pixel 1270 lies 100 above the
    // centre 1170, which is 1.
    const struct {
        Vector2 screen;
        Vector3 world;  // on z = 0
    } cases[] = {
        {{540, 1170}, {0, 0, 0}},        {{0, 0}, {-5.4f, -11.7f, 0}},    {{1080, 2340}, {5.4f, 11.7f, 0}},
        {{0, 2340}, {-5.4f, 11.7f, 0}},  {{1080, 0}, {5.4f, -11.7f, 0}},  {{594, 1170}, {0.54f, 0, 0}},
        {{540, 1270}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Ray r = cam->ScreenPointToRay({c.screen.x, c.screen.y, 0});
        EXPECT_TRUE(r.direction.ApproxEquals({0, 0, 1})) << c.screen.x << "," << c.screen.y;
        // The ray starts on the near clip plane, not at the camera's own position.
        EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane, 1e-5);
        // OnPlane divides by the z of the direction, so it needs a ray that is not parallel to the
        // plane; the direction was checked to be {0, 0, 1} just above.
        const Vector3 p = OnPlane(r, 0);
        EXPECT_NEAR(p.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(p.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(CameraRayTest, PointsOnARayProjectBackToItsScreenPoint) {
    const struct {
        const char* what;
        bool ortho;
        Vector3 at, euler;
    } cameras[] = {
        {"orthographic", true, {0, 0, -10}, {}},
        {"orthographic, moved and turned", true, {3, -2, -8}, {10, -25, 30}},
        {"perspective", false, {0, 0, -10}, {}},
        {"perspective, moved and turned", false, {1, 4, -6}, {-15, 40, 5}},
    };
    const Vector2 screens[] = {{540, 1170}, {0, 0}, {1080, 2340}, {123, 2001}, {999, 17}};
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.ortho, c.at, c.euler);
        // Perspective rays spread out from this direction, so below they only have to have a
        // positive dot product with it, not to equal it.
        const Vector3 forward = cam->transform()->rotation().Rotate({0, 0, 1});
        for (const Vector2& s : screens) {
            const Ray r = cam->ScreenPointToRay({s.x, s.y, 0});
            EXPECT_NEAR(r.direction.magnitude(), 1, 1e-5);
            EXPECT_GT(Vector3::Dot(r.direction, forward), 0) << "the ray looks ahead";
            // Distance 0 tests the origin itself, which has to project to the same pixel as the
            // points further out.
            for (float d : {0.0f, 2.5f, 40.0f}) {
                const Vector3 screen = cam->WorldToScreenPoint(r.GetPoint(d));
                EXPECT_NEAR(screen.x, s.x, 0.05f) << s.x << "," << s.y << " at " << d;
                EXPECT_NEAR(screen.y, s.y, 0.05f) << s.x << "," << s.y << " at " << d;
            }
            // And the other way: the world point of a screen point at a depth lies on the ray.
            const Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, 7});
            const Vector3 along = w - r.origin;
            // The direction has length 1, so the length of this cross product is the distance of w
            // from the ray's line. The tolerance grows with the distance from the origin because
            // float errors do.
            EXPECT_LT(Vector3::Cross(along, r.direction).magnitude(), 1e-3f * (1 + along.magnitude()));
            const Vector3 back = cam->WorldToScreenPoint(w);
            // The z of a screen point is its depth: the 7 passed in has to come out again, also
            // when the camera is turned.
            EXPECT_NEAR(back.z, 7, 1e-4);
        }
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraRayTest, TheMainCameraIsTheFirstEnabledOneOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera(true, {});
    EXPECT_EQ(Camera::main(), nullptr) << "a name alone does not make it the main camera";
    // Two tagged cameras are enabled from here on, and the one made earlier wins.
    Camera* first = MakeCamera(true, {});
    first->gameObject()->setTag(Camera::kMainCameraTag);
    Camera* second = MakeCamera(false, {});
    second->gameObject()->setTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    // A camera drops out in two ways, by disabling the component or by deactivating its object.
    // After both, the untagged camera is still enabled and is still not chosen.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

}  // namespace CameraTests
