// Object templates and scenes as data: reading trees with components and fields,
// instancing copies with references re-pointed, and scenes loaded from bundles.
#include <gtest/gtest.h>

#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Controls.h"
#include "platform/SpriteRenderer.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using PlatformTest::Events;

namespace TemplateTypes {
// Checks object trees and scenes that are read from JSON instead of being built in code. Test
// components are registered by type name and described member by member, so that the reader can
// fill them from data. A tree packed in a bundle loads as a template outside the scenes;
// instancing it makes a live copy whose inner references point into that copy. Bad input is
// expected to leave a log line and, where possible, the rest of the tree. The last tests load
// whole scenes from bundles through the scene manager and the frame loop.
enum class Suit { Hearts = 0, Spades = 3 };

// A described component copied field by field (it is not Cloneable).
struct Coin : Behaviour {
    // The defaults differ from the values in the board data (1 against 7, 0.5 against 1.25, "coin"
    // against "gold"), so a field that was not read or not copied shows up in the checks.
    int value = 1;
    float weight = 0.5f;
    bool shiny = false;
    std::string label = "coin";
    Suit suit = Suit::Hearts;
    Vector2 offset;
    Vector3 spin;
    Vector4 extra;
    Color tint = Color::white();
    Rect area;
    // Ref members point at objects inside the tree and are re-pointed when the tree is copied. The
    // shared_ptr member below names an asset, which is found through the bundle.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    std::shared_ptr<TextAsset> note;
    std::vector<int> steps;
    std::vector<Ref<GameObject>> links;

    // Records the label rather than a fixed name: the expected "gold.Awake" also proves that the
    // fields are filled in before Awake runs.
    void Awake() override { PlatformTest::Record(label + ".Awake"); }
    void Start() override { PlatformTest::Record(label + ".Start"); }
};
// These member names are the field names used in the JSON. A member missing from the list would be
// unknown to the reader, and its entry in the data would be skipped with an error.
BOOST_DESCRIBE_STRUCT(Coin, (), (value, weight, shiny, label, suit, offset, spin, extra, tint, area, target, anchor,
                                 note, steps, links))

// A described component that is also Cloneable, pointing at another component.
struct Magnet : Cloneable<Magnet> {
    // Points at a component rather than an object, and across the tree: in the board data it leads
    // from the innermost cell back to the coin on the root.
    Ref<Coin> pulls;
    float strength = 1;
};
BOOST_DESCRIBE_STRUCT(Magnet, (), (pulls, strength))

// A component holding asset references: another template and a sprite.
struct Spawner : Behaviour {
    // Holds a template as an asset, so a copy of the spawner shares it instead of getting a copy
    // of its own.
    std::shared_ptr<GameObject> spawn;
    std::shared_ptr<Sprite> icon;
};
BOOST_DESCRIBE_STRUCT(Spawner, (), (spawn, icon))
}  // namespace TemplateTypes

using TemplateTypes::Coin;
using TemplateTypes::Magnet;
using TemplateTypes::Spawner;
using TemplateTypes::Suit;

namespace {
using TestSupport::BytesOf;

// Covers the forms of reference. "Cells/Cell" is a path to an object, "" is the object that holds
// the component, and "#Engine.Transform" is a component on that same object.
// "Board#GameFramework.Tests.Coin" names an object and a component on it, here from deep inside
// the tree. The suit is given as its number, so 3 reads as Spades.
const char* kBoard = R"({
  "name":"Board","tag":"Player","layer":5,"active":true,
  "transform":{"position":[1,2,3],"scale":[2,2,2]},
  "components":[{"type":"GameFramework.Tests.Coin","fields":{
      "value":7,"weight":1.25,"shiny":true,"label":"gold","suit":3,"offset":[1,2],"spin":[0,90,0],
      "extra":[1,2,3,4],"tint":[1,0,0,0.5],"area":[0,0,10,20],"target":{"ref":"Cells/Cell"},
      "anchor":{"ref":"#Engine.Transform"},"note":{"asset":"assets/notes/hint.txt"},"steps":[1,2,3],
      "links":[{"ref":""},{"ref":"Cells"}]}}],
  "children":[
    {"name":"Cells","active":false,"children":[
       {"name":"Cell","components":[
          {"type":"GameFramework.Tests.Magnet","enabled":false,"fields":{"pulls":{"ref":"Board#GameFramework.Tests.Coin"},"strength":3}}]}]}]
})";

