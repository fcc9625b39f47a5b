// The native feed ad (drawn by the Android library over a frame the game lays out)
// and its re-placing after a screen-size change.
#include "ads_analytics/AdsManager.h"

#include "core/log/CLog.h"
#include "core/util/StringTools.h"
#include "platform/Application.h"
#include "sdk/Util.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"

namespace GameFramework {

namespace AdsFeedDetail {

// The null checks in these helpers let a frame leave out optional parts such as the snowflake: a
// missing part is skipped instead of crashing the show.
void SetActive(Engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(Engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void SetEnabled(Engine::Behaviour* b, bool on) {
    if (b) b->setEnabled(on);
}
template <class T>
T* ComponentOf(Engine::Transform* t) {
    return t ? t->GetComponent<T>() : nullptr;
}
template <class T>
T* ComponentOf(Engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}
Engine::RectTransform* RectOf(Engine::Transform* t) { return dynamic_cast<Engine::RectTransform*>(t); }

// The first form's parts, found by path under the root.
struct PathParts {
    // Transforms and Image components are kept side by side, because the first form hides the
    // picture by disabling its Image while the object stays active.
    Engine::Transform* pictureRect = nullptr;
    Engine::Image* picture = nullptr;
    Engine::Transform* footerRect = nullptr;
    Engine::Image* footer = nullptr;
    Engine::Transform* mask = nullptr;
    Engine::Transform* snowflake = nullptr;
    Engine::Text* text = nullptr;

    explicit PathParts(Engine::RectTransform* root) {
        if (!root) return;
        pictureRect = root->Find("PictureRect");
        footerRect = root->Find("FooterRect");
        snowflake = root->Find("SnowflakeImg");
        picture = ComponentOf<Engine::Image>(pictureRect);
        footer = ComponentOf<Engine::Image>(footerRect);
        // Mask and text sit below the picture rectangle, so they can be looked for only once that
        // was found.
        if (pictureRect) {
            mask = pictureRect->Find("PictureMask");
            text = pictureRect->GetComponentInChildren<Engine::Text>(true);
        }
    }
};

// The second form's parts, the root object's outlets.
struct OutletParts {
    Engine::GameObject* afterAd = nullptr;
    Engine::GameObject* picture = nullptr;
    Engine::GameObject* footer = nullptr;
    Engine::GameObject* mask = nullptr;
    Engine::GameObject* snowflake = nullptr;

    explicit OutletParts(Engine::RectTransform* root) {
        if (!root) return;
        const OutletObjects outlets(root->gameObject());
        afterAd = outlets.GetGameObject("afterAd");
        picture = outlets.GetGameObject("PictureRect");
        footer = outlets.GetGameObject("FooterRect");
        mask = outlets.GetGameObject("PictureMask");
        snowflake = outlets.GetGameObject("SnowflakeImg");
    }
};

// A cover that fills the picture area.
Engine::Transform* MakePictureMask(Engine::Transform* pictureRect) {
    // The name matters: PathParts looks for PictureMask under the picture rectangle, so the next
    // show on the same frame finds this object and does not create another.
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("PictureMask");
    go->transform()->SetParent(pictureRect, false);
    go->AddComponent<Engine::Image>();
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->setLocalScale(Engine::Vector3::one());
    // Anchors at the parent's corners with a zero size delta make the cover follow the picture
    // rectangle's size, whatever it is.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
    return go->transform();
}

// The picture or footer rectangle relative to the root's.
std::vector<int32_t> RelativeTo(std::vector<int32_t> rect, const std::vector<int32_t>& root) {
    // Only left and top move; width and height stay. A picture at {120, 450, 560, 200} in a root
    // at {100, 420, 600, 300} becomes {20, 30, 560, 200}.
    rect[0] -= root[0];
    rect[1] -= root[1];
    return rect;
}

}  // namespace AdsFeedDetail

void AdsManager::SetInformationFlowUIColor(int32_t titleR, int32_t titleG, int32_t titleB, int32_t actionBackgroundR,
                                           int32_t actionBackgroundG, int32_t actionBackgroundB, int32_t actionR,
                                           int32_t actionG, int32_t actionB) {
    TitleColor = {titleR, titleG, titleB};
    ActionBackgroundColor = {actionBackgroundR, actionBackgroundG, actionBackgroundB};
    ActionColor = {actionR, actionG, actionB};
}

std::vector<int32_t> AdsManager::CalculationPlatformRect(Engine::RectTransform* rect) {
    const auto ui = GameFrameEntry::HaveModule<UIModule>();
    Engine::Camera* camera = ui ? ui->UICamera.get() : nullptr;
    const auto corners = UIExtension::GetRect4ScreenPointPoint(rect, camera);
    const Engine::Vector2& topLeft = corners[0];
    const Engine::Vector2& bottomLeft = corners[1];
    const Engine::Vector2& topRight = corners[2];
    // Screen points count up from the bottom, the result counts down from the top. On a screen
    // 1920 high, corners at top left (100, 1500), bottom left (100, 1200) and top right (700,
    // 1500) give {100, 420, 600, 300}. Fractions are cut off, not rounded.
    return {static_cast<int32_t>(topLeft.x), static_cast<int32_t>(static_cast<float>(Engine::Screen::height()) - topLeft.y),
            static_cast<int32_t>(topRight.x - topLeft.x), static_cast<int32_t>(topLeft.y - bottomLeft.y)};
}

int32_t AdsManager::ShowInformationFlow(Engine::RectTransform* root) {
    using namespace AdsFeedDetail;
    // The ad on screen goes first, so that no widget is left that nothing removes.
    if (currInformationFlowId >= 0) {
        RemoveAdsWidgetStatic(currInformationFlowId);
        currInformationFlowId = -1;
    }
    // Form, root and scene are noted before the checks below, so they may describe a frame whose
    // ad never came up; code that reads them must look at currInformationFlowId first.
    isUseNewInfoFlow = false;
    LstInformationFlowRoot = root;
    lastInformationFlowScene_ = InformationFlowscene;
    PathParts parts(root);
    // Both rectangles are required because their positions go to the platform. A root without
    // them, or a null root, ends here with the former ad already taken away.
    if (!parts.pictureRect || !parts.footerRect) {
        CLog::Warning("Ads:信息流缺少PictureRect或FooterRect");
        return -1;
    }
    if (!parts.mask) parts.mask = MakePictureMask(parts.pictureRect);
    // The text is hidden through its alpha and shown again only in state 3; its object is not
    // switched off.
    if (parts.text) parts.text->color.a = 0;
    SetActive(parts.snowflake, false);

    int32_t state = GetAdsStatusStatic(InformationFlowscene, InformationFlowID);
    // Removed ads are treated like state 0, so the frame falls back to its own picture and no
    // platform ad is requested.
    if (IsOpenRemoveAds_Override()) state = 0;
    CLog::AdsLog("Ads:信息流状态=====" + std::to_string(state));
    switch (state) {
        case 0:
            SetEnabled(parts.picture, true);
            SetActive(parts.mask, false);
            SetEnabled(parts.footer, false);
            // The id is already negative at this point, so later platform answers and size changes
            // find nothing on screen and leave the frame alone.
            return -1;
        case 1:
            // The mask is a child of the picture rectangle, so only the Image is disabled;
            // switching off the whole object would hide the mask with it.
            SetEnabled(parts.picture, false);
            SetActive(parts.mask, true);
            SetEnabled(parts.footer, false);
            break;
        case 2:
            SetEnabled(parts.picture, false);
            SetActive(parts.mask, true);
            SetEnabled(parts.footer, true);
            break;
        case 3:
            SetEnabled(parts.picture, true);
            SetActive(parts.mask, false);
            SetEnabled(parts.footer, true);
            if (parts.text) parts.text->color.a = 1;
            break;
        // A state outside 0 to 3 leaves the parts as they are and still goes on to request the ad.
        default: break;
    }
    // Measured first, because the root goes out in screen coordinates while picture and footer are
    // given relative to it.
    const std::vector<int32_t> rootRect = CalculationPlatformRect(root);
    currInformationFlowId =
        ShowAdsStatic(InformationFlowscene, InformationFlowID, rootRect,
                      RelativeTo(CalculationPlatformRect(RectOf(parts.pictureRect)), rootRect),
                      RelativeTo(CalculationPlatformRect(RectOf(parts.footerRect)), rootRect), TitleColor,
                      ActionBackgroundColor, ActionColor);
    return currInformationFlowId;
}

// Follows the same course as ShowInformationFlow, but the parts are outlets, whole objects are
// switched instead of Image components, and a missing mask is not created. The scene comes from
// the caller and is kept for showing the ad again after a size change.
int32_t AdsManager::ShowInformationFlowNew(Engine::RectTransform* root, int32_t sceneId) {
    using namespace AdsFeedDetail;
    if (currInformationFlowId >= 0) {
        RemoveAdsWidgetStatic(currInformationFlowId);
        currInformationFlowId = -1;
    }
    isUseNewInfoFlow = true;
    LstInformationFlowRoot = root;
    lastInformationFlowScene_ = sceneId;
    const OutletParts parts(root);
    if (!parts.picture || !parts.footer) {
        CLog::Warning("Ads:信息流缺少PictureRect或FooterRect");
        return -1;
    }
    // Reset first, because only state 3 turns afterAd on again; a frame reused after that state
    // would otherwise keep showing it.
    SetActive(parts.afterAd, false);
    SetActive(parts.snowflake, false);

    int32_t state = GetAdsStatusStatic(sceneId, InformationFlowID);
    if (IsOpenRemoveAds_Override()) {
        CLog::AdsLog("Ads:去除广告，信息流状态设置成0");
        state = 0;
    }
    CLog::AdsLog("Ads:信息流状态=====" + std::to_string(state));
    switch (state) {
        case 0:
            SetActive(parts.picture, true);
            SetActive(parts.mask, false);
            SetActive(parts.footer, false);
            return -1;
        case 1:
            SetActive(parts.picture, false);
            SetActive(parts.mask, true);
            SetActive(parts.footer, false);
            break;
        case 2:
            SetActive(parts.picture, false);
            SetActive(parts.mask, true);
            SetActive(parts.footer, true);
            break;
        case 3:
            SetActive(parts.picture, true);
            SetActive(parts.mask, false);
            SetActive(parts.footer, true);
            SetActive(parts.afterAd, true);
            break;
        default: break;
    }
    const std::vector<int32_t> rootRect = CalculationPlatformRect(root);
    currInformationFlowId = ShowAdsStatic(sceneId, InformationFlowID, rootRect,
                                          RelativeTo(CalculationPlatformRect(RectOf(parts.picture)), rootRect),
                                          RelativeTo(CalculationPlatformRect(RectOf(parts.footer)), rootRect),
                                          TitleColor, ActionBackgroundColor, ActionColor);
    return currInformationFlowId;
}

void AdsManager::RemoveInformationFlow(int32_t id) {
    // The id is only a gate: what gets removed is the ad in currInformationFlowId, whichever id of
    // 0 or more is given.
    if (id < 0) return;
    CLog::AdsLog(StringTools::Format("Ads:InformationFlow====移除信息流[{0}]", currInformationFlowId));
    RemoveAdsWidgetStatic(currInformationFlowId);
    currInformationFlowId = -1;
}

void AdsManager::requestGameOverBigAdsCallback(const std::string& data) {
    using namespace AdsFeedDetail;
    CLog::AdsLog("Ads:requestGameOverBigAdsCallback" + data);
    const int32_t result = CallbackData(data).Int("result");
    // With no ad on screen there is nothing to take away, and the frame stays as the last show
    // left it.
    if (currInformationFlowId < 0) {
        CLog::AdsLog("Ads:请求移除信息流失败，信息流ID为小于0");
        return;
    }
    Engine::RectTransform* root = LstInformationFlowRoot.get();
    if (isUseNewInfoFlow) {
        const OutletParts parts(root);
        // Only result 3 takes the ad away. Any other result just hides the snowflake and keeps
        // widget and id, so a later answer can still remove the ad.
        if (result != 3) {
            SetActive(parts.snowflake, false);
            return;
        }
        SetActive(parts.picture, true);
        SetActive(parts.mask, false);
        SetActive(parts.footer, false);
        SetActive(parts.afterAd, false);
    } else {
        const PathParts parts(root);
        if (result != 3) {
            SetActive(parts.snowflake, false);
            return;
        }
        SetEnabled(parts.picture, true);
        SetActive(parts.mask, false);
        SetEnabled(parts.footer, false);
        if (parts.text) parts.text->color.a = 0;
    }
    RemoveAdsWidgetStatic(currInformationFlowId);
    // The platform took the ad away: nothing is on screen any more.
    currInformationFlowId = -1;
}

void AdsManager::NotifyScreenSizeChanged() { StartCoroutine(ReplaceInformationFlow()); }

Engine::Routine AdsManager::ReplaceInformationFlow() {
    // Checked before and after the wait, because the ad can be removed or its root can go while
    // the coroutine sleeps.
    const auto notShown = [this] { return currInformationFlowId < 0 || !LstInformationFlowRoot; };
    if (notShown()) {
        CLog::AdsLog("Ads:InformationFlow====信息流还没有显示，不用处理分辨率变化导致信息流错位问题");
        co_return;
    }
    co_await Engine::WaitForSeconds{0.2f};
    // Taken away meanwhile: it stays away.
    if (notShown()) {
        CLog::AdsLog("Ads:InformationFlow====信息流还没有显示，不用处理分辨率变化导致信息流错位问题");
        co_return;
    }
    CLog::AdsLog(StringTools::Format(
        "Ads:InformationFlow====屏幕分辨率发生变化,关闭信息流。重新打开一次 Screen.height[{0}] Screen.width[{1}]",
        Engine::Screen::height(), Engine::Screen::width()));
    Engine::RectTransform* root = LstInformationFlowRoot.get();
    RemoveInformationFlow(currInformationFlowId);
    // Each form is repeated by its own method, since the two find their parts differently. The
    // second gets the scene kept at the last show; the first reads InformationFlowscene anew.
    if (isUseNewInfoFlow)
        ShowInformationFlowNew(root, lastInformationFlowScene_);
    else
        ShowInformationFlow(root);
}

}  // namespace GameFramework
