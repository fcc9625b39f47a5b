// Outlet maps (stand-alone and in windows), model node maps and model clicks.
#include "core/util/Utils.h"
#include "platform/Input.h"
#include "tests/ui/WindowFixture.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;
using Engine::LogCapture;

// Checks how names set in a component on an object turn into lookups, for the outlet map, for
// items and for model nodes, and when a model click fires. Panel builds the small tree that the
// outlet tests share: one child, listed once as an object and once through its image component.
// The tests then build a map or an item over it, or a copy of it, and compare both the result and
// the log, because a null result may be silent or reported. The click test replaces the global
// query for UI under the pointer and feeds touches through the engine's input.
class OutletTest : public WindowFixture {
protected:
    // "Panel" with outlets "a" (a child object) and "img" (a component of it).
    GameObject* Panel(bool withOutlet = true) {
        GameObject* panel = Node("Panel", nullptr);
        GameObject* a = Node("a", panel);
        auto* img = a->AddComponent<Engine::Image>();
        // Without the flag the child and its image still exist; only the component that lists them
        // is missing.
        if (withOutlet) panel->AddComponent<UIOutlet>()->OutletInfos = {{"a", "GameObject", a}, {"img", "Image", img}};
        return panel;
    }
};

TEST_F(OutletTest, OutletObjectsLookups) {
    GameObject* panel = Panel();
    OutletObjects outlets(panel);
    LogCapture log;
    EXPECT_EQ(outlets.OwnerName, "Panel");
    EXPECT_EQ(outlets.GetGameObject("a"), panel->transform()->Find("a")->gameObject());
    EXPECT_NE(outlets.GetComponen<Engine::Image>("a"), nullptr);
    EXPECT_EQ(outlets.GetGameObject("img"), nullptr);  // a component entry: present, no object
    // The lookup goes through the object of an entry: "a" yields its image although it is listed
    // as an object, while "img" yields null although it names an image.
    EXPECT_EQ(outlets.GetComponen<Engine::Image>("img"), nullptr);
    // Neither null above was reported, because the name is listed; only an unlisted name writes a
    // line.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(outlets.GetGameObject("nope"), nullptr);
    EXPECT_TRUE(log.Contains("在[Panel]未找到GameObject对象,请在UIOutlet中设置:nope"));
    // Empties the map and the owner name alike, so "a", found a moment ago, is now reported
    // missing under an empty owner.
    outlets.Dispose();
    log.Clear();
    EXPECT_EQ(outlets.GetGameObject("a"), nullptr);
    EXPECT_TRUE(log.Contains("在[]未找到GameObject对象,请在UIOutlet中设置:a"));
}