// Gives the tests a clean event list and the three test component types. Registration has to come
// before a bundle's template is read, because components are looked up by type name then.
class TemplateTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        // The string is the name that the data uses in "type". The further template arguments are
        // the base types under which the component is known.
        TypeRegistry::Register<Coin, Component, Behaviour>("GameFramework.Tests.Coin");
        RegisterFields<Coin>();
        TypeRegistry::Register<Magnet, Component, Behaviour>("GameFramework.Tests.Magnet");
        RegisterFields<Magnet>();
        TypeRegistry::Register<Spawner, Component, Behaviour>("GameFramework.Tests.Spawner");
        RegisterFields<Spawner>();
        // Cleared last, so that tests can compare the whole list with what they caused themselves.
        Events().clear();
    }

    // Packs the given tree under a fixed file name, so tests load it as "board" whatever the
    // bundle is called. The text file is there for the coin's note field, which is looked up in
    // the same bundle.
    std::shared_ptr<AssetBundle> Bundle(const std::string& name, const std::string& prefab) {
        BundleWriter w(name);
        w.Add("assets/prefabs/board.prefab", "prefab", BytesOf(prefab));
        w.AddText("assets/notes/hint.txt", "match three");
        return AssetBundle::LoadFromMemory(w.Build());
    }
};
}  // namespace

TEST_F(TemplateTest, TemplateLoadsOutsideEveryScene) {
    auto b = Bundle("prefabs/board.vantor3d", kBoard);
    auto board = b->LoadAsset<GameObject>("board");
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isTemplate());
    EXPECT_EQ(board->scene(), nullptr);
    EXPECT_EQ(board->name(), "Board");
    EXPECT_EQ(GameObject::Find("Board"), nullptr) << "a template is found by no search";
    EXPECT_EQ(GameObject::FindObjectOfType<Coin>(true), nullptr);
    // Two frames give Awake and Start every chance to run, so the empty list afterwards means that
    // they are withheld from templates.
    EngineLoop::RunFrames(2);
    EXPECT_TRUE(Events().empty()) << "a template gets no lifecycle calls";
    EXPECT_EQ(b->LoadAsset<GameObject>("board"), board) << "the bundle keeps the template";
}

