#pragma once
// Scene components that adapt the layout to the phone's screen: the UI canvas's
// scaling for the screen's aspect (CanvasAdaptive), a notch inset of a panel on tall
// screens (AdaptiveBangs), and cameras fitted to a design size (ScreenFitCamera,
// CameraAdjust). Their results other parts read are AppSetting's IsPortrait,
// isHeightCtrWidthFixedWidth, BangsPixel and IsBangs.
#include <boost/describe.hpp>

#include "platform/AspectRatioFitter.h"
#include "platform/Camera.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace GameFramework {

enum class HorizontalAnchor { Center = 0, Left = 1, Right = 2 };
enum class VerticalAnchor { Middle = 0, Top = 1, Buttom = 2 };

class CanvasAdaptive : public Engine::Cloneable<CanvasAdaptive> {
public:
    Engine::Ref<Engine::AspectRatioFitter> aspect;
    Engine::Ref<Engine::CanvasScaler> canvas;
    float AspectWhRatio = 0;
    float whRatioConst = 0;
    float widthControlsHeightFactor = 0;
    float heightControlsWidthFactor = 1.0f;
    bool isHeightCtrWidthFixedWidth = true;

    void Awake() override;
    // Adapts again whenever the screen's ratio changed.
    void Update() override;
    void Adapt();

private:
    Engine::Routine LogDesignResolution();
};

class AdaptiveBangs : public Engine::Cloneable<AdaptiveBangs> {
public:
    static constexpr float kInset = 85;
    bool IsNeedAdaptiveBangs = false;
    bool IsDoubleEnded = false;
    static inline float currScreenRote = 0;

    void Start() override;
};

// Sizes a background image to cover its root canvas, keeping the texture's aspect.
// The anchors settings do not change the placement.
class UIBGScaler : public Engine::Cloneable<UIBGScaler> {
public:
    Engine::Vector2 textureOriginSize{2048, 2048};
    HorizontalAnchor horizontalAnchor = HorizontalAnchor::Center;
    VerticalAnchor verticalAnchor = VerticalAnchor::Middle;

    void Start() override;
    // The first root canvas among the ancestors, inactive ones included, nearest first.
    Engine::Canvas* RootCanvas() const;
};

class ScreenFitCamera : public Engine::Cloneable<ScreenFitCamera> {
public:
    float devHeight = 12.8f;  // not used
    float devWidth = 7.2f;

    void Start() override;
};

class CameraAdjust : public Engine::Cloneable<CameraAdjust> {
public:
    int ManualWidth = 720;
    int ManualHeight = 1280;

    void Start() override;
};

BOOST_DESCRIBE_STRUCT(CanvasAdaptive, (),
                      (aspect, canvas, AspectWhRatio, whRatioConst, widthControlsHeightFactor, heightControlsWidthFactor,
                       isHeightCtrWidthFixedWidth))
BOOST_DESCRIBE_STRUCT(AdaptiveBangs, (), (IsNeedAdaptiveBangs, IsDoubleEnded))
BOOST_DESCRIBE_STRUCT(UIBGScaler, (), (textureOriginSize, horizontalAnchor, verticalAnchor))
BOOST_DESCRIBE_STRUCT(ScreenFitCamera, (), (devHeight, devWidth))
BOOST_DESCRIBE_STRUCT(CameraAdjust, (), (ManualWidth, ManualHeight))

}  // namespace GameFramework
