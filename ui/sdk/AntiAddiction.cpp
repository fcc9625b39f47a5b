/*
 * Runs a scrolling notice banner and an age badge button, both steered by values from the platform
 * managers. The banner depends on call order: Awake keeps its object, Start builds a paused tween
 * and hides the object, InitAntiAddiction places it, and ShowAntiAddiction activates it and starts
 * the coroutine that sets the real scroll end. Two process-wide flags gate these steps, so
 * placement must come before the show call.
 */
#include "ui/sdk/AntiAddiction.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Color.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKToolManager.h"
#include "ui/lang/LangModule.h"

namespace GameFramework {
namespace {

// Without a user manager the level is 0, the same as a reported 0: the banner then takes the
// longer text and the button is hidden.
int32_t AgeLevel() {
    const AppUserManager* user = AppUserManager::Instance();
    return user ? user->GetUnderAgeLimitLevelStatic() : 0;
}

int32_t InfoPageVersion() {
    const SDKToolManager* tools = SDKToolManager::Instance();
    return tools ? tools->GetAppInfoPageVersion() : 0;
}

constexpr float kScrollSeconds = 20;

}  // namespace

void AntiAddiction::Awake() { self_ = Engine::Ref<Engine::GameObject>(gameObject()); }

void AntiAddiction::Start() {
    txtContent = AgeLevel() == 0 ? tipsBy8 : tips1;
    // The end point given here is provisional; ChangeAntiAddictionTxtDoT replaces it before the
    // first run. Switching auto-kill off keeps the tween available for that later restart.
    if (Engine::RectTransform* txt = AntiAddictionTxt.get())
        AntiAddictionTxtTweener = Engine::Tweens::AnchorPos(txt, {100, 100}, kScrollSeconds)
                                      .SetEase(Engine::Ease::Linear)
                                      .SetAutoKill(false)
                                      .Pause()
                                      .SetLoops(-1, Engine::LoopType::Restart);
    gameObject()->SetActive(false);
}

void AntiAddiction::InitAntiAddiction(Engine::Transform* parent, const Engine::Rect& rect, bool isTop, float OffsetY) {
    if (IsShowAntiAddiction || !self_) return;
    UIrect = rect;
    if (parent) transform()->SetParent(parent, false);
    transform()->setLocalScale({1, 1, 1});
    auto* self = dynamic_cast<Engine::RectTransform*>(transform());
    if (!self) return;
    float width = UIrect.width;
    // UIrect itself keeps the plain width, which the scroll's end uses later. With a width of 1280
    // and a BangsPixel of 40, the banner becomes 1360 wide.
    if (!AppSetting::IsPortrait && AppSetting::IsBangs) width += 2 * AppSetting::BangsPixel;
    // The horizontal size with the current anchors: what the anchors span of the
    // parent's width counts toward it.
    const auto* parentRect = dynamic_cast<const Engine::RectTransform*>(transform()->parent());
    const float parentWidth = parentRect ? parentRect->rect().width : 0;
    // For a width of 1360 in a parent of 1280, anchors from 0 to 1 give a sizeDelta.x of 80, while
    // equal anchors give the full 1360.
    self->sizeDelta.x = width - parentWidth * (self->anchorMax.x - self->anchorMin.x);
    // At the bottom, a height of 720 and an OffsetY of 10 give y = -(720 - 50 + 10) = -680.
    self->anchoredPosition = {0, isTop ? OffsetY : -(UIrect.height - 50 + OffsetY)};
}

void AntiAddiction::ShowAntiAddiction(const std::string& ContentCorlor, const std::string& text) {
    if (IsShowAntiAddiction) {
        CLog::Log("已经显示过防沉迷提示了");
        return;
    }
    // Set before the checks, so a request that they refuse still uses up the one show of the
    // process.
    IsShowAntiAddiction = true;
    CheckCanShow();
    if (!IsCanActive || !self_) return;
    Engine::Color color = Engine::Color::white();
    if (!ContentCorlor.empty() && !Engine::Color::TryParseHtmlString(ContentCorlor, color)) {
        color = Engine::Color::white();
        CLog::Warning("防沉迷提示的颜色[" + ContentCorlor + "]无法解析，使用白色");
    }
    if (!text.empty()) txtContent = text;
    if (Engine::RectTransform* txt = AntiAddictionTxt.get())
        if (auto* label = txt->gameObject()->GetComponent<Engine::Text>()) {
            label->text = txtContent;
            label->color = color;
        }
    gameObject()->SetActive(true);
    StartCoroutine(ChangeAntiAddictionTxtDoT());
}

Engine::Routine AntiAddiction::ChangeAntiAddictionTxtDoT() {
    co_await Engine::NextFrame{};
    // The banner can be closed during the frame waited above, so the flag is read again before the
    // tween is touched.
    if (IsCloseAntiAddiction || !AntiAddictionTxtTweener.IsActive()) co_return;
    const Engine::RectTransform* txt = AntiAddictionTxt.get();
    if (!txt) co_return;
    // A text 900 wide and a UIrect width of 1280 end the scroll at x = -900 - 1280 = -2180.
    AntiAddictionTxtTweener.ChangeEndValue(Engine::Vector2{-txt->sizeDelta.x - UIrect.width, 0});
    AntiAddictionTxtTweener.Restart();
}

void AntiAddiction::CheckCanShow() {
    IsCanActive = LangModule::CheckIsChinaPhone();
    if (InfoPageVersion() == 2) {
        CLog::Log("显示防沉迷失败----启用公共信息页");
        IsCanActive = false;
    }
}

void AntiAddiction::CloseAntiAddiction() {
    if (!IsShowAntiAddiction || IsCloseAntiAddiction) return;
    if (destroyed()) {
        CLog::Warning("CloseAntiAddiction, this = null");
        return;
    }
    if (!self_) {
        CLog::Warning("CloseAntiAddiction, this.gameobject = null");
        return;
    }
    gameObject()->SetActive(false);
    AntiAddictionTxtTweener.Pause();
    // Set last, so the early returns above leave the banner open to another close call.
    IsCloseAntiAddiction = true;
}

void UnderAgeLimitLevel::Start() {
    Engine::Button* button = m_button.get();
    if (!button) {
        CLog::Warning("SDK:适龄提醒按钮未找到");
        return;
    }
    size_t sprites = 0;
    for (const auto& s : imgs)
        if (s) ++sprites;
    if (imgs.size() < 3 || sprites < 3) {
        CLog::Warning("SDK:适龄提醒所需的按钮图不全");
        return;
    }
    const int32_t level = InfoPageVersion() == 2 ? 0 : AgeLevel();
    std::shared_ptr<Engine::Sprite> badge;
    switch (level) {
        case 16: badge = imgs[2]; break;
        case 12: badge = imgs[1]; break;
        case 0:
            Engine::Debug::Log("SDK:适龄提醒返回值是0，隐藏适龄提醒按钮");
            button->gameObject()->SetActive(false);
            return;
        default: badge = imgs[0]; break;
    }
    if (auto* image = button->gameObject()->GetComponent<Engine::Image>()) image->sprite = badge;
    // The listener holds a Ref and checks it at each click, because the button is a separate
    // object that may outlive this component.
    button->onClick.AddListener([self = Engine::Ref<UnderAgeLimitLevel>(this)] {
        if (UnderAgeLimitLevel* level = self.get()) level->OnClickBtn();
    });
}

void UnderAgeLimitLevel::OnClickBtn() {
    if (const AppUserManager* user = AppUserManager::Instance()) user->ShowEligibleAgeAlertStatic();
}

}  // namespace GameFramework