TEST_F(TemplateTest, InstanceCopiesNamesFlagsComponentsAndFields) {
    auto b = Bundle("prefabs/board.vantor3d", kBoard);
    auto board = b->LoadAsset<GameObject>("board");
    ASSERT_TRUE(board);
    // Takes a plain pointer; the template stays owned by the shared pointer held above.
    GameObject* copy = GameObject::Instantiate(board.get());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
    // Only the root's name gets the suffix. The child below is still called "Cell", which keeps
    // paths such as "Cells/Cell" valid in the copy.
    EXPECT_EQ(copy->name(), "Board(Clone)");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
    // The path lookup reaches inactive children as well, since Cells is switched off in the data.
    Transform* cells = copy->transform()->Find("Cells");
    ASSERT_TRUE(cells);
    EXPECT_FALSE(cells->gameObject()->activeSelf());
    Transform* cell = copy->transform()->Find("Cells/Cell");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->gameObject()->name(), "Cell");

    Coin* coin = copy->GetComponent<Coin>();
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->value, 7);
    EXPECT_FLOAT_EQ(coin->weight, 1.25f);
    EXPECT_TRUE(coin->shiny);
    EXPECT_EQ(coin->label, "gold");
    EXPECT_EQ(coin->suit, Suit::Spades);
    EXPECT_EQ(coin->offset, Vector2(1, 2));
    EXPECT_EQ(coin->spin, Vector3(0, 90, 0));
    EXPECT_EQ(coin->extra, Vector4(1, 2, 3, 4));
    EXPECT_EQ(coin->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(coin->area, Rect(0, 0, 10, 20));
    EXPECT_EQ(coin->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(coin->note);
    EXPECT_EQ(coin->note->text(), "match three") << "an asset field finds the asset in the same bundle";
    EXPECT_EQ(Events(), (std::vector<std::string>{"gold.Awake"})) << "the copy is awoken; the inactive child is not";

    Magnet* magnet = cell->gameObject()->GetComponent<Magnet>();
    ASSERT_TRUE(magnet);
    EXPECT_FALSE(magnet->enabled());
    EXPECT_FLOAT_EQ(magnet->strength, 3);
    // Start is not part of instancing: it comes with the next frame, so it is checked after a
    // step.
    EngineLoop::Step();
    EXPECT_EQ(Events().back(), "gold.Start");
}

TEST_F(TemplateTest, RenderersCarryTheirSortingAndAreFoundAsRenderers) {
    // The fixture registers only the three test components, so the control types are added here,
    // before the template that names Engine.SpriteRenderer is read.
    RegisterControlTypes();
    const char* kSprites = R"({"name":"Fx","components":[
        {"type":"Engine.SpriteRenderer","fields":{"sortingLayerName":"UIWindow","sortingOrder":4,"color":[1,0,0,1]}}],
      "children":[{"name":"plain","components":[{"type":"Engine.SpriteRenderer"}]}]})";
    auto b = Bundle("prefabs/board.vantor3d", kSprites);
    auto fx = b->LoadAsset<GameObject>("board");
    ASSERT_TRUE(fx);
    GameObject* copy = GameObject::Instantiate(fx.get());
    // Searched by the base type. The object's own renderer comes before its child's, and the
    // indexes below depend on that order.
    const std::vector<Renderer*> renderers = copy->GetComponentsInChildren<Renderer>();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->sortingLayerName, "UIWindow");
    EXPECT_EQ(renderers[0]->sortingOrder, 4);
    // The data gives only the layer's name; the number is worked out from it.
    EXPECT_EQ(renderers[0]->sortingLayerID(), 1);
    EXPECT_EQ(static_cast<SpriteRenderer*>(renderers[0])->color, Color(1, 0, 0, 1));
    EXPECT_EQ(renderers[1]->sortingLayerName, "Default");
    EXPECT_EQ(renderers[1]->sortingOrder, 0);
    // The base type is registered so that it can be searched for, but it has no create function
    // and so cannot be made from data.
    EXPECT_EQ(TypeRegistry::Find("Engine.Renderer")->create, nullptr) << "a renderer is always of some kind";
}

TEST_F(TemplateTest, ReferencesPointIntoTheCopy) {
    auto b = Bundle("prefabs/board.vantor3d", kBoard);
    auto board = b->LoadAsset<GameObject>("board");
    GameObject* first = GameObject::Instantiate(board.get());
    // Two copies are compared, so a reference that led to the template or to the other copy would
    // be noticed. This one also goes through the overload with a position and a rotation.
    GameObject* second = GameObject::Instantiate(board.get(), Vector3(9, 9, 9), Quaternion::identity());
    for (GameObject* copy : {first, second}) {
        Coin* coin = copy->GetComponent<Coin>();
        GameObject* cell = copy->transform()->Find("Cells/Cell")->gameObject();
        EXPECT_EQ(coin->target.get(), cell);
        EXPECT_EQ(coin->anchor.get(), copy->transform());
        ASSERT_EQ(coin->links.size(), 2u);
        // The empty path in the data means the object that holds the component, here the root of
        // the copy itself.
        EXPECT_EQ(coin->links[0].get(), copy);
        EXPECT_EQ(coin->links[1].get(), copy->transform()->Find("Cells")->gameObject());
        EXPECT_EQ(cell->GetComponent<Magnet>()->pulls.get(), coin) << "a Cloneable component's references move too";
    }
    // The template's own references stay within the template.
    Coin* original = board->GetComponent<Coin>();
    EXPECT_EQ(original->target.get(), board->transform()->Find("Cells/Cell")->gameObject());
    // A copy of a copy points into itself as well.
    GameObject* third = GameObject::Instantiate(first);
    EXPECT_EQ(third->GetComponent<Coin>()->target.get(), third->transform()->Find("Cells/Cell")->gameObject());
    EXPECT_EQ(third->name(), "Board(Clone)(Clone)");
}

