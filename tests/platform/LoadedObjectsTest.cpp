// The list of loaded objects: every asset kind with its type name and the size of
// its data, subtypes found through their base, copies listed, assets gone once
// their last owner lets go, and scene objects with their components.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClip.h"
#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/LoadedObjects.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/ScriptableObject.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "tests/support/TestSupport.h"

namespace LoadedObjectsTests {

using namespace Engine;

// Creates assets and scene objects and checks that the global list of loaded objects reports them
// with the right type name and byte size, and drops them again. Assets are tied to their shared
// pointers, so the tests control ownership closely: releasing the last pointer must remove the
// entry at once. Scene objects are ended with Destroy instead, followed by an engine step. The
// list is searched by address through a helper that asks for a given base or exact type.
class LevelData : public ScriptableObject {};

template <class T>
bool Listed(const Object* obj) {
    // The list returned here lives only as long as the loop, so it leaves no extra owner behind
    // that could keep an asset alive after the test resets its own pointer.
    for (const auto& o : LoadedObjects::FindAll<T>())
        if (o.get() == obj) return true;
    return false;
}

using LoadedObjectsTest = TestSupport::EngineTest;

TEST_F(LoadedObjectsTest, EachAssetKindIsListedWithItsTypeNameAndTheSizeOfItsData) {
    struct Case {
        const char* typeName;
        // A function rather than a finished object, so the asset comes into being inside its own
        // row and the row holds its only owner.
        std::function<std::shared_ptr<Object>()> make;
        // Bytes of content: a 3 x 5 texture at 4 bytes a pixel is 60, and three keyframes at 8
        // bytes are 24. The ScriptableObject subtype counts as 0.
        int64_t size;
    };
    const std::vector<Case> cases = {
        {"Texture2D", [] { return std::make_shared<Texture2D>(3, 5); }, 3 * 5 * 4},
        {"TextAsset", [] { return std::make_shared<TextAsset>("t", std::vector<uint8_t>(7)); }, 7},
        {"AudioClip",
         [] {
             std::string error;
             // All samples are counted, not frames per channel: 10 floats over 2 channels are 40
             // bytes. Should Create fail, the null check in the loop stops the test.
             return std::static_pointer_cast<Object>(AudioClip::Create("a", 2, 8000, std::vector<float>(10), error));
         },
         10 * 4},
        {"Mesh",
         [] {
             // Three floats per vertex, 4 bytes per index and two floats per UV: 36 + 12 + 24 =
             // 72.
             auto m = std::make_shared<Mesh>();
             m->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
             m->setTriangles({0, 1, 2});
             m->setUV({{0, 0}, {0, 1}, {1, 1}});
             return m;
         },
         3 * 12 + 3 * 4 + 3 * 8},
        {"Material",
         [] {
             // Counts what the material stores: 4 for the float, 16 for the colour and 8 for the
             // texture entry, 28 in all. The texture entry counts even though it is set to null.
             auto m = std::make_shared<Material>();
             m->SetFloat("_A", 1);
             m->setColor(Color{1, 0, 0, 1});
             m->setMainTexture(nullptr);
             return m;
         },
         4 + 16 + 8},
        {"Font", [] { return std::make_shared<Font>("f", std::vector<uint8_t>(9)); }, 9},
        {"Shader", [] { return std::make_shared<Shader>("s", "abcd"); }, 4},
        {"AnimationClip",
         [] { return std::make_shared<AnimationClip>("c", 1.0f, std::vector<AnimationClip::Keyframe>(3)); }, 3 * 8},
        {"LevelData", [] { return std::make_shared<LevelData>(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        std::shared_ptr<Object> obj = c.make();
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(Listed<Object>(obj.get()));
        EXPECT_EQ(LoadedObjects::TypeName(*obj), c.typeName);
        EXPECT_EQ(LoadedObjects::RuntimeMemorySize(*obj), c.size);
        // Taken while the asset is alive, so releasing it must lower the count by exactly one.
        const size_t before = LoadedObjects::AssetCount();
        obj.reset();
        EXPECT_EQ(LoadedObjects::AssetCount(), before - 1) << "gone with its last owner";
    }
}

TEST_F(LoadedObjectsTest, ATypeFindsItsSubtypesAndCopiesAreListedToo) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    auto data = std::make_shared<LevelData>();
    auto mesh = std::make_shared<Mesh>();
    // A copy-constructed asset needs an entry of its own, as its address differs from the
    // source's.
    auto copy = std::make_shared<Mesh>(*mesh);
    EXPECT_TRUE(Listed<Texture>(texture.get()));
    EXPECT_FALSE(Listed<Texture>(mesh.get()));
    EXPECT_TRUE(Listed<ScriptableObject>(data.get()));
    EXPECT_TRUE(Listed<Mesh>(mesh.get()));
    EXPECT_TRUE(Listed<Mesh>(copy.get()));
    // An asset no shared pointer owns is entered but not handed out.
    Texture2D onStack(1, 1);
    EXPECT_FALSE(Listed<Texture2D>(&onStack));
    // Assets come in the order they were made.
    const auto meshes = LoadedObjects::FindAll<Mesh>();
    const auto a = std::find(meshes.begin(), meshes.end(), mesh), b = std::find(meshes.begin(), meshes.end(), copy);
    // Both meshes were found by the checks above, so neither iterator is the end and the
    // comparison really shows their order.
    EXPECT_TRUE(a < b);
}

TEST_F(LoadedObjectsTest, SceneObjectsAndTheirComponentsAreListedWhileTheyLive) {
    GameObject* go = GameObject::Create("Holder");
    go->SetActive(false);
    Transform* transform = go->transform();
    EXPECT_TRUE(Listed<Object>(go)) << "inactive too";
    EXPECT_TRUE(Listed<Component>(transform));
    EXPECT_EQ(LoadedObjects::TypeName(*go), "GameObject");
    EXPECT_EQ(LoadedObjects::RuntimeMemorySize(*go), 0);
    Object::Destroy(go);
    // The object leaves the list as soon as Destroy is called, before the step. The pointer serves
    // only as an address to compare.
    EXPECT_FALSE(Listed<Object>(go));
    EngineLoop::Step();
    const auto left = LoadedObjects::FindAll<GameObject>();
    // After the step the search goes by name, because the old pointer may no longer refer to a
    // live object.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const auto& g) { return g->name() == "Holder"; }), 0);
}

}  // namespace LoadedObjectsTests
