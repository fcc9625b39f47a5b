#pragma once
// The UI toolkit of the engine stand-in: rect transforms, canvases with their
// scaler, canvas groups, graphics (images, texts), graphic raycasters and the
// sorting-layer table. Rects follow from anchors, pivot and offsets in the parent
// rect; a root canvas's rect from the screen through its scaler. Overlay canvases
// place their content in screen pixels (the root canvas's world rect is the
// screen), so a world rect is also where the element lies on the screen.
#include <boost/describe.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {

class Sprite;
class Material;
class Camera;

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Offsets of the rect's lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(const Vector2& v);
    void setOffsetMax(const Vector2& v);

    // The rect in the object's own space (the pivot at the origin).
    Rect rect() const;
    // The rect in world space (screen pixels under an overlay canvas); scale applies,
    // rotation is not taken into account.
    Rect worldRect() const;
    // A point of the object's own space in world space.
    Vector2 WorldPoint(const Vector2& local) const;

    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<RectTransform>(*this); }

private:
    // The parent's rect in the parent's own space; null size without a rect parent.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The project's sorting layers by name; the position in the table orders them.
class SortingLayer {
public:
    static constexpr const char* kDefault = "Default";
    // Id of a layer name; 0 (the default layer) with a warning for a name the
    // table does not hold.
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    static const std::vector<std::string>& Layers();
    // Replaces the table ("Default" is kept first).
    static void SetLayers(std::vector<std::string> names);
    static void ResetForTests();
};

class Canvas : public Cloneable<Canvas> {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = SortingLayer::kDefault;
    float planeDistance = 100;
    Ref<Camera> worldCamera;

    int sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName); }
    // A root canvas has no enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit: the scaler's on a root canvas, else the root's.
    float scaleFactor() const;
    // The sort key: a nested canvas without override sorting sorts with its root.
    int renderOrder() const;
    // Size of a root canvas's rect: the screen divided by the scale factor.
    Vector2 rootSize() const;
};

class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Anything drawn on a canvas.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // Whether the pointer at a screen point hits it: active and enabled, a raycast
    // target, inside its rect, and no canvas group above it blocks raycasts.
    bool HitBy(const Vector2& screen) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
};

class GraphicRaycaster : public Cloneable<GraphicRaycaster> {
public:
    bool ignoreReversedGraphics = true;
};

// The scene's event system: while one is active, pointer questions go through the
// ray casts below.
class EventSystem : public Cloneable<EventSystem> {
public:
    // The first active and enabled event system; null when there is none.
    static EventSystem* current();
};

// The graphics under a screen point, front first: by canvas sort key (sorting
// layer, then order), then later in the hierarchy first.
std::vector<Graphic*> RaycastGraphics(const Vector2& screen);

// Whether the rect holds the point (edges included).
bool RectContains(const Rect& r, const Vector2& p);

// Registers the toolkit's components under their full names ("Engine.Canvas", ...)
// with their described fields, and the templates' rect transform kind "rect":
//   "transform":{"kind":"rect", "position":..., "scale":..., "anchorMin":[x,y],
//                "anchorMax":[x,y], "anchoredPosition":[x,y], "sizeDelta":[x,y],
//                "pivot":[x,y]}
void RegisterUIToolkitTypes();

BOOST_DESCRIBE_STRUCT(RectTransform, (), (anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot))
BOOST_DESCRIBE_STRUCT(Canvas, (), (renderMode, overrideSorting, sortingOrder, sortingLayerName, planeDistance, worldCamera))
BOOST_DESCRIBE_STRUCT(CanvasScaler, (), (uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight))
BOOST_DESCRIBE_STRUCT(CanvasGroup, (), (alpha, interactable, blocksRaycasts, ignoreParentGroups))
BOOST_DESCRIBE_STRUCT(Graphic, (), (color, raycastTarget, material))
BOOST_DESCRIBE_STRUCT(Image, (Graphic), (sprite, type, fillMethod, fillAmount, fillClockwise, fillOrigin, preserveAspect))
BOOST_DESCRIBE_STRUCT(Text, (Graphic), (text, fontSize, alignment, supportRichText))
BOOST_DESCRIBE_STRUCT(GraphicRaycaster, (), (ignoreReversedGraphics))
BOOST_DESCRIBE_STRUCT(EventSystem, (), ())
BOOST_DESCRIBE_STRUCT(Button, (), (interactable))

}  // namespace Engine
