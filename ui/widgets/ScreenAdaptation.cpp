/*
 * Fits canvases, panels, backgrounds and cameras to the screen's aspect ratio. CanvasAdaptive
 * publishes the orientation through AppSetting and adapts again when the ratio changes, while the
 * other components adjust once in Start. AdaptiveBangs reads that orientation, so
 * CanvasAdaptive::Awake has to run before it.
 */
#include "ui/widgets/ScreenAdaptation.h"

#include <cmath>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/util/UtilityText.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {

float ScreenWidth() { return static_cast<float>(Engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(Engine::Screen::height()); }

}  // namespace

void CanvasAdaptive::Awake() {
    canvas = GetComponent<Engine::CanvasScaler>();
    aspect = GetComponent<Engine::AspectRatioFitter>();
    if (!aspect) aspect = gameObject()->AddComponent<Engine::AspectRatioFitter>();
    if (!canvas) return;
    const Engine::Vector2 reference = canvas->referenceResolution;
    whRatioConst = reference.x / reference.y;
    AppSetting::IsPortrait = reference.x < reference.y;
    AppSetting::isHeightCtrWidthFixedWidth = isHeightCtrWidthFixedWidth;
    Adapt();
}

void CanvasAdaptive::Update() {
    // The exact comparison works because Adapt stores the result of this same division, so an
    // unchanged screen gives an equal value.
    if (ScreenWidth() / ScreenHeight() != AspectWhRatio) Adapt();
}

void CanvasAdaptive::Adapt() {
    Engine::CanvasScaler* scaler = canvas.get();
    Engine::AspectRatioFitter* fitter = aspect.get();
    if (!scaler || !fitter) return;
    const float ratio = ScreenWidth() / ScreenHeight();
    // Landscape designs follow the width. For a portrait reference of 720 x 1280 (0.5625), a 1080
    // x 2400 screen (0.45) follows the width too, while a wider 1536 x 2048 one (0.75) follows the
    // height.
    const bool widthControls = !AppSetting::IsPortrait || ratio <= whRatioConst;
    scaler->matchWidthOrHeight = widthControls ? widthControlsHeightFactor : heightControlsWidthFactor;
    fitter->aspectMode = widthControls ? Engine::AspectRatioFitter::AspectMode::WidthControlsHeight
                                       : Engine::AspectRatioFitter::AspectMode::HeightControlsWidth;
    fitter->aspectRatio = ratio;
    AspectWhRatio = ratio;
    StartCoroutine(LogDesignResolution());
}

Engine::Routine CanvasAdaptive::LogDesignResolution() {
    co_await Engine::WaitForSeconds{1.0f};
    // Fetched again after the wait, since the scaler may be gone a second later.
    Engine::CanvasScaler* scaler = canvas.get();
    if (!scaler) co_return;
    Engine::Debug::Log(Utility::Text::Format(
        "DesignResolutionInfo:{{designWidth={0}, designHeight={1} , scaleX=0，scaleY=0，scaleWidth={2}, scaleHeight={3}}}",
        scaler->referenceResolution.x, scaler->referenceResolution.y, Engine::Screen::width(), Engine::Screen::height()));
}

void AdaptiveBangs::Start() {
    // Long side over short side for the design's orientation: a portrait 1080 x 2400 screen gives
    // 2.22 and gets the inset, while 1080 x 2160 gives exactly 2 and gets none.
    const float ratio = AppSetting::IsPortrait ? ScreenHeight() / ScreenWidth() : ScreenWidth() / ScreenHeight();
    currScreenRote = ratio;
    CLog::ReleaseLog(Utility::Text::Format("宽高比：{0}", ratio));
    const float inset = ratio > 2.0f ? kInset : 0.0f;
    CLog::ReleaseLog(Utility::Text::Format("刘海屏适配高度:{0}", inset));
    // Published ahead of the check below, so the settings hold the inset even when this object
    // isn't moved.
    AppSetting::BangsPixel = inset;
    AppSetting::IsBangs = inset != 0;
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    if (!IsNeedAdaptiveBangs || !rect) return;
    Engine::Vector2 min = rect->offsetMin(), max = rect->offsetMax();
    if (AppSetting::IsPortrait) {
        max.y -= inset;
        if (IsDoubleEnded) min.y += inset;
    } else {
        min.x += inset;
        if (IsDoubleEnded) max.x -= inset;
    }
    rect->setOffsetMin(min);
    rect->setOffsetMax(max);
}

