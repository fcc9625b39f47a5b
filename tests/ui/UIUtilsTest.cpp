// Window animations (fades with and without a canvas group, scales) and the
// pairing of data with list items.
#include "core/events/UpdateManager.h"
#include "tests/ui/WindowFixture.h"
#include "ui/window/UIUtils.h"

namespace WindowTest {
namespace {

using Engine::EngineLoop;

class UIUtilsTest : public WindowFixture {};

TEST_F(UIUtilsTest, FadeOutOfACanvasGroupStartsAtOne) {
    PlaceWindow("FadeUI", /*canvasGroup=*/true);  // group at alpha 0.4
    auto m = StartModule();
    auto ui = m->Show<FadeUI>();
    RunUntil([&] { return Count("msg:OpenUI") == 1; });
    auto* group = ui->gameObject->GetComponent<Engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 1);  // the fade-in ran 0 -> 1
    group->alpha = 0.4f;
    Engine::LogCapture log;
    // the close animation of the window, on its own (the close destroys the object after it)
    UpdateManager::Instance().StartCoroutine(m->UIAnim(ui->gameObject, ui->CloseAnim));
    EngineLoop::Step();
    EXPECT_GT(group->alpha, 0.9f);  // jumped to 1, then down
    EXPECT_TRUE(log.Contains("target[FadeUI]找到了CanvasGroup，优先使用CanvasGroup控制UI渐隐"));
    EngineLoop::RunFrames(19);  // 20 frames: 0.333 s
    EXPECT_GT(group->alpha, 0);
    EngineLoop::RunFrames(1);  // 0.35 s
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(UIUtilsTest, FadeInWithoutGroupEndsAtEachGraphicsOwnAlpha) {
    auto m = StartModule();
    auto ui = m->Show<FadeUI>();
    RunUntilBound(ui);
    auto* title = ui->Get<Engine::Text>("title");
    auto* off = ui->gameObject->transform()->Find("off")->GetComponent<Engine::Image>();
    EngineLoop::Step();
    EXPECT_LT(title->color.a, 0.1f);  // played backwards: from 0 up
    RunUntil([&] { return Count("msg:OpenUI") == 1; });
    EXPECT_FLOAT_EQ(title->color.a, 0.6f);
    EXPECT_FLOAT_EQ(ui->Get<Engine::Image>("icon")->color.a, 1);
    EXPECT_FLOAT_EQ(off->color.a, 0.3f);  // inactive: not faded
}

TEST_F(UIUtilsTest, AnimationTimes) {
    struct Case {
        EUIAnim kind;
        int frames;  // frames of 1/60 s until the routine ends
    };
    const Case cases[] = {{EUIAnim::None, 0}, {EUIAnim::Customize, 0}, {EUIAnim::FadeIn, 30}, {EUIAnim::FadeOut, 21},
                          {EUIAnim::ScaleIn, 30}, {EUIAnim::ScaleOut, 12}};
    auto m = StartModule();
    GameObject* target = Node("target", m->_GetUINode("UIMain")->gameObject());
    target->AddComponent<Engine::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        target->transform()->setLocalScale(Engine::Vector3::one());
        auto anim = UpdateManager::Instance().StartCoroutine(m->UIAnim(target, c.kind));
        int frames = 0;
        while (anim.running() && frames < 100) {
            EngineLoop::Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EngineLoop::RunFrames(2);
    }
    // nothing to animate
    EXPECT_FALSE(UpdateManager::Instance().StartCoroutine(m->UIAnim(nullptr, EUIAnim::FadeIn)).running());
}

TEST_F(UIUtilsTest, ScaleInEndsAtTheStartScaleScaleOutAtZero) {
    auto m = StartModule();
    GameObject* target = Node("target", m->_GetUINode("UIMain")->gameObject());
    target->transform()->setLocalScale({0.8f, 0.8f, 1});
    UpdateManager::Instance().StartCoroutine(UIUtils::ObjectAnim(target, EUIAnim::ScaleIn, 0.5f));
    EngineLoop::Step();
    EXPECT_LT(target->transform()->localScale().x, 0.2f);
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        EngineLoop::Step();
        most = std::max(most, target->transform()->localScale().x);
    }
    EXPECT_GT(most, 0.8f);  // the back ease overshoots on the way
    EXPECT_TRUE(target->transform()->localScale().ApproxEquals({0.8f, 0.8f, 1}));
    UpdateManager::Instance().StartCoroutine(UIUtils::ObjectAnim(target, EUIAnim::ScaleOut, 0.2f));
    EngineLoop::Step();
    EXPECT_GT(target->transform()->localScale().x, 0.8f);  // the wind-up of back-in
    EngineLoop::RunFrames(20);
    EXPECT_TRUE(target->transform()->localScale().ApproxEquals(Engine::Vector3::zero()));
}

TEST_F(UIUtilsTest, RefreshListPairsDataWithItems) {
    struct Case {
        size_t items, datas;
        std::vector<std::string> calls;
        std::vector<bool> active;
    };
    const Case cases[] = {
        {3, 5, {"refresh 0=a", "refresh 1=b", "refresh 2=c", "create d", "create e"}, {true, true, true}},
        {5, 3, {"refresh 0=a", "refresh 1=b", "refresh 2=c"}, {true, true, true, false, false}},
        {2, 0, {}, {false, false}},
    };
    const std::vector<std::string> letters{"a", "b", "c", "d", "e"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + "/" + std::to_string(c.datas));
        std::vector<std::shared_ptr<BaseItem>> items;
        for (size_t i = 0; i < c.items; ++i) {
            auto item = std::make_shared<BaseItem>();
            GameObject* go = Node("item" + std::to_string(i), nullptr);
            go->SetActive(i % 2 == 0);
            item->InstantiateNoNewItem(go);
            items.push_back(item);
        }
        const std::vector<std::string> datas(letters.begin(), letters.begin() + static_cast<long>(c.datas));
        std::vector<std::string> calls;
        UIUtils::RefreshList<std::shared_ptr<BaseItem>, std::string>(
            items, datas,
            [&](const std::shared_ptr<BaseItem>& item, const std::string& d) {
                calls.push_back("refresh " + item->gameObject->name().substr(4) + "=" + d);
            },
            [&](const std::string& d) { calls.push_back("create " + d); });
        EXPECT_EQ(calls, c.calls);
        std::vector<bool> active;
        for (auto& item : items) active.push_back(item->gameObject->activeSelf());
        EXPECT_EQ(active, c.active);
    }
}

}  // namespace
}  // namespace WindowTest
