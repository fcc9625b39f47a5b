/*
 * Runs the finger guide on one shared tween handle. InitializeComponent fills the outlets that
 * Awake reads; Awake places the text and starts the move, and HideFinger and Dispose both end it
 * by killing fingerTween.
 */
#include "game/ui/GuildUI.h"

#include "game/ui/MainMenuCommon.h"

namespace GameFramework::MineGame::MainMenu {

namespace GuildLayout {
// Null for a missing component and also for a transform that is not a RectTransform, so callers
// test one pointer.
Engine::RectTransform* RectOf(const Engine::Component* c) {
    return c ? dynamic_cast<Engine::RectTransform*>(c->transform()) : nullptr;
}
Engine::RectTransform* RectOf(const Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}
}  // namespace GuildLayout

GuildUI::GuildUI() {
    UINode = EUINode::UIWindow;
    OpenAnim = EUIAnim::None;
    CloseAnim = EUIAnim::None;
}

void GuildUI::InitializeComponent() {
    finger = Outlet<Engine::Image>(*this, "finger");
    startPoint = Get("startPoint");
    endPoint = Get("endPoint");
    txt_Guild = Outlet<Engine::Text>(*this, "txt_Guild");
}

void GuildUI::Awake() {
    using GuildLayout::RectOf;
    // The text halfway between its authored place and the top of its parent, less
    // its own height.
    if (Engine::RectTransform* text = RectOf(txt_Guild.get())) {
        const auto* parent = dynamic_cast<const Engine::RectTransform*>(text->parent());
        const float parentHeight = parent ? parent->rect().height : 0.0f;
        const Engine::Vector2 at = text->anchoredPosition;
        // With a parent height of 1000, a text height of 100 and an authored y of 100, the new y
        // is (100 + 500 - 100) * 0.5 = 250; x stays.
        text->anchoredPosition = {at.x, (at.y + parentHeight * 0.5f - text->rect().height) * 0.5f};
    }
    SetShown(finger, true);
    Engine::RectTransform* moving = RectOf(finger.get());
    Engine::RectTransform* end = RectOf(endPoint.get());
    if (moving && end)
        fingerTween = Engine::Tweens::AnchorPos(moving, end->anchoredPosition, kFingerMoveSeconds)
                          .SetLoops(-1, Engine::LoopType::Restart);
}

void GuildUI::HideFinger() {
    // Killed before hiding, since the tween loops without end and does not stop by itself.
    fingerTween.Kill();
    SetShown(finger, false);
}

void GuildUI::Dispose() {
    fingerTween.Kill();
    BaseUI::Dispose();
}

}  // namespace GameFramework::MineGame::MainMenu
