/*
 * Computes UI layout, canvas scaling, draw order, mesh rebuilds and pointer hits for the toolkit.
 * Rects and world points are worked out on demand by walking up the transform parents, ending at a
 * root screen-space canvas, whose size comes from the screen and its scaler. Graphics queue
 * themselves in a shared pending list when their vertices go stale, and the canvas update drains
 * it. Hit tests use the same world rects and canvas walks, then sort by layer, order and
 * hierarchy. The sorting layers are a shared table of names in which a name's position is its id.
 */
#include "platform/UI.h"

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <iterator>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Fields.h"
#include "platform/Font.h"
#include "platform/FileIO.h"
#include "platform/Material.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"

namespace Engine {

// ----- RectTransform -----

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0 the corners lie at -50 and 50; setting -30 gives d = 20, size 80 and position 10,
// so the upper corner is still 10 + 40 = 50.
void RectTransform::setOffsetMin(const Vector2& v) {
    const Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

// The mirror case: the position shifts by the pivot's share of the change, which keeps the
// lower-left corner still.
void RectTransform::setOffsetMax(const Vector2& v) {
    const Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vector2{d.x * pivot.x, d.y * pivot.y};
}

RectTransform* RectTransform::ParentRectTransform() const {
    return parent() ? dynamic_cast<RectTransform*>(parent()) : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = ParentRectTransform();
    return p ? p->rect() : Rect{};
}

namespace {
// The canvas that sizes this object from the screen: a root screen-space canvas on it.
const Canvas* ScreenCanvasOn(const RectTransform* rt) {
    const Canvas* c = rt->GetComponent<Canvas>();
    // Camera-space canvases pass as well as overlay ones. A nested or disabled canvas does not, so
    // its object is laid out from its parent like any other.
    if (!c || !c->enabled() || c->renderMode == RenderMode::WorldSpace || !c->isRootCanvas()) return nullptr;
    return c;
}
}  // namespace

Rect RectTransform::rect() const {
    Vector2 size;
    if (const Canvas* c = ScreenCanvasOn(this)) {
        size = c->rootSize();
    } else {
        const Rect p = ParentRect();
        // The size is the anchors' span in the parent plus sizeDelta. In a parent 800 wide,
        // anchors 0 to 1 with sizeDelta -20 give 780; equal anchors make sizeDelta the size
        // itself.
        size = {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect p = ParentRect();
    // Solves the size formula of rect() for sizeDelta: a width of 300 between anchors 0.25 and
    // 0.75 of an 800 wide parent needs 300 - 400 = -100.
    if (axis == 0) sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

// Converts the point into the parent's space and recurses until a screen canvas or an object
// without a rect parent is reached. Each level applies its own local scale, so scales multiply
// along the chain.
Vector2 RectTransform::WorldPoint(const Vector2& local) const {
    if (const Canvas* c = ScreenCanvasOn(this)) {
        const float s = c->scaleFactor();
        // The canvas's origin maps to the middle of the screen; its own anchored position and
        // local scale play no part.
        return {Screen::width() * 0.5f + local.x * s, Screen::height() * 0.5f + local.y * s};
    }
    const Vector2 scaled{local.x * localScale().x, local.y * localScale().y};
    if (const RectTransform* p = ParentRectTransform()) {
        const Rect pr = p->rect();
        // The reference point that anchoredPosition is measured from: the pivot's fraction of the
        // way between the anchors, in the parent's space.
        const Vector2 ref{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                          pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
        return p->WorldPoint(ref + anchoredPosition + scaled);
    }
    const Vector3 base = parent() ? parent()->position() : Vector3::zero();
    return Vector2{base.x, base.y} + anchoredPosition + scaled;
}

void RectTransform::MovePivotTo(const Vector3& world) {
    // The pivot's world point is affine in the anchored position, one axis each.
    const Vector2 start = anchoredPosition;
    const Vector2 at = WorldPoint({0, 0});
    // Moving by one unit and measuring again yields the world distance per unit of anchored
    // position. If that is 2 and the pivot has to go from 100 to 150, the position grows by 25.
    anchoredPosition = start + Vector2{1, 1};
    const Vector2 step = WorldPoint({0, 0}) - at;
    anchoredPosition = start;
    // A zero step means the anchored position has no effect on this axis, as on a root screen
    // canvas; dividing by it would spoil the position.
    if (step.x != 0) anchoredPosition.x += (world.x - at.x) / step.x;
    if (step.y != 0) anchoredPosition.y += (world.y - at.y) / step.y;
}

Rect RectTransform::worldRect() const {
    const Rect r = rect();
    const Vector2 a = WorldPoint({r.x, r.y}), b = WorldPoint({r.xMax(), r.yMax()});
    // A negative scale swaps the corners, so they are ordered again to keep width and height from
    // going negative.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool RectContains(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!rect) return false;
    const float planeZ = rect->position().z;
    const Canvas* canvas = nullptr;
    // The search starts at the rect's own object, and the nearest enabled canvas leads to its
    // root, whose render mode decides the case.
    for (const Transform* t = rect; t && !canvas; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) canvas = c->rootCanvas();
    if (!canvas || canvas->renderMode != RenderMode::WorldSpace || !cam) {
        worldPoint = {screenPoint.x, screenPoint.y, planeZ};
        return true;
    }
    // Depth is measured along z: a plane at 10 seen from a camera at -10 lies 20 away.
    const float distance = planeZ - cam->transform()->position().z;
    if (distance < 0) return false;
    worldPoint = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, distance});
    // Pins the result to the plane exactly, whatever rounding the camera's conversion brings.
    worldPoint.z = planeZ;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    localPoint = {};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    // A rect's world point is affine in its own point, one axis each (rotation is
    // not taken into account, as for world rects).
    const Vector2 at = rect->WorldPoint({0, 0});
    const Vector2 step = rect->WorldPoint({1, 1}) - at;
    // Inverts WorldPoint per axis: with the origin at 400 and 2 pixels per unit, world x 500 is
    // local 50. An axis scaled to zero cannot be inverted and yields 0.
    localPoint = {step.x != 0 ? (world.x - at.x) / step.x : 0, step.y != 0 ? (world.y - at.y) / step.y : 0};
    return true;
}

// ----- sorting layers -----

namespace {
std::vector<std::string>& LayerTable() {
    static std::vector<std::string> table{SortingLayer::kDefault, "UIWindow", "Top"};
    return table;
}
}  // namespace

// Ids are table positions, so replacing the table can change the id of a name; keep the name where
// an id must outlast SetLayers.
int SortingLayer::NameToID(const std::string& name) {
    const auto& t = LayerTable();
    const auto it = std::find(t.begin(), t.end(), name);
    if (it != t.end()) return static_cast<int>(it - t.begin());
    Debug::LogWarning("Sorting layer '" + name + "' does not exist; the default layer is used.");
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    const auto& t = LayerTable();
    return id >= 0 && id < static_cast<int>(t.size()) ? t[static_cast<size_t>(id)] : std::string();
}

const std::vector<std::string>& SortingLayer::Layers() { return LayerTable(); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // Every "Default" in the list is dropped before one is put in front, so id 0, the fallback of
    // NameToID, exists even for an empty list.
    names.erase(std::remove(names.begin(), names.end(), std::string(kDefault)), names.end());
    names.insert(names.begin(), kDefault);
    LayerTable() = std::move(names);
}

bool SortingLayer::LoadProjectSettings(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = FileIO::ReadAll(path, 64 * 1024);
    } catch (const std::exception&) {
        return false;  // no project file: the table stays
    }
    boost::system::error_code ec;
    const boost::json::value doc =
        boost::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec);
    const boost::json::array* list = nullptr;
    if (!ec && doc.is_object())
        if (const auto* v = doc.as_object().if_contains("sortingLayers"); v && v->is_array()) list = &v->as_array();
    std::vector<std::string> names;
    if (list)
        for (const auto& item : *list) {
            if (!item.is_string() || item.as_string().empty()) {
                // One bad entry rejects the whole list. The null pointer then leads to the error
                // branch below, before the table has been touched. An empty array is accepted and
                // leaves just the default layer.
                list = nullptr;
                break;
            }
            names.emplace_back(item.as_string());
        }
    if (!list) {
        Debug::LogError("Sorting layers: " + path + " is not a list of layer names; the table is kept");
        return false;
    }
    SetLayers(std::move(names));
    return true;
}

void SortingLayer::ResetForTests() { LayerTable() = {kDefault, "UIWindow", "Top"}; }

// ----- Canvas -----

namespace {
Canvas* EnabledCanvasAbove(const Component* c) {
    // Starts at the parent, so a canvas does not count itself. Disabled canvases are passed over.
    for (Transform* t = c->transform() ? c->transform()->parent() : nullptr; t; t = t->parent())
        if (Canvas* cv = t->gameObject()->GetComponent<Canvas>(); cv && cv->enabled()) return cv;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    while (Canvas* up = EnabledCanvasAbove(root)) root = up;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    const float s = scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A scale of zero or less falls back to 1, which keeps the division in rootSize() valid.
    return s > 0 ? s : 1;
}

int Canvas::renderOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    // Climbs one enabled canvas at a time, so the order comes from the nearest one that overrides
    // sorting, or else from the root.
    return EnabledCanvasAbove(this)->renderOrder();
}

Vector2 Canvas::rootSize() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vector2 Canvas::renderingDisplaySize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// For a reference of 800x600 on a 1600x900 screen the ratios are 2 and 1.5: Expand gives 1.5, so
// the canvas is at least the reference size on both axes, and Shrink gives 2, so it is at most
// that size.
float CanvasScaler::ScaleFor(float sw, float sh) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1;
    const float rw = sw / referenceResolution.x, rh = sh / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in log space, so opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a plain
    // average would give 1.25. The positive sizes checked above keep the logarithms finite.
    return std::exp2(std::log2(rw) * (1 - m) + std::log2(rh) * m);
}

// ----- Graphic -----

Canvas* Graphic::canvas() const {
    // Unlike EnabledCanvasAbove, this walk includes the graphic's own object.
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

namespace {
std::vector<Ref<Graphic>>& PendingRebuilds() {
    static std::vector<Ref<Graphic>> pending;
    return pending;
}
}  // namespace

void Graphic::SetVerticesDirty() {
    // The flag keeps a graphic from being queued again while a request is open.
    if (mesh_.dirty) return;
    Ref<Graphic> self(this);
    // Leaves before the flag is set; otherwise a later call would return early and the graphic
    // would not get queued.
    if (!self) return;  // not owned by an object yet
    mesh_.dirty = true;
    PendingRebuilds().push_back(self);
}

void Graphic::Rebuild() {
    // Cleared before the mesh is built, so a request made during the build is queued anew instead
    // of being dropped.
    mesh_.dirty = false;
    ++mesh_.rebuilds;
    mesh_.vh.Clear();
    OnPopulateMesh(mesh_.vh);
    if (gameObject()) UIMesh::ModifyByEffects(*gameObject(), mesh_.vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const Color32 c = Color32::From(color);
    UIVertex quad[4];
    // Corners run upper left, upper right, lower right, lower left, and the uv arrays below follow
    // the same order.
    const float xs[4] = {r.x, r.xMax(), r.xMax(), r.x}, ys[4] = {r.yMax(), r.yMax(), r.y, r.y};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        quad[i].position = {xs[i], ys[i], 0};
        quad[i].color = c;
        quad[i].uv0 = {us[i], vs[i], 0, 0};
    }
    vh.AddUIVertexQuad(quad);
}

void Text::OnPopulateMesh(VertexHelper& vh) const { UIMesh::BuildText(*this, vh); }

namespace TextSizeDetail {
// Characters of the longest line and the number of lines.
std::pair<size_t, size_t> Measure(const Text& t) {
    const std::string shown = t.supportRichText ? Debug::StripMarkup(t.text) : t.text;
    size_t longest = 0, line = 0, lines = 1;
    for (unsigned char c : shown) {
        if (c == '\n') {
            ++lines;
            line = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++line);
        }
    }
    return {longest, lines};
}
}  // namespace TextSizeDetail

float Text::preferredWidth() const {
    return static_cast<float>(TextSizeDetail::Measure(*this).first) * 0.6f * static_cast<float>(fontSize);
}

float Text::preferredHeight() const {
    // Measure reports one line even for an empty string, hence the separate zero. Two lines at
    // font size 20 need 40.
    return text.empty() ? 0.0f : static_cast<float>(TextSizeDetail::Measure(*this).second) * static_cast<float>(fontSize);
}

void CanvasUpdateRegistry::PerformUpdate() {
    // Rebuilds may ask for more; those wait for the next update.
    std::vector<Ref<Graphic>> pending;
    // Swapping empties the shared list first, so requests made during the loop cannot disturb the
    // iteration.
    pending.swap(PendingRebuilds());
    for (const Ref<Graphic>& g : pending)
        if (g && g->verticesDirty()) g->Rebuild();
}

void CanvasUpdateRegistry::ResetForTests() { PendingRebuilds().clear(); }

// Walks from the graphic up to its root canvas and needs an enabled raycaster somewhere on that
// path. The walk goes on past a group that ignores its parents, because the raycaster may sit
// higher up.
bool Graphic::HitBy(const Vector2& screen) const {
    if (!isActiveAndEnabled() || !raycastTarget) return false;
    const Canvas* c = canvas();
    const RectTransform* rt = rectTransform();
    if (!c || !rt || !RectContains(rt->worldRect(), screen)) return false;
    bool raycaster = false;
    bool groupsOpen = true;  // below an ignoring group, the groups above no longer count
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (auto* r = go->GetComponent<GraphicRaycaster>(); r && r->enabled()) raycaster = true;
        if (groupsOpen)
            if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
                // Checked before ignoreParentGroups: a group that ignores its parents can still
                // block by its own setting.
                if (!g->blocksRaycasts) return false;
                if (g->ignoreParentGroups) groupsOpen = false;
            }
        if (go->GetComponent<Canvas>() == c->rootCanvas()) break;
    }
    return raycaster;
}