TEST_F(OutletTest, MapsFromNothingOrWithoutAnOutletComponent) {
    struct Case {
        const char* what;
        std::function<GameObject*()> make;
        const char* warning;
        std::string owner;
    };
    const Case cases[] = {
        {"null object", [] { return nullptr; }, nullptr, ""},
        {"no outlet component", [this] { return Panel(false); }, "[Panel]对象未挂载Outlet组件", "Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Built after the capture begins, so that a warning from the constructor is caught.
        OutletObjects outlets(c.make());
        EXPECT_TRUE(outlets.Objects.empty());
        EXPECT_EQ(outlets.OwnerName, c.owner);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        // A lookup in an empty map stays valid: it gives null and one line that carries the owner,
        // "在[]" for the null object and "在[Panel]" for the other.
        EXPECT_EQ(outlets.GetComponen<Engine::Image>("a"), nullptr);
        EXPECT_TRUE(log.Contains("在[" + c.owner + "]未找到GameObject对象,请在UIOutlet中设置:a"));
    }
}

TEST_F(OutletTest, ARepeatedNameKeepsTheFirstEntry) {
    GameObject* panel = Panel();
    GameObject* b = Node("b", panel);
    panel->GetComponent<UIOutlet>()->OutletInfos.push_back({"a", "GameObject", b});
    LogCapture log;
    OutletObjects outlets(panel);
    EXPECT_EQ(outlets.GetGameObject("a")->name(), "a");
    EXPECT_TRUE(log.Contains("[Panel]的Outlet名称重复:a"));
    // Three entries were listed, "a", "img" and "a" again, and two distinct names remain.
    EXPECT_EQ(outlets.Objects.size(), 2u);
}

TEST_F(OutletTest, AnInstantiatedTemplatesOutletsNameItsOwnObjects) {
    GameObject* panel = Panel();
    // The copy's entries have to point into the copy. If they still named the template's objects,
    // work on one instance would change the template.
    GameObject* copy = GameObject::Instantiate(panel);
    OutletObjects outlets(copy);
    EXPECT_EQ(outlets.GetGameObject("a"), copy->transform()->Find("a")->gameObject());
    // Index 1 is the "img" entry, so references to components are redirected as well as those to
    // objects.
    EXPECT_EQ(copy->GetComponent<UIOutlet>()->OutletInfos[1].Object.get(),
              copy->transform()->Find("a")->GetComponent<Engine::Image>());
}

TEST_F(OutletTest, HideAllSkipsEntriesWithoutObject) {
    GameObject* panel = Panel();
    BaseItem item;
    item.InstantiateNoNewItem(panel);
    // Hiding must pass over "img", which has no object, and still reach "a".
    item.HideAllObject();
    EXPECT_FALSE(ExtensionMethods::IsVisible(item.Get("a")));
    EXPECT_EQ(item.Get("img"), nullptr);
}

TEST_F(OutletTest, ModelNodes) {
    GameObject* model = Node("Model", nullptr);
    GameObject* head = Node("head", model);
    GameObject* other = Node("other", model);
    head->AddComponent<Engine::Image>();
    auto* outlet = model->AddComponent<ModelOutlet>();
    // The same name is listed twice with different nodes; "other" can therefore not be reached
    // through the map.
    outlet->OutletInfos = {{"head", head->transform()}, {"head", other->transform()}};
    LogCapture log;
    EXPECT_EQ(outlet->GetNode("head"), head->transform());  // the first of a repeated name
    // Checked after the first lookup, and the log is then cleared so that the silence of an
    // unlisted name can be shown.
    EXPECT_TRUE(log.Contains("ModelOutlet节点名称重复:head"));
    log.Clear();
    EXPECT_NE(outlet->GetComponent<Engine::Image>("head"), nullptr);
    EXPECT_EQ(outlet->GetNode("tail"), nullptr);
    EXPECT_EQ(outlet->GetComponent<Engine::Image>("tail"), nullptr);
    EXPECT_TRUE(log.Lines().empty());  // an unlisted name is silent
    GameObject* copy = GameObject::Instantiate(model);
    EXPECT_EQ(copy->GetComponent<ModelOutlet>()->GetNode("head"), copy->transform()->Find("head"));
}

TEST_F(OutletTest, ModelClickFiresUnlessTheTouchIsOverUIAndChecked) {
    struct Case {
        const char* what;
        bool touch, overUI, needCheck, fires;
    };
    // A click is held back only if there is a touch, it lies over UI and the check is on. The
    // first row has the query answer true but no touch, so the answer does not count and the click
    // fires.
    const Case cases[] = {
        {"mouse, no touches", false, true, true, true},
        {"touch over UI, checked", true, true, true, false},
        {"touch over UI, check off", true, true, false, true},
        {"touch off UI", true, false, true, true},
    };
    TestSupport::WithoutHook restore(Utils::PointerOverUIQuery);
    GameObject* model = Node("Model", nullptr);
    auto* click = model->AddComponent<ModelClick>();
    int fired = 0;
    click->vantorEvent.AddListener([&] { ++fired; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool overUI = c.overUI;
        // The lambda refers to a local of this turn of the loop, so it must be replaced before
        // anything asks again in a later turn.
        Utils::PointerOverUIQuery = [&overUI](float, float) { return overUI; };
        if (c.touch) Engine::Input::InjectTouch({0, {10, 10}, {}, Engine::TouchPhase::Began});
        // The injected touch is taken up by a frame, which is why the step comes before the click.
        EngineLoop::Step();
        click->needCheck = c.needCheck;
        fired = 0;
        click->MouseDown();
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // Drops the touch, which would otherwise still be there for the next row.
        Engine::Input::ResetForTests();
    }
}

}  // namespace
}  // namespace WindowTest
