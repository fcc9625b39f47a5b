/*
 * Measures a layout group's children and writes the result into their rects. SetLayout gathers the
 * participating children, sizes them and hands each rect to Place, while PreferredSize runs the
 * same gathering and sizing without writing anything. Nested groups meet in GetPreferredSize: an
 * outer group asks a child for its size, and that child's own group answers from its children in
 * turn. The registration code at the end makes these types and their fields, padding included,
 * known to the type registry.
 */
#include "platform/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/TypeRegistry.h"

namespace Engine {

namespace LayoutDetail {
// A disabled element has no say, so its child is laid out even when ignoreLayout is set.
bool Ignored(RectTransform& rt) {
    const auto* e = rt.gameObject()->GetComponent<LayoutElement>();
    return e && e->enabled() && e->ignoreLayout;
}
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The described fields of a group type and its padding, [left, right, top, bottom].
template <class T>
void RegisterGroupFields() {
    // The described fields must be registered first, because the next lines read them back. T
    // itself must already be in the registry, since the result of Find is dereferenced without a
    // null check.
    RegisterFields<T>();
    const TypeInfo* info = TypeRegistry::Find<T>();
    // Works on a copy of the list, which goes back whole through SetFields so that the described
    // fields stay beside padding.
    std::vector<FieldInfo> fields = info->fields;
    FieldInfo padding;
    padding.name = "padding";
    // Reads into a temporary list, so a failed read leaves the group's padding as it was. For
    // example, [4, 6, 8, 10] gives left 4, right 6, top 8 and bottom 10, while a list of three
    // sets the error and returns false.
    padding.read = [](Object& obj, const boost::json::value& v, const FieldContext& ctx, std::string& error) {
        std::vector<int> sides;
        if (!FieldKinds::Read(v, sides, ctx, error)) return false;
        if (sides.size() != 4) return error = "expected [left, right, top, bottom]", false;
        static_cast<T&>(obj).padding = {sides[0], sides[1], sides[2], sides[3]};
        return true;
    };
    padding.copy = [](Object& dst, const Object& src) { static_cast<T&>(dst).padding = static_cast<const T&>(src).padding; };
    fields.push_back(std::move(padding));
    TypeRegistry::SetFields(std::type_index(typeid(T)), std::move(fields));
}
}  // namespace LayoutDetail

// Null when the object's transform is not a RectTransform; callers have to handle that.
RectTransform* LayoutGroup::Rect() const { return dynamic_cast<RectTransform*>(transform()); }

// Looks at direct children only and keeps their order, which becomes the placing order. The test
// is each child's own active flag, not that of its parents.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (rt && rt->gameObject()->activeSelf() && !LayoutDetail::Ignored(*rt)) out.push_back(rt);
    }
    return out;
}

// Both anchors sit on one point, so sizeDelta is the full size. The position is that of the pivot,
// with y negated because it grows upward: x 10, y 20, size 100 by 40 and a centred pivot give (10
// + 50, -20 - 20) = (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {width, height};
    child.anchoredPosition = {x + child.pivot.x * width, -y - (1 - child.pivot.y) * height};
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    if (!rect) return 0;
    GameObject* go = rect->gameObject();
    if (const auto* e = go->GetComponent<LayoutElement>(); e && e->enabled()) {
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        // The larger figure wins, and an unset one is negative so it loses: preferred 50 with min
        // 80 gives 80, preferred -1 with min 30 gives 30. Zero counts as set. With both unset, the
        // group or text below decides.
        if (preferred >= 0 || min >= 0) return std::max(preferred, min);
    }
    if (const auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    if (const auto* t = go->GetComponent<Text>(); t && t->enabled()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    return 0;
}

// An uncontrolled child reports its present rect size, so placing it writes the same size back.
float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, int axis) const {
    const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    return controlled ? LayoutUtility::GetPreferredSize(&child, axis) : LayoutDetail::Axis(child.rect().size(), axis);
}

