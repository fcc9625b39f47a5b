#include <gtest/gtest.h>

#include <set>

#include "core/util/Utils.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/support/TestSupport.h"

using namespace GameFramework;
using Engine::GameObject;
using Engine::Vector3;

namespace {
class Marker : public Engine::Cloneable<Marker> {
public:
    int value = 0;
};
class RecordsDestroy : public Engine::Behaviour {
public:
    static inline std::vector<std::string>* order = nullptr;
    void OnDestroy() override {
        if (order) order->push_back(gameObject()->name());
    }
};
class UtilsTest : public TestSupport::EngineTest {};
}  // namespace

TEST_F(UtilsTest, SetParentKeepsLocalValuesAndResetTakesTheLayer) {
    GameObject* parent = GameObject::Create("parent");
    parent->setLayer(5);
    parent->transform()->setLocalPosition({10, 0, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    for (bool reset : {false, true}) {
        GameObject* child = GameObject::Create("child");
        child->setLayer(3);
        child->transform()->setLocalPosition({1, 2, 3});
        child->transform()->setLocalScale({4, 4, 4});
        Utils::SetParent(parent, child, reset);
        EXPECT_EQ(child->transform()->parent(), parent->transform());
        if (reset) {
            EXPECT_TRUE(child->transform()->localPosition().ExactlyEquals(Vector3::zero()));
            EXPECT_TRUE(child->transform()->localScale().ExactlyEquals(Vector3::one()));
            EXPECT_EQ(child->layer(), 5);
        } else {
            EXPECT_TRUE(child->transform()->localPosition().ExactlyEquals({1, 2, 3}));
            EXPECT_TRUE(child->transform()->localScale().ExactlyEquals({4, 4, 4}));
            EXPECT_EQ(child->layer(), 3);
        }
    }
    GameObject* loose = GameObject::Create("loose");
    Utils::SetParent(nullptr, loose, true);
    Utils::SetParent(parent, nullptr, true);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
}

TEST_F(UtilsTest, NewGameObjectAndAddChildByGui) {
    GameObject* root = Utils::NewGameObject(nullptr, "");
    EXPECT_EQ(root->name(), GameObject::kDefaultName);
    EXPECT_EQ(root->transform()->parent(), nullptr);

    GameObject* parent = GameObject::Create("p");
    GameObject* named = Utils::NewGameObject(parent, "Node");
    EXPECT_EQ(named->name(), "Node");
    EXPECT_EQ(named->transform()->parent(), parent->transform());

    GameObject* prefab = GameObject::Create("Prefab");
    prefab->AddComponent<Marker>()->value = 7;
    GameObject* loose = Utils::AddChildByGUI(nullptr, prefab);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    GameObject* placed = Utils::AddChildByGUI(parent, prefab);
    EXPECT_EQ(placed->transform()->parent(), parent->transform());
    EXPECT_EQ(placed->GetComponent<Marker>()->value, 7);
}

TEST_F(UtilsTest, ClearChildDestroysFromTheLastChild) {
    std::vector<std::string> order;
    RecordsDestroy::order = &order;
    GameObject* parent = GameObject::Create("p");
    for (const char* n : {"c0", "c1", "c2"}) Utils::NewGameObject(parent, n)->AddComponent<RecordsDestroy>();
    Utils::ClearChild(parent->transform());
    Utils::ClearChild(nullptr);
    Engine::EngineLoop::Step();
    EXPECT_EQ(order, (std::vector<std::string>{"c2", "c1", "c0"}));
    EXPECT_EQ(parent->transform()->childCount(), 0);
    RecordsDestroy::order = nullptr;
}

TEST_F(UtilsTest, ChildPeerAndFindInParents) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = Utils::NewGameObject(a, "b");
    GameObject* c = Utils::NewGameObject(b, "c");
    GameObject* d = Utils::NewGameObject(a, "d");
    EXPECT_EQ(Utils::Child(a->transform(), "b/c"), c);
    EXPECT_EQ(Utils::Child(a->transform(), "x"), nullptr);
    EXPECT_EQ(Utils::Peer(b->transform(), "d"), d);
    EXPECT_EQ(Utils::Peer(b, "b"), b);

    Marker* top = a->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindInParents<Marker>(c), top);
    Marker* own = c->AddComponent<Marker>();
    EXPECT_EQ(Utils::FindInParents<Marker>(c), own);
    EXPECT_EQ(Utils::FindInParents<Marker>(nullptr), nullptr);
}