TEST_F(TemplateTest, BadComponentsAndFieldsAreErrorLinesAndTheRestLoads) {
    // Each case has a label for failure messages, a component list in JSON and a part of the log
    // line it must cause.
    struct Case {
        std::string label, components, line;
    };
    // The range case uses 3000000000 because it is above 2147483647, the largest 32-bit int. The
    // entry for Engine.Transform shows that a transform cannot be listed as a component.
    const std::vector<Case> cases = {
        {"unregistered type", R"([{"type":"GameFramework.Tests.Nothing"}])",
         "'GameFramework.Tests.Nothing' is not a registered component type; the component is left out"},
        {"not a component", R"([{"type":"Engine.Transform"}])", "is not a registered component type"},
        {"no type", R"([{"fields":{}}])", "a component without \"type\" left out"},
        {"unknown field", R"([{"type":"GameFramework.Tests.Coin","fields":{"colour":1,"value":4}}])",
         "unknown field 'colour' of GameFramework.Tests.Coin skipped"},
        {"wrong kind", R"([{"type":"GameFramework.Tests.Coin","fields":{"value":"four"}}])",
         "field 'value' of GameFramework.Tests.Coin: expected a whole number in range"},
        {"beyond the range", R"([{"type":"GameFramework.Tests.Coin","fields":{"value":3000000000}}])",
         "expected a whole number in range"},
        {"fraction for an int", R"([{"type":"GameFramework.Tests.Coin","fields":{"value":1.5}}])",
         "expected a whole number in range"},
        {"short vector", R"([{"type":"GameFramework.Tests.Coin","fields":{"spin":[1,2]}}])",
         "expected a list of 3 numbers"},
        {"reference to nothing", R"([{"type":"GameFramework.Tests.Coin","fields":{"target":{"ref":"Nope"}}}])",
         "no GameObject at \"Nope\""},
        {"missing asset", R"([{"type":"GameFramework.Tests.Coin","fields":{"note":{"asset":"x.txt"}}}])",
         "no TextAsset asset \"x.txt\""},
        {"fields not an object", R"([{"type":"GameFramework.Tests.Coin","fields":[]}])", "must be an object"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // Each case is put into the same tree, with a stray key and a child. The child proves that
        // reading goes on after the bad component, the key that unknown keys are reported as well.
        const std::string prefab = R"({"name":"Root","extra":1,"components":)" + c.components +
                                   R"(,"children":[{"name":"Kid"}]})";
        // The distance of c from the start of the vector is its index, which gives each bundle its
        // own name: bad/0, bad/1 and so on. It works only because c is a reference into the
        // vector.
        auto b = Bundle("bad/" + std::to_string(&c - cases.data()) + ".vantor3d", prefab);
        auto root = b->LoadAsset<GameObject>("board");
        ASSERT_TRUE(root) << c.label << ": the template still loads";
        EXPECT_EQ(root->transform()->childCount(), 1) << c.label;
        EXPECT_TRUE(log.Contains(c.line)) << c.label;
        EXPECT_TRUE(log.Contains("unknown key 'extra' skipped")) << c.label;
        EXPECT_TRUE(log.Contains("at 'Root'")) << c.label << ": the line names the node";
        // Some cases leave the component out, so there may be no coin to check. Where there is
        // one, a short vector such as [1,2] must not have written its first two numbers.
        if (Coin* coin = root->GetComponent<Coin>()) {
            EXPECT_EQ(coin->spin, Vector3()) << c.label << ": a field that fails keeps its default";
            EXPECT_FALSE(coin->target) << c.label;
        }
    }
    // Of the unknown-field case the known field still loads.
    auto b = Bundle("ok.vantor3d", R"({"components":[{"type":"GameFramework.Tests.Coin","fields":{"x":1,"value":4}}]})");
    // The unknown field stands before the known one, so the value 4 shows that skipping a field
    // does not end the reading.
    EXPECT_EQ(b->LoadAsset<GameObject>("board")->GetComponent<Coin>()->value, 4);
    // The name comes from assets/prefabs/board.prefab, without its folder and extension.
    EXPECT_EQ(b->LoadAsset<GameObject>("board")->name(), "board") << "without a name the template takes its file's";
}

TEST_F(TemplateTest, TreesThatAreNoTreesOrTooLargeAreRefused) {
    std::string deep = R"({"name":"n"})";
    // Wraps the node 70 times, which makes 71 levels and so passes the limit of 64.
    for (int i = 0; i < 70; ++i) deep = R"({"children":[)" + deep + "]}";
    std::string wide = R"({"children":[)";
    // Adds 30 empty nodes, with a comma before each but the first. With the root that makes 31
    // nodes, above the limit of 20 set in the last case.
    for (int i = 0; i < 30; ++i) wide += std::string(i ? "," : "") + "{}";
    wide += "]}";
    struct Case {
        std::string label, data, line;
        TemplateLimits limits;
    };
    const std::vector<Case> cases = {
        {"not json", "{", "is unreadable", {}},
        {"a list", "[]", "a node is no JSON object", {}},
        {"child not an object", R"({"children":[3]})", "a node is no JSON object", {}},
        {"too deep", deep, "deeper than 64 levels", {}},
        {"too many nodes", wide, "more than 20 nodes", {64, 20}},
    };
    for (const auto& c : cases) {
        // The limits are global to the reader, so each case sets its own; an empty value stands
        // for the defaults.
        SetTemplateLimits(c.limits);
        LogCapture log;
        EXPECT_FALSE(ObjectTemplates::Read(c.data, {}, "t")) << c.label;
        EXPECT_TRUE(log.Contains(c.line)) << c.label;
    }
    // Puts the defaults back for later tests. The same wide tree then loads, so its refusal above
    // came from the lowered limit and not from its content.
    SetTemplateLimits({});
    EXPECT_TRUE(ObjectTemplates::Read(wide, {}, "t"));
}

TEST_F(TemplateTest, AssetFieldsNameOtherAssetsAndAnAssetNamingItselfIsRefused) {
    BundleWriter w("spawn.vantor3d");
    // The %s is a plain marker that the lambda below replaces by hand; it is not a format string.
    const std::string spawner = R"({"type":"GameFramework.Tests.Spawner","fields":{"spawn":{"asset":"%s"}}})";
    auto withSpawn = [&](const std::string& target) {
        std::string c = spawner;
        // Cuts out the two characters of the marker and puts the asset name there, in a copy, so
        // the pattern can be used again.
        c.replace(c.find("%s"), 2, target);
        return BytesOf(R"({"components":[)" + c + "]}");
    };
    w.Add("assets/self.prefab", "prefab", withSpawn("assets/self.prefab"));
    w.Add("assets/tile.prefab", "prefab", BytesOf(R"({"name":"Tile"})"));
    // Names its target by the short name "tile", while the self-referring one uses the full path;
    // both forms lead to an asset.
    w.Add("assets/maker.prefab", "prefab", withSpawn("tile"));
    Texture2D tex(2, 2);
    tex.Apply();
    w.Add("assets/icon.png", "texture", tex.EncodeToPNG());
    w.Add("assets/badge.prefab", "prefab",
          BytesOf(R"({"components":[{"type":"GameFramework.Tests.Spawner","fields":{"icon":{"asset":"icon"}}}]})"));
    auto b = AssetBundle::LoadFromMemory(w.Build());

    LogCapture log;
    auto self = b->LoadAsset<GameObject>("self");
    ASSERT_TRUE(self) << "the field is left out, the template loads";
    // The self-reference is broken by leaving the field empty. Following it would mean loading the
    // template in order to load it.
    EXPECT_FALSE(self->GetComponent<Spawner>()->spawn);
    EXPECT_TRUE(log.Contains("holds an asset that refers to itself: assets/self.prefab"));

    auto maker = b->LoadAsset<GameObject>("maker");
    ASSERT_TRUE(maker);
    // The pointers are equal because the bundle hands out one object per asset, whether a field or
    // a direct load asks for it.
    EXPECT_EQ(maker->GetComponent<Spawner>()->spawn, b->LoadAsset<GameObject>("tile"));
    // An instance keeps pointing at the template (an asset, not part of the tree).
    GameObject* copy = GameObject::Instantiate(maker.get());
    EXPECT_EQ(copy->GetComponent<Spawner>()->spawn, b->LoadAsset<GameObject>("tile"));
    auto badge = b->LoadAsset<GameObject>("badge");
    EXPECT_EQ(badge->GetComponent<Spawner>()->icon, b->LoadAsset<Sprite>("icon")) << "a sprite field takes a texture's sprite";
}

TEST_F(TemplateTest, TransformKindsPickTheTransformOfANode) {
    struct Marked : Transform {
        // Copies the object as a Marked, so that an instance gets the same transform type as its
        // template.
        std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<Marked>(*this); }
    };
    // The callback builds the transform for nodes with this "kind". It returns null after a failed
    // read, with the reason left in error. Both returns must have the same type for the lambda to
    // compile, hence the cast to the base pointer.
    ObjectTemplates::SetTransformKind("marked", [](const boost::json::object& block, std::string& error) {
        auto t = std::make_shared<Marked>();
        if (!ObjectTemplates::ReadTransformValues(block, *t, error)) return std::shared_ptr<Transform>();
        return std::static_pointer_cast<Transform>(t);
    });
    LogCapture log;
    // The valid kind is on the root, and the two bad transforms are on children, so their errors
    // must not stop the root from loading.
    auto t = ObjectTemplates::Read(R"({"transform":{"kind":"marked","position":[4,5,6]},"children":[
        {"name":"odd","transform":{"kind":"round"}},{"name":"bad","transform":{"position":[1]}}]})", {}, "t");
    ASSERT_TRUE(t);
    EXPECT_TRUE(dynamic_cast<Marked*>(t->transform()));
    EXPECT_EQ(t->transform()->localPosition(), Vector3(4, 5, 6));
    EXPECT_TRUE(log.Contains("unknown transform kind 'round'"));
    EXPECT_TRUE(log.Contains("transform: position: expected a list of 3 numbers"));
    GameObject* copy = GameObject::Instantiate(t.get());
    EXPECT_TRUE(dynamic_cast<Marked*>(copy->transform())) << "the copy keeps the transform kind";
}

