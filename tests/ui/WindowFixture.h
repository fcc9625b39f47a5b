#pragma once
// The window tests' fixture: the UI canvas (tag "GFUICanvas", scaler 720 x 1280
// matched on height, child "UICamera"), the UI root template with its seven layer
// nodes and "Loading", test window templates placed by path, a record of hooks and
// window messages, and a count of template loads and releases.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "tests/support/FrameworkTest.h"
#include "ui/lang/IUILang.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"
#include "ui/window/UITemplateLoader.h"

namespace WindowTest {

using namespace GameFramework;
using Engine::GameObject;
using Engine::RectTransform;

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A window that writes each hook it receives into the record.
class RecordingUI : public BaseUI {
public:
    void Normalize() override {
        Events().push_back("Normalize");
        BaseUI::Normalize();
    }
    void InitializeComponent() override { Events().push_back("InitializeComponent"); }
    void Initialize() override { Events().push_back("Initialize"); }
    void VisibleBefore(bool f) override { Events().push_back(std::string("VisibleBefore(") + (f ? "true)" : "false)")); }
    void VisibleImp(bool f) override {
        Events().push_back(std::string("VisibleImp(") + (f ? "true)" : "false)"));
        BaseUI::VisibleImp(f);
    }
    void InitializeSkin() override { Events().push_back("InitializeSkin"); }
    void Awake() override { Events().push_back("Awake"); }
    void Refresh() override { Events().push_back("Refresh"); }
    void showLoading() override {
        Events().push_back("showLoading");
        BaseUI::showLoading();
    }
    void closeLoading() override {
        Events().push_back("closeLoading");
        BaseUI::closeLoading();
    }
    void OpenLater() override { Events().push_back("OpenLater"); }
    void CloseBefore() override { Events().push_back("CloseBefore"); }
    void Dispose() override {
        Events().push_back("Dispose");
        BaseUI::Dispose();
    }
};

// Plain windows on node UIWindow, told apart by N.
template <int N>
class Plain : public BaseUI {};
using WinA = Plain<1>;
using WinB = Plain<2>;
using WinC = Plain<3>;

class PopupUI : public BaseUI {
public:
    PopupUI() { UINode = EUINode::UIPopup; }
};

class FadeUI : public BaseUI {
public:
    FadeUI() {
        OpenAnim = EUIAnim::FadeIn;
        CloseAnim = EUIAnim::FadeOut;
    }
};

class ScaleUI : public BaseUI {
public:
    ScaleUI() {
        OpenAnim = EUIAnim::ScaleIn;
        CloseAnim = EUIAnim::ScaleOut;
    }
};

class LoadingMarkUI : public BaseUI {
public:
    LoadingMarkUI() { EnableLoading = true; }
};

// Registered, but no template is placed for it.
class MissingUI : public BaseUI {};

class ThrowingUI : public BaseUI {
public:
    ThrowingUI() { throw std::runtime_error("构造失败"); }
};

// A language-bound component that counts its refreshes.
class LangCounter : public Engine::Cloneable<LangCounter>, public IUILang {
public:
    int refreshes = 0;
    std::string Key() const override { return {}; }
    void SetKey(const std::string&) override {}
    std::string Value() const override { return {}; }
    void SetValue(const std::string&) override {}
    void Refresh() override { ++refreshes; }
};

inline constexpr const char* kNodeNames[] = {"UIMain", "UIWindow", "UIPopup", "UITip", "UIAlert", "UIStory", "UIMessage"};

class WindowFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        savedScreen_ = Engine::Screen::resolution;
        Prepare();
    }
    // A fresh engine and framework state with the fixture's content again.
    void Restart() {
        listeners_.clear();
        Engine::EngineLoop::ResetForTests();
        FrameworkTypes::ResetForTests();
        canvasObject = nullptr;
        rootPlaced = false;
        initCallbacks = 0;
        loads.clear();
        releases.clear();
        Prepare();
    }
    void Prepare() {
        Events().clear();
        Engine::Screen::resolution.width = 1080;
        Engine::Screen::resolution.height = 1920;
        Engine::TypeRegistry::Register<RecordingUI, BaseUI>("WindowTests.TestWindows.RecordingUI");
        Engine::TypeRegistry::Register<WinA, BaseUI>("WindowTests.TestWindows.WinA");
        Engine::TypeRegistry::Register<WinB, BaseUI>("WindowTests.TestWindows.WinB");
        Engine::TypeRegistry::Register<WinC, BaseUI>("WindowTests.TestWindows.WinC");
        Engine::TypeRegistry::Register<PopupUI, BaseUI>("WindowTests.TestWindows.PopupUI");
        Engine::TypeRegistry::Register<FadeUI, BaseUI>("WindowTests.TestWindows.FadeUI");
        Engine::TypeRegistry::Register<ScaleUI, BaseUI>("WindowTests.TestWindows.ScaleUI");
        Engine::TypeRegistry::Register<LoadingMarkUI, BaseUI>("WindowTests.TestWindows.LoadingMarkUI");
        Engine::TypeRegistry::Register<MissingUI, BaseUI>("WindowTests.TestWindows.MissingUI");
        Engine::TypeRegistry::Register<ThrowingUI, BaseUI>("WindowTests.TestWindows.ThrowingUI");
        UITemplateLoader::loadFn = [this](const std::string& path, const std::string& asset, bool active,
                                          UITemplateLoader::Delivered done) {
            loads.push_back(path);
            UITemplateLoader::LoadPlaced(path, asset, active, std::move(done));
        };
        UITemplateLoader::releaseFn = [this](const std::string& path) { releases.push_back(path); };
        for (const char* name : {GlobalEventType::GF_VisibleUI, GlobalEventType::OpenUI, GlobalEventType::CloseUI,
                                 GlobalEventType::GF_LoadUIOver}) {
            std::string n = name;
            listeners_.push_back(MsgDispatcher::AddScopedEventListener(
                name, MsgDispatcher::EventHandler([n](ObjectArray* a) {
                    std::string e = "msg:" + n;
                    if (a && a->size() > 1) e += std::any_cast<bool>((*a)[1]) ? "(true)" : "(false)";
                    Events().push_back(e);
                })));
        }
        for (const char* w : {"RecordingUI", "WinA", "WinB", "WinC", "FadeUI", "ScaleUI", "LoadingMarkUI"})
            PlaceWindow(w, false);
        PlaceWindow("PopupUI", false, /*outlets=*/false);
    }
    void TearDown() override {
        listeners_.clear();
        Engine::Screen::resolution = savedScreen_;
        FrameworkTest::TearDown();
    }

    static GameObject* Node(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

    GameObject* BuildCanvas(bool withCamera = true) {
        GameObject* c = Node("UICanvas", nullptr);
        c->setTag(UIModule::kCanvasTag);
        c->AddComponent<Engine::Canvas>();
        auto* s = c->AddComponent<Engine::CanvasScaler>();
        s->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s->referenceResolution = {720, 1280};
        s->matchWidthOrHeight = 1;
        if (withCamera) Node("UICamera", c)->AddComponent<Engine::Camera>();
        return c;
    }
    // The root template "UI/UIRoot" with the given nodes and "Loading".
    void PlaceRoot(std::vector<std::string> nodes = {std::begin(kNodeNames), std::end(kNodeNames)}) {
        GameObject* root = Node("UIRoot", nullptr);
        for (auto& n : nodes) Node(n, root);
        Node("Loading", root);
        Engine::Resources::PlaceTemplate("UI/UIRoot", root);
    }
    // A window template "UI/TestWindows/<name>": children "title" (a text at alpha
    // 0.6), "icon" (an image) and "off" (an inactive image); the outlets name them,
    // and "iconImage" names the icon's image component.
    void PlaceWindow(const std::string& name, bool canvasGroup, bool outlets = true) {
        GameObject* root = Node(name, nullptr);
        GameObject* title = Node("title", root);
        title->AddComponent<Engine::Text>()->color = Engine::Color(1, 1, 1, 0.6f);
        GameObject* icon = Node("icon", root);
        auto* image = icon->AddComponent<Engine::Image>();
        GameObject* off = Node("off", root);
        off->AddComponent<Engine::Image>()->color.a = 0.3f;
        off->SetActive(false);
        if (canvasGroup) root->AddComponent<Engine::CanvasGroup>()->alpha = 0.4f;
        if (outlets) {
            auto* o = root->AddComponent<UIOutlet>();
            o->OutletInfos = {{"title", "Text", title}, {"icon", "Image", icon}, {"iconImage", "Image", image}};
        }
        Engine::Resources::PlaceTemplate("UI/TestWindows/" + name, root);
    }

    std::shared_ptr<UIModule> StartModule() {
        if (!canvasObject) canvasObject = BuildCanvas();
        if (!rootPlaced) PlaceRoot();
        auto m = UIModule::Get();
        m->InitCallback = [this] { ++initCallbacks; };
        m->Init({});
        Engine::EngineLoop::RunUntil([m] { return m->IsInitialized; }, 10);
        return m;
    }
    // Frames until the window's open message (at most max).
    static void RunUntilBound(const std::shared_ptr<BaseUI>& ui, int max = 10) {
        Engine::EngineLoop::RunUntil([ui] { return static_cast<bool>(ui->gameObject); }, max);
    }
    static void RunUntil(const std::function<bool()>& pred, int max = 120) { Engine::EngineLoop::RunUntil(pred, max); }
    static size_t Count(const std::string& e) {
        size_t n = 0;
        for (auto& x : Events()) n += x == e;
        return n;
    }

    GameObject* canvasObject = nullptr;
    bool rootPlaced = false;
    int initCallbacks = 0;
    std::vector<std::string> loads, releases;

private:
    Engine::Resolution savedScreen_{};
    std::vector<MsgDispatcher::ScopedListener> listeners_;
};

}  // namespace WindowTest