Engine::Canvas* UIBGScaler::RootCanvas() const {
    // Starts at the parent, so a canvas on this object itself is not considered, and nested
    // canvases are passed over until the root one.
    for (const Engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        Engine::Canvas* c = t->gameObject()->GetComponent<Engine::Canvas>();
        if (c && c->isRootCanvas()) return c;
    }
    return nullptr;
}

void UIBGScaler::Start() {
    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    Engine::Canvas* canvas = RootCanvas();
    if (!rect || !canvas) return;
    auto* canvasRect = dynamic_cast<Engine::RectTransform*>(canvas->transform());
    if (!canvasRect) return;
    const Engine::Rect area = canvasRect->rect();
    const float cw = area.width, ch = area.height, tw = textureOriginSize.x, th = textureOriginSize.y;
    // With both anchors on one point, sizeDelta is the size itself and not an offset from the
    // parent's size.
    rect->anchorMin = {0.5f, 0.5f};
    rect->anchorMax = {0.5f, 0.5f};
    float width = 0, height = 0;
    // Covers the canvas, keeping the texture's proportions. A 1080 x 1920 texture on a 1080 x 2400
    // canvas takes the height 2400 and becomes 1350 wide; on 1536 x 2048 it takes the width 1536
    // and becomes 2731 high, rounded up so that no gap is left.
    if (cw / ch < tw / th) {
        height = std::ceil(ch);
        width = std::ceil(tw * height / th);
    } else {
        width = std::ceil(cw);
        height = std::ceil(th * width / tw);
    }
    rect->sizeDelta = {width, height};

    // Centred on the canvas: the display's centre under a canvas with a camera, the
    // screen's origin without one, converted with the parent at scale 1.
    Engine::Camera* camera = canvas->worldCamera.get();
    Engine::Vector2 screenPoint{0, 0};
    if (camera) {
        const Engine::Vector2 display = canvas->renderingDisplaySize();
        screenPoint = {display.x * 0.5f, display.y * 0.5f};
    }
    // Not null here, because RootCanvas found its canvas on an ancestor. The parent's scale is put
    // back whether or not the conversion succeeds.
    Engine::Transform* parent = transform()->parent();
    const Engine::Vector3 parentScale = parent->localScale();
    parent->setLocalScale(Engine::Vector3::one());
    Engine::Vector3 world;
    if (Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(canvasRect, screenPoint, camera, world))
        rect->MovePivotTo(world);
    parent->setLocalScale(parentScale);
}

void ScreenFitCamera::Start() {
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    const float a = camera->aspect();
    if (a <= 0) return;  // no screen yet
    // Twice the orthographic size times the aspect is the visible width. With size 5 and aspect
    // 0.5 that is 5; a devWidth of 6.4 raises the size to 6.4. A view already wide enough is left
    // alone.
    if (devWidth > 2 * camera->orthographicSize * a) camera->orthographicSize = devWidth / (2 * a);
}

void CameraAdjust::Start() {
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    const float designRatio = static_cast<float>(ManualHeight) / static_cast<float>(ManualWidth);
    float h = static_cast<float>(ManualHeight);
    // A screen taller than the design widens the view to keep the design width visible: for 720 x
    // 1280 on 1080 x 2400, h becomes 1600 and the scale 1.25. Other screens keep scale 1.
    if (ScreenHeight() / ScreenWidth() > designRatio)
        h = std::nearbyint(static_cast<float>(ManualWidth) / ScreenWidth() * ScreenHeight());
    const float scale = h / static_cast<float>(ManualHeight);
    if (camera->orthographic) camera->orthographicSize *= scale;
    else camera->fieldOfView *= scale;
}

}  // namespace GameFramework