TEST_F(UtilsTest, Conversions) {
    EXPECT_EQ(Utils::Int(nullptr), 0);
    EXPECT_EQ(Utils::Int(2.5), 2);  // ties to even
    EXPECT_EQ(Utils::Int(3.5), 4);
    EXPECT_EQ(Utils::Int(-2.5f), -2);
    EXPECT_EQ(Utils::Int(2.6), 3);
    EXPECT_EQ(Utils::Int(std::string(" -42 ")), -42);
    EXPECT_EQ(Utils::Int(true), 1);
    EXPECT_EQ(Utils::Long(std::string("9000000000")), 9000000000LL);
    EXPECT_THROW(Utils::Int(std::string("3.5")), std::invalid_argument);
    EXPECT_THROW(Utils::Int(std::string("")), std::invalid_argument);
    EXPECT_THROW(Utils::Int(std::string("9000000000")), std::overflow_error);
    EXPECT_THROW(Utils::Int(3e10), std::overflow_error);
    EXPECT_THROW(Utils::Int(9000000000LL), std::overflow_error);
    EXPECT_FLOAT_EQ(Utils::Float(1.005), 1.0f);  // 1.00499999... in single precision
    EXPECT_FLOAT_EQ(Utils::Float(2.345f), 2.35f);
    EXPECT_FLOAT_EQ(Utils::Float(std::string("3.14159")), 3.14f);
    EXPECT_FLOAT_EQ(Utils::Float(0.125), 0.12f);  // ties to even
    EXPECT_FLOAT_EQ(Utils::Float(nullptr), 0.0f);
}

TEST_F(UtilsTest, RandomRangesAndIds) {
    for (int i = 0; i < 200; ++i) {
        const int v = Utils::Random(1, 4);
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 4);
        const float f = Utils::Random(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 0.75f);
    }
    // Null or empty lists return the first draw.
    Engine::Random::InitState(7);
    const int first = Utils::Random(1, 10000);
    Engine::Random::InitState(7);
    EXPECT_EQ(Utils::RandomId(1, 10000, nullptr), first);
    Engine::Random::InitState(7);
    std::vector<int> none;
    EXPECT_EQ(Utils::RandomId(1, 10000, &none), first);
    // An excluded first draw is drawn again.
    Engine::Random::InitState(7);
    std::vector<int> taken{first};
    const int id = Utils::RandomId(1, 10000, &taken);
    EXPECT_NE(id, first);
    EXPECT_GE(id, 1);
    EXPECT_LT(id, 10000);
    // Only one free value.
    std::vector<int> most{1, 2, 4};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utils::RandomId(1, 5, &most), 3);
    // Everything excluded: an error and -1 instead of drawing for ever.
    Engine::LogCapture log;
    std::vector<int> all{1, 2, 3, 4};
    EXPECT_EQ(Utils::RandomId(1, 5, &all), -1);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
}

TEST_F(UtilsTest, Uid) {
    EXPECT_EQ(Utils::Uid("a_b_c"), "c");
    EXPECT_EQ(Utils::Uid("abc"), "abc");
    EXPECT_EQ(Utils::Uid("abc_"), "");
}

