// The UI content as the app ships it: the built-in dialog and overlay templates
// read from the app's data, and the UI root template of the game's content.
#include <filesystem>

#include "core/util/Utils.h"
#include "platform/Template.h"
#include "tests/ui/WindowFixture.h"
#include "ui/window/ConfirmTips.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;
using Engine::LogCapture;

class UIContentTest : public WindowFixture {
protected:
    // Copies the templates into the data directory under the same relative path, so
    // Resources/UI/ConfirmUI.prefab is what LoadTemplate finds as "UI/ConfirmUI". Call it before
    // the first use of a dialog or overlay.
    void ShipBuiltins() {
        for (const char* name : {"ConfirmUI", "LoadingUI"}) {
            const std::string rel = std::string("Resources/UI/") + name + ".prefab";
            TestSupport::WriteFile(dataDir() + "/" + rel, TestSupport::ReadFile(TestSupport::SourceDir() + "/content/" + rel));
        }
    }
    // The UI root as the game's bundle holds it, delivered through the loading seam.
    void DeliverContentRoot() {
        const std::string text = TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/UI/UIRoot.prefab");
        root_ = Engine::ObjectTemplates::Read(text, nullptr, "UI/UIRoot.prefab");
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the load function below.
        ASSERT_NE(root_, nullptr);
        // Replaces the loader for the root path alone. The lambda captures this and reads root_ on
        // later calls, so it may be used only while the fixture lives.
        UITemplateLoader::loadFn = [this](const std::string& path, const std::string& asset, bool active,
                                          UITemplateLoader::Delivered done) {
            loads.push_back(path);
            if (path == "UI/UIRoot") {
                // Each delivery gets its own copy, renamed and activated as requested, so changes
                // made by the module do not reach root_. The callback runs inside the call, with
                // no frame in between.
                GameObject* copy = GameObject::Instantiate(root_.get());
                copy->setName(asset);
                copy->SetActive(active);
                done(copy, nullptr);
                return;
            }
            // Window templates still come from those the test has placed. The callback is moved
            // on, as this branch has no further use for it.
            UITemplateLoader::LoadPlaced(path, asset, active, std::move(done));
        };
        // Tells StartModule that the root is provided for, so this must be set before the module
        // starts.
        rootPlaced = true;
    }
    // Holds the parsed template beyond DeliverContentRoot, because the load function copies from
    // it later.
    std::shared_ptr<GameObject> root_;
};

TEST_F(UIContentTest, TheContentRootCarriesTheNodesAndAHiddenLoadingMark) {
    LogCapture log;
    DeliverContentRoot();
    auto m = StartModule();
    ASSERT_TRUE(m->IsInitialized);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    // The node name is appended so that a failure tells which pass of the loop it came from.
    for (const char* n : kNodeNames) EXPECT_EQ(m->_GetUINode(n)->parent(), m->UIRoot.get()) << n;
    EXPECT_FALSE(ExtensionMethods::IsVisible(m->Loading()));
    // a full-screen node: the canvas rect of 720 x 1280
    EXPECT_FLOAT_EQ(Rect(m->_GetUINode("UIWindow")->gameObject())->rect().width, 720);
}

TEST_F(UIContentTest, TheShippedDialogAndOverlay) {
    ShipBuiltins();
    DeliverContentRoot();
    auto m = StartModule();
    // Capturing starts after the module is up, so the error check below covers the dialog alone.
    LogCapture log;
    int trues = 0;
    ConfirmTips::ShowConfirm("继续吗?", [&] { ++trues; });
    ASSERT_NE(ConfirmTips::DialogObject(), nullptr);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    // ASSERT, because the lines below dereference the confirm button; a missing one ends the test
    // here and does not crash it.
    for (auto slot : {ConfirmTips::True, ConfirmTips::False, ConfirmTips::Reconnect}) ASSERT_NE(ConfirmTips::Button(slot), nullptr);
    EXPECT_EQ(ConfirmTips::Button(ConfirmTips::True)->gameObject()->name(), "btnTrue");
    EXPECT_EQ(ConfirmTips::Button(ConfirmTips::True)->GetComponentInChildren<Engine::Text>(true)->text, "确认");
    EXPECT_EQ(ConfirmTips::ContentText()->text, "继续吗?");
    EXPECT_EQ(ConfirmTips::DialogObject()->transform()->parent(), m->_GetUINode("UIStory"));
    // Invoke runs the handlers at once, so the callback count and the hidden state can be checked
    // without running a frame. The dialog is deactivated, not destroyed: DialogObject() still
    // returns it afterwards.
    ConfirmTips::Button(ConfirmTips::True)->onClick.Invoke();
    EXPECT_EQ(trues, 1);
    EXPECT_FALSE(ConfirmTips::DialogObject()->activeSelf());

    ConfirmTips::ShowLoadingUI();
    ASSERT_NE(ConfirmTips::OverlayObject(), nullptr);
    EXPECT_TRUE(ConfirmTips::OverlayObject()->activeSelf());
    EXPECT_EQ(ConfirmTips::OverlayObject()->name(), "LoadingUI");
}

TEST_F(UIContentTest, BuiltinTemplatesAreReadOnceAndNoneWhenMissing) {
    ShipBuiltins();
    GameObject* first = Engine::Resources::LoadTemplate("UI/ConfirmUI");
    ASSERT_NE(first, nullptr);
    // Equal pointers mean that the loaded template itself is handed out, not a fresh copy for each
    // call.
    EXPECT_EQ(Engine::Resources::LoadTemplate("UI/ConfirmUI"), first);
    // Null is the whole answer for a name without a file and for one with a parent step; the
    // caller has to check for it.
    EXPECT_EQ(Engine::Resources::LoadTemplate("UI/Nothing"), nullptr);
    EXPECT_EQ(Engine::Resources::LoadTemplate("../UI/ConfirmUI"), nullptr);
    std::filesystem::remove(dataDir() + "/Resources/UI/ConfirmUI.prefab");
    EXPECT_EQ(Engine::Resources::LoadTemplate("UI/ConfirmUI"), first);  // kept from the first read
}

}  // namespace
}  // namespace WindowTest