// Lengths add up along the group's axis, while across it the largest child counts. A vertical
// group with heights 20 and 30, spacing 5 and vertical padding 10 needs 65.
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto children = LaidOutChildren();
    const int along = vertical_ ? 1 : 0;
    float total = 0;
    for (RectTransform* c : children) {
        const float s = ChildSize(*c, axis);
        total = axis == along ? total + s : std::max(total, s);
    }
    // The empty check matters: size() - 1 is unsigned and would wrap to a huge count.
    if (axis == along && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* rt = Rect();
    if (!rt) return;
    const auto children = LaidOutChildren();
    const Vector2 size = rt->rect().size();
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    // These arrays are indexed by axis, 0 for width and 1 for height, so one routine serves both
    // directions.
    const float inner[2] = {size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical())};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    std::vector<float> lengths;
    float used = 0;
    for (RectTransform* c : children) {
        lengths.push_back(ChildSize(*c, along));
        used += lengths.back();
    }
    if (!children.empty()) used += spacing * static_cast<float>(children.size() - 1);
    // Space is only added, never taken away: children longer than the inner size run past it. With
    // inner 200, lengths 50 and 30 and spacing 10, used is 90 and each child gains 55.
    const float extra = control[along] && expand[along] && !children.empty() && inner[along] > used
                            ? (inner[along] - used) / static_cast<float>(children.size())
                            : 0.0f;
    float pos = static_cast<float>(vertical_ ? padding.top : padding.left);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const float length = lengths[i] + extra;
        // Holds the size across the axis, which is the height in a horizontal group.
        float width = ChildSize(c, across);
        if (control[across] && expand[across]) width = inner[across];
        const float w = vertical_ ? width : length, h = vertical_ ? length : width;
        if (vertical_) Place(c, static_cast<float>(padding.left), pos, w, h);
        else Place(c, pos, static_cast<float>(padding.top), w, h);
        pos += length + spacing;
    }
}

int GridLayoutGroup::Columns() const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    const RectTransform* rt = Rect();
    const float inner = rt ? rt->rect().width - static_cast<float>(padding.horizontal()) : 0;
    const float step = cellSize.x + spacing.x;
    // Columns need one gap fewer than cells, so adding a gap to the inner width makes the division
    // come out: (320 + 10) / 110 = 3. The result is at least 1 because callers divide by it.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step))) : 1;
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(LaidOutChildren().size());
    const int columns = Columns();
    // Rows round up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. In flexible mode the
    // columns come from the current rect width, so the preferred height depends on it too.
    const int count = axis == 0 ? std::min(n, columns) : (n + columns - 1) / columns;
    const float cell = LayoutDetail::Axis(cellSize, axis), gap = LayoutDetail::Axis(spacing, axis);
    const float content = count > 0 ? cell * static_cast<float>(count) + gap * static_cast<float>(count - 1) : 0.0f;
    return content + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
}

void GridLayoutGroup::SetLayout() {
    const auto children = LaidOutChildren();
    const int columns = Columns();
    for (size_t i = 0; i < children.size(); ++i) {
        // Index 4 with 3 columns lands in column 1, row 1.
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Place(*children[i], static_cast<float>(padding.left) + static_cast<float>(col) * (cellSize.x + spacing.x),
              static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// Descends through RectTransform children only, active or not; anything below a plain Transform is
// not reached.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    for (Transform* t : rect->children())
        if (auto* child = dynamic_cast<RectTransform*>(t)) ForceRebuildLayoutImmediate(child);
    for (LayoutGroup* g : rect->gameObject()->GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout();
}

// Types are registered before their fields, which RegisterGroupFields relies on.
void RegisterLayoutTypes() {
    TypeRegistry::Register<LayoutElement, Behaviour, Component, Object>("Engine.LayoutElement");
    TypeRegistry::Register<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, LayoutGroup, Behaviour, Component, Object>(
        "Engine.VerticalLayoutGroup");
    TypeRegistry::Register<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, LayoutGroup, Behaviour, Component,
                           Object>("Engine.HorizontalLayoutGroup");
    TypeRegistry::Register<GridLayoutGroup, LayoutGroup, Behaviour, Component, Object>("Engine.GridLayoutGroup");
    RegisterFields<LayoutElement>();
    LayoutDetail::RegisterGroupFields<VerticalLayoutGroup>();
    LayoutDetail::RegisterGroupFields<HorizontalLayoutGroup>();
    LayoutDetail::RegisterGroupFields<GridLayoutGroup>();
}

}  // namespace Engine