namespace {
// Sibling indices from the scene root down, for hierarchy order.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

EventSystem* EventSystem::current() { return GameObject::FindObjectOfType<EventSystem>(); }

std::vector<Graphic*> RaycastGraphics(const Vector2& screen) {
    struct Hit {
        Graphic* g;
        int layer, order;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : GameObject::FindObjectsOfType<Graphic>()) {
        if (!g->HitBy(screen)) continue;
        // Not null here, since HitBy rejects a graphic without a canvas.
        const Canvas* c = g->canvas();
        hits.push_back({g, c->sortingLayerID(), c->renderOrder(), HierarchyPath(g->transform())});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        // Paths compare element by element, so {0,2} comes before {0,1,5}. A child's path extends
        // its parent's and compares greater, which puts the child in front of its parent.
        return a.path > b.path;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.g);
    return out;
}

namespace {
// The order matters: setting fields for a type that is not registered yet throws.
template <class T, class... Bases>
void RegisterWithFields(const char* fullName) {
    TypeRegistry::Register<T, Bases...>(fullName);
    RegisterFields<T>();
}

// The rect transform of a template node: the plain values, then the rect's own.
std::shared_ptr<Transform> ReadRectTransform(const boost::json::object& block, std::string& error) {
    auto t = std::make_shared<RectTransform>();
    if (!ObjectTemplates::ReadTransformValues(block, *t, error)) return nullptr;
    const std::pair<const char*, Vector2 RectTransform::*> values[] = {
        {"anchorMin", &RectTransform::anchorMin},         {"anchorMax", &RectTransform::anchorMax},
        {"anchoredPosition", &RectTransform::anchoredPosition}, {"sizeDelta", &RectTransform::sizeDelta},
        {"pivot", &RectTransform::pivot}};
    for (const auto& [key, member] : values)
        if (const auto* v = block.if_contains(key))
            if (!FieldKinds::Read(*v, (*t).*member, {}, error)) return error = std::string(key) + ": " + error, nullptr;
    for (const auto& entry : block) {
        const std::string_view key = entry.key();
        // Rejects misspelled keys instead of ignoring them. The four names listed here belong to
        // the plain transform, the rest to the table above.
        if (key != "kind" && key != "position" && key != "rotation" && key != "scale" &&
            std::none_of(std::begin(values), std::end(values), [key](const auto& e) { return key == e.first; }))
            return error = "unknown key '" + std::string(key) + "'", nullptr;
    }
    return t;
}
}  // namespace

// Each type lists its indirect bases too, because casts exist just for the bases named: without
// Component in the list, CreateAs<Component> would return null for that type.
void RegisterUIToolkitTypes() {
    TypeRegistry::Register<RectTransform, Transform, Component, Object>("Engine.RectTransform");
    RegisterWithFields<Canvas, Behaviour, Component, Object>("Engine.Canvas");
    RegisterWithFields<CanvasScaler, Behaviour, Component, Object>("Engine.CanvasScaler");
    RegisterWithFields<CanvasGroup, Behaviour, Component, Object>("Engine.CanvasGroup");
    // Graphic's constructor is protected, so this entry gets no factory: it serves lookups and
    // fields, but cannot be created by name.
    RegisterWithFields<Graphic, Behaviour, Component, Object>("Engine.Graphic");
    RegisterWithFields<Image, Graphic, Behaviour, Component, Object>("Engine.Image");
    RegisterWithFields<Text, Graphic, Behaviour, Component, Object>("Engine.Text");
    RegisterWithFields<GraphicRaycaster, Behaviour, Component, Object>("Engine.GraphicRaycaster");
    RegisterWithFields<Camera, Behaviour, Component, Object>("Engine.Camera");
    TypeRegistry::Register<Button, Selectable, Behaviour, Component, Object>("Engine.Button");
    RegisterFields<Button>();
    TypeRegistry::Register<EventSystem, Behaviour, Component, Object>("Engine.EventSystem");
    ObjectTemplates::SetTransformKind("rect", ReadRectTransform);
}

}  // namespace Engine
