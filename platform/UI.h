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
#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UIMesh.h"

namespace Engine {

class Sprite;
class Material;
class Font;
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
    // Moves the anchored position so that the pivot lies at a world point (x and y;
    // an axis whose world scale is zero stays).
    void MovePivotTo(const Vector3& world);
    // Sets the rect's width (axis 0) or height (axis 1) through its size delta,
    // anchors kept.
    void SetSizeWithCurrentAnchors(int axis, float size);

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
    // The project's table from its settings file (JSON {"sortingLayers":[names]}),
    // read by the engine at boot from "<data path>/ProjectSettings/SortingLayers.json".
    // A missing file keeps the table; an unreadable one too, with an error line.
    static constexpr const char* kProjectFile = "ProjectSettings/SortingLayers.json";
    static bool LoadProjectSettings(const std::string& path);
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
    // The size in pixels of the display the canvas renders to: the screen's.
    Vector2 renderingDisplaySize() const;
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
    // The graphic's own hit test at a screen point already inside its rect (the
    // image's alpha threshold, a polygon); true by default.
    virtual bool IsRaycastLocationValid(const Vector2& screen, Camera* eventCamera) const;

    // Mask state (Mask.h): whether enclosing masks clip it, the stencil depth
    // worked out last, whether it must be worked out again, the stencil material
    // made last.
    bool maskable = true;
    int stencilValue = 0;
    bool shouldRecalculateStencil = true;
    std::shared_ptr<Material> maskMaterial;
    // The material step: what the graphic draws with, from its base material.
    virtual std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial);
    // The material, or the default UI material, through the material step.
    std::shared_ptr<Material> materialForRendering();
    void SetMaterialDirty() { shouldRecalculateStencil = true; }

    // The mesh as last rebuilt (UIMesh.h): the graphic's own vertices, then every
    // mesh effect of its object, in component order, edits them.
    const VertexHelper& mesh() const { return mesh_.vh; }
    // Asks for a rebuild before the frame is drawn (the canvas update at the start
    // of the render phase); enabling the graphic asks for one too.
    void SetVerticesDirty();
    bool verticesDirty() const { return mesh_.dirty; }
    // Builds the mesh now.
    void Rebuild();
    int meshRebuilds() const { return mesh_.rebuilds; }
    void OnEnable() override { SetVerticesDirty(); }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // The graphic's own vertices: its rect as one quad in its colour.
    virtual void OnPopulateMesh(VertexHelper& vh) const;

private:
    // A copy starts without a mesh and without a rebuild asked for.
    struct MeshState {
        VertexHelper vh;
        bool dirty = false;
        int rebuilds = 0;
        MeshState() = default;
        MeshState(const MeshState&) {}
        MeshState& operator=(const MeshState&) { return *this; }
    };
    MeshState mesh_;
};

// The canvas update: rebuilds the meshes of the graphics that asked for it, once
// each, in the order they asked; destroyed ones are skipped.
class CanvasUpdateRegistry {
public:
    static void PerformUpdate();
    static void ResetForTests();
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
    // Pixels of the sprite with a lower alpha take no pointer hits (0: every pixel).
    float alphaHitTestMinimumThreshold = 0;
    bool IsRaycastLocationValid(const Vector2& screen, Camera* eventCamera) const override;
    // The sprite's own size in pixels, when it has a sprite.
    void SetNativeSize();

protected:
    // The image's quads by its type (UIMesh::BuildImage).
    void OnPopulateMesh(VertexHelper& vh) const override;
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    std::shared_ptr<Font> font;  // none: the renderer's fallback
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;

    // The size the text needs on one line per line break: 0.6 of the font size a
    // character (markup not counted), the font size a line.
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    // One quad per glyph (UIMesh::BuildText).
    void OnPopulateMesh(VertexHelper& vh) const override;
};

// Ray casts a pointer against the graphics it owns: those whose nearest enabled
// raycaster, walking up from the graphic to its root canvas, is this one.
class GraphicRaycaster : public Cloneable<GraphicRaycaster, BaseRaycaster> {
public:
    bool ignoreReversedGraphics = true;
    // Appends the hits at the pointer's position (not sorted; EventSystem sorts).
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
};

// The scene's event system: while one is active, pointer questions go through the
// ray casts below, and every frame (its per-frame callback) it turns the pointer
// into events (EventSystem.cpp states the rules).
class EventSystem : public Cloneable<EventSystem> {
public:
    float pixelDragThreshold = 10;
    // The first active and enabled event system; null when there is none.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (their handlers told).
    void SetSelectedGameObject(GameObject* go);
    // Every enabled raycaster's hits, front first: sorting layer, then order, then
    // later in the hierarchy.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    // The pointer record of a touch finger id, or of the mouse (-1); null when none
    // was seen.
    const PointerEventData* PointerData(int pointerId) const;

    void Update() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };
    Pointer& PointerFor(int id);
    void ProcessPress(Pointer& p, bool pressed, bool released);
    void ProcessMove(Pointer& p);
    void ProcessDrag(Pointer& p);
    void ProcessRelease(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* target);
    void SendSelected();
    Ref<GameObject> selected_;
    std::vector<Pointer> pointers_;
    std::vector<RaycastResult> hits_;
};

// The graphics under a screen point, front first: by canvas sort key (sorting
// layer, then order), then later in the hierarchy first.
std::vector<Graphic*> RaycastGraphics(const Vector2& screen);

// Whether the rect holds the point (edges included).
bool RectContains(const Rect& r, const Vector2& p);

class RectTransformUtility {
public:
    // The world point on the rect's plane under a screen point. Under a screen-space
    // canvas the UI's world space is the screen's pixels, so the point is the screen
    // point itself (z: the rect's). Under a world-space canvas the camera's ray
    // through the point meets the plane z = the rect's world z (without a camera the
    // ray runs straight along z); false when the plane lies behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    // The same point in the rect's own space (x and y); without a camera the screen
    // is seen as by an overlay canvas. False when the plane lies behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
};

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
BOOST_DESCRIBE_STRUCT(Text, (Graphic), (text, font, fontSize, alignment, supportRichText))
BOOST_DESCRIBE_STRUCT(GraphicRaycaster, (), (ignoreReversedGraphics))
BOOST_DESCRIBE_STRUCT(EventSystem, (), (pixelDragThreshold))
BOOST_DESCRIBE_STRUCT(Button, (Selectable), ())

}  // namespace Engine