TEST_F(UtilsTest, VisibilityByScale) {
    GameObject* go = GameObject::Create("v");
    go->SetActive(false);
    ExtensionMethods::SetVisible(go, false);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(go->transform()->localScale().ExactlyEquals(Vector3::zero()));
    EXPECT_FALSE(ExtensionMethods::IsVisible(go));
    go->transform()->setLocalScale({0, 0, 0.000001f});
    EXPECT_FALSE(ExtensionMethods::IsVisible(go));
    go->transform()->setLocalScale({0, 0, 0.0001f});
    EXPECT_TRUE(ExtensionMethods::IsVisible(go));
    ExtensionMethods::SetVisible(go, true);
    EXPECT_TRUE(go->transform()->localScale().ExactlyEquals(Vector3::one()));
}

TEST_F(UtilsTest, ResetTransformationZeroesTheWorldPosition) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->setLocalPosition({5, 5, 5});
    GameObject* child = Utils::NewGameObject(parent, "c");
    child->transform()->setLocalPosition({1, 1, 1});
    child->transform()->setLocalScale({3, 3, 3});
    ExtensionMethods::ResetTransformation(child->transform());
    EXPECT_TRUE(child->transform()->position().ApproxEquals(Vector3::zero()));
    EXPECT_TRUE(child->transform()->localPosition().ApproxEquals({-5, -5, -5}));
    EXPECT_TRUE(child->transform()->localScale().ExactlyEquals(Vector3::one()));
}

TEST_F(UtilsTest, NullSafeDestroyAndClones) {
    GlobalVantorEngineAPI::Destroy(nullptr);
    GlobalVantorEngineAPI::Destroy(nullptr, 1.0f);
    UIFormHelper::ReleaseUIForm(nullptr, nullptr);

    GameObject* prefab = GameObject::Create("Form");
    Marker* m = prefab->AddComponent<Marker>();
    m->value = 3;
    Marker* copy = GlobalVantorEngineAPI::Instantiate(m);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m);
    EXPECT_EQ(copy->value, 3);
    GameObject* placed = GlobalVantorEngineAPI::Instantiate(prefab, Vector3{1, 2, 3}, Engine::Quaternion::identity());
    EXPECT_TRUE(placed->transform()->position().ApproxEquals({1, 2, 3}));

    auto* form = UIFormHelper::InstantiateUIForm(prefab);
    ASSERT_NE(form, nullptr);
    UIFormHelper::ReleaseUIForm(prefab, form);
    EXPECT_TRUE(form->destroyed());

    GlobalVantorEngineAPI::Destroy(placed, 0.5f);
    Engine::EngineLoop::RunFrames(10);  // 1/6 s
    EXPECT_FALSE(placed->destroyed());
    Engine::EngineLoop::RunFrames(30);
    EXPECT_EQ(GameObject::Find("Form(Clone)"), copy->gameObject());
}

TEST_F(UtilsTest, CreateHelperNamesTheObjectAfterTheType) {
    Engine::TypeRegistry::Register<Marker, Engine::Component>("GameFramework.Tests.Marker");
    Marker* m = Helper::CreateHelper<Marker>();
    EXPECT_EQ(m->gameObject()->name(), "Marker");
}

TEST_F(UtilsTest, ClickOnUiNeedsATouch) {
    Engine::Input::InjectMousePosition({10, 10});
    Engine::Input::InjectMouseButton(0, true);
    Engine::EngineLoop::Step();
    EXPECT_FALSE(Utils::IsClickOnUI());
    Engine::Input::InjectTouch(Engine::Touch{0, {5, 5}, {0, 0}, Engine::TouchPhase::Began});
    Engine::EngineLoop::Step();
    // No UI event system in the headless engine: a touch counts as over UI.
    EXPECT_TRUE(Utils::IsClickOnUI());
}

TEST_F(UtilsTest, LogForMatFillsThePlaceholders) {
    Engine::LogCapture log;
    Utils::LogForMat("pool {0} has {1} items", {"bullets", "12"});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Lines()[0].ends_with("[GFDefault:] </color>pool bullets has 12 items")) << log.Lines()[0];
}
