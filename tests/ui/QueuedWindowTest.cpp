// Windows through the queued loading module: the UI root and a window template
// from their bundles of a packed game.
#include "core/events/GlobalEventType.h"
#include "platform/Camera.h"
#include "platform/UI.h"
#include "tests/resources/queued/QueuedFixture.h"
#include "ui/window/UIModule.h"
#include "ui/window/UITemplateLoader.h"

namespace {

using namespace GameFramework;
using Engine::GameObject;

// Empty on purpose: the window takes its contents from the prefab packed in the test, and its
// outlet "title" is looked up through the base class.
class QueuedUI : public BaseUI {};

class QueuedWindowTest : public QueuedFixture {};

TEST_F(QueuedWindowTest, RootAndWindowComeFromTheirBundles) {
    // The registered name and the prefab path go together: the last two parts, Queued.QueuedUI,
    // answer to UI/Queued/QueuedUI.prefab. Rename one without the other and Show no longer finds
    // its template.
    Engine::TypeRegistry::Register<QueuedUI, BaseUI>("WindowTests.Queued.QueuedUI");
    auto files = QueuedFiles();
    files["UI/UIRoot.prefab"] = TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/UI/UIRoot.prefab");
    files["UI/Queued/QueuedUI.prefab"] = R"({"name":"QueuedUI","transform":{"kind":"rect"},
        "components":[{"type":"GameFramework.UIOutlet","fields":{"OutletInfos":[{"Name":"title","Object":{"ref":"title"}}]}}],
        "children":[{"name":"title","transform":{"kind":"rect"},"components":[{"type":"Engine.Text"}]}]})";
    auto description = QueuedDescription();
    // The prefab text in files and the bundle entry here are separate inputs, and both must be
    // complete before PackAndStart packs them.
    description["bundles"].as_array().push_back(boost::json::object{{"path", "UI/Queued/QueuedUI.prefab"}});
    PackAndStart(description, files);
    Init();
    // The load function is static, so one set by another test would otherwise deliver the root and
    // the window in place of the bundles.
    UITemplateLoader::ResetForTests();  // the default: queued loading

    // The module finds the canvas and its camera during Init, so both must exist by then, the
    // canvas with its tag and the camera as a child.
    GameObject* canvas = GameObject::CreateWith<Engine::RectTransform>("UICanvas");
    canvas->setTag(UIModule::kCanvasTag);
    canvas->AddComponent<Engine::Canvas>();
    GameObject* camera = GameObject::Create("UICamera");
    camera->transform()->SetParent(canvas->transform(), false);
    camera->AddComponent<Engine::Camera>();

    Engine::LogCapture log;
    auto ui = UIModule::Get();
    ui->Init({});
    ASSERT_TRUE(RunUntil([&] { return ui->IsInitialized; }));
    EXPECT_EQ(ui->_GetUINode("UIWindow")->parent(), ui->UIRoot.get());

    bool opened = false, closed = false;
    // The handles stay in locals to keep the listeners registered. They are declared after the two
    // flags and so are destroyed before them, which keeps the captured references valid.
    auto onOpen = MsgDispatcher::AddScopedEventListener(GlobalEventType::OpenUI, MsgDispatcher::EventHandler([&](ObjectArray*) { opened = true; }));
    auto onClose = MsgDispatcher::AddScopedEventListener(GlobalEventType::CloseUI, MsgDispatcher::EventHandler([&](ObjectArray*) { closed = true; }));
    auto w = ui->Show<QueuedUI>();
    ASSERT_TRUE(RunUntil([&] { return opened; }));
    EXPECT_EQ(w->transform->parent(), ui->_GetUINode("UIWindow"));
    EXPECT_NE(w->Get<Engine::Text>("title"), nullptr);
    EXPECT_TRUE(log.Contains("LoadPrefabQueued/QueuedUI完成["));
    // The bundle is known by the lower-cased prefab path with .vantor3d appended.
    EXPECT_NE(module->GetBundleInfo("ui/queued/queuedui.prefab.vantor3d"), nullptr);
    ui->Close<QueuedUI>();
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
    ui->Shutdown();
}

}  // namespace
