#pragma once
// The health-advisory banner (AntiAddiction) and the age-rating button
// (UnderAgeLimitLevel).
//
// The banner is a line of text that scrolls across the screen without end. At its
// first frame it chooses its standard text by the platform's age level (the long
// text for level 0), makes its scroll (a paused, kept, endlessly restarting linear
// move of the text toward (100, 100) over 20 s) and hides itself. The user facade
// places and shows it; it shows at most once per process, only on a China phone and
// not when the platform's public information page (version 2) replaces it, and once
// closed it never shows again. An HTML colour text that does not read gives opaque
// white and a warning.
//
// The age-rating button shows the badge of the platform's age level (imgs: 0 for
// other levels, 1 for 12, 2 for 16; level 0, or the public information page, hides
// the button) and asks for the platform's age alert when pressed.
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "sdk/IAntiAddiction.h"

namespace Engine {
class Sprite;
}

namespace GameFramework {

class AntiAddiction : public Engine::Cloneable<AntiAddiction>, public IAntiAddiction {
public:
    static constexpr const char* tips1 =
        "抵制不良游戏,拒绝盗版游戏.注意自我保护,谨防受骗上当.适度游戏益脑,沉迷游戏伤身.合理安排时间,享受健康生活。";
    static constexpr const char* tipsBy8 =
        "抵制不良游戏,拒绝盗版游戏.注意自我保护,谨防受骗上当.适度游戏益脑,沉迷游戏伤身.合理安排时间,享受健康生活。"
        "本游戏适合8周岁(含)以上的用户使用，为了您的健康，请合理控制游戏时间。";

    // A show was asked for / the banner was closed, in this process.
    static inline bool IsShowAntiAddiction = false;
    static inline bool IsCloseAntiAddiction = false;

    // The result of the last CheckCanShow.
    bool IsCanActive = false;
    // The scrolling text element, carrying the text component (set on the template).
    Engine::Ref<Engine::RectTransform> AntiAddictionTxt;
    std::string txtContent;
    Engine::Rect UIrect;
    Engine::Tween AntiAddictionTxtTweener;

    void Awake() override;
    void Start() override;
    void InitAntiAddiction(Engine::Transform* parent, const Engine::Rect& UIrect, bool isTop, float OffsetY) override;
    void ShowAntiAddiction(const std::string& ContentCorlor, const std::string& txtContent) override;
    void CloseAntiAddiction() override;
    // IsCanActive: a China phone, and no public information page.
    void CheckCanShow();
    // After one frame: the scroll's end just past the screen's left edge, restarted
    // from its start (nothing once the banner was closed).
    Engine::Routine ChangeAntiAddictionTxtDoT();

    static void ResetForTests() {
        IsShowAntiAddiction = false;
        IsCloseAntiAddiction = false;
    }

private:
    Engine::Ref<Engine::GameObject> self_;
};

BOOST_DESCRIBE_STRUCT(AntiAddiction, (), (AntiAddictionTxt))

class UnderAgeLimitLevel : public Engine::Cloneable<UnderAgeLimitLevel> {
public:
    // The age-rating button and its badges (both set on the template).
    Engine::Ref<Engine::Button> m_button;
    std::vector<std::shared_ptr<Engine::Sprite>> imgs;

    void Start() override;
    // Asks the platform for its age alert.
    void OnClickBtn();
};

BOOST_DESCRIBE_STRUCT(UnderAgeLimitLevel, (), (m_button, imgs))

}  // namespace GameFramework