// ----- scenes from bundles -----

namespace {
// A scene is a list of root objects, where a template is a single object. The reference "Goal" is
// resolved from the object that holds the component, so it finds Level's own child.
const char* kLevelScene = R"([
  {"name":"Camera"},
  {"name":"Level","components":[{"type":"GameFramework.Tests.Coin","fields":{"label":"level","target":{"ref":"Goal"}}}],
   "children":[{"name":"Goal"}]}
])";
}

TEST_F(TemplateTest, SceneFromABundleLoadsSingleOrAdditive) {
    // This scene is built in code, so the test also covers scenes of both kinds side by side.
    SceneManager::RegisterScene("Load", [](Scene&) { GameObject::Create("Loader"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Load"));
    EXPECT_FALSE(SceneManager::HasScene("Level1"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Level1")) << "no bundle holds it yet";
    EXPECT_TRUE(log.Contains("Scene 'Level1' couldn't be loaded"));

    BundleWriter w("scenes/level1.vantor3d");
    // The scene is known by its file name without folder and extension, here "Level1".
    w.Add("assets/scenes/Level1.scene", "scene", BytesOf(kLevelScene));
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    // Loading the bundle is enough to make the scene known; no builder is registered for it.
    EXPECT_TRUE(SceneManager::HasScene("Level1"));

    struct Case {
        LoadSceneMode mode;
        std::vector<std::string> roots;  // of every scene, by name
        std::string active;
    };
    // The order matters: the additive load runs first and keeps Loader and the active scene, then
    // the single load replaces both Load and the Level1 from the first round.
    const std::vector<Case> cases = {
        {LoadSceneMode::Additive, {"Loader", "Camera", "Level"}, "Load"},
        {LoadSceneMode::Single, {"Camera", "Level"}, "Level1"},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the count of one "level.Awake" belongs to this load alone.
        Events().clear();
        std::vector<std::string> loaded;
        const int id = SceneManager::AddSceneLoaded([&](Scene* s, LoadSceneMode m) {
            loaded.push_back(s->name() + (m == LoadSceneMode::Single ? ":single" : ":additive"));
        });
        auto op = SceneManager::LoadSceneAsync("Level1", c.mode);
        ASSERT_TRUE(op);
        EXPECT_LT(op->progress(), 1.0f);
        EngineLoop::Step();
        EXPECT_TRUE(op->isDone());
        SceneManager::RemoveSceneLoaded(id);
        std::vector<std::string> roots;
        // Collects the objects without a parent, across the scenes. The comparison includes their
        // order, with the objects of the older scene first.
        for (GameObject* go : AllGameObjects())
            if (!go->transform()->parent()) roots.push_back(go->name());
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.active);
        EXPECT_EQ(loaded, (std::vector<std::string>{c.mode == LoadSceneMode::Single ? "Level1:single" : "Level1:additive"}));
        GameObject* level = GameObject::Find("Level");
        ASSERT_TRUE(level);
        // Looks up the goal by its path from the root object, and so checks that the reference
        // leads to this load's own child.
        EXPECT_EQ(level->GetComponent<Coin>()->target.get(), GameObject::Find("Level/Goal"));
        EXPECT_EQ(level->scene()->name(), "Level1");
        EXPECT_EQ(PlatformTest::CountEvent("level.Awake"), 1u);
        EXPECT_EQ(Events().back(), "level.Awake") << "the new objects are made at the end of the frame";
    }
}

TEST_F(TemplateTest, SceneLoadWaitsForActivationAtNinetyPercent) {
    BundleWriter w("scenes/level1.vantor3d");
    // The file name is in lower case while the load below asks for "Level1": the lookup ignores
    // case, and the active scene ends up with the name as it was asked for.
    w.Add("assets/scenes/level1.scene", "scene", BytesOf(kLevelScene));
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    auto op = SceneManager::LoadSceneAsync("Level1");
    ASSERT_TRUE(op);
    // Has to be set before the first step, or the scene would be activated at the end of that
    // frame.
    op->allowSceneActivation = false;
    // Several frames, to show that the held load neither finishes by itself nor moves past 0.9.
    for (int i = 0; i < 3; ++i) {
        EngineLoop::Step();
        EXPECT_FALSE(op->isDone());
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_EQ(GameObject::Find("Level"), nullptr);
    }
    op->allowSceneActivation = true;
    EngineLoop::Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(GameObject::Find("Level"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level1");
}

TEST_F(TemplateTest, SceneUnreadableOrUnloadedIsNoScene) {
    BundleWriter w("scenes/broken.vantor3d");
    w.Add("assets/scenes/broken.scene", "scene", BytesOf(R"({"name":"not a list"})"));
    // An empty list is a valid scene without objects, whereas the single object above is refused.
    w.Add("assets/scenes/fine.scene", "scene", BytesOf("[]"));
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    LogCapture log;
    // The capture starts after the bundle was loaded, so the error found below comes from this
    // question: asking for a scene reads its data, and a scene that cannot be read counts as
    // absent.
    EXPECT_FALSE(SceneManager::HasScene("broken"));
    EXPECT_TRUE(log.Contains("is no list of root objects"));
    EXPECT_TRUE(SceneManager::HasScene("fine"));
    // A scene from a bundle is known only while the bundle is loaded; after the unload, "fine" is
    // gone as well.
    bundle->Unload(true);
    EXPECT_FALSE(SceneManager::HasScene("fine"));
}
