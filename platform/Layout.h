#pragma once
// The UI toolkit's automatic layout: vertical, horizontal and grid layout groups
// place the active children of their rect (those without an ignoring layout
// element) from its top-left corner inward, after the padding, a spacing apart.
//  - Vertical and horizontal groups: along their axis, a child takes its preferred
//    size when the group controls that size (a layout element's preferred size,
//    else a text's preferred size, else 0), else keeps its own. Force-expand
//    stretches controlled children: across the axis to the group's inner size,
//    along it by sharing the space left over equally.
//  - Grid groups: cells of one size, row by row, as many columns as fit (or as many
//    as a fixed column count says).
// Groups lay out at every late update and at once through LayoutRebuilder.
#include <boost/describe.hpp>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace Engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// A child's own layout figures; a negative figure is unset.
class LayoutElement : public Cloneable<LayoutElement, Behaviour> {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    void LateUpdate() override { SetLayout(); }
    // Places the children now.
    virtual void SetLayout() = 0;
    // The size the group needs for its children (axis 0 width, 1 height).
    virtual float PreferredSize(int axis) const = 0;

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    RectTransform* Rect() const;
    // Anchors the child at the parent's top-left corner and puts its rect at
    // (x, y) below and right of that corner, with the size given.
    static void Place(RectTransform& child, float x, float y, float width, float height);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    void SetLayout() override;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    float ChildSize(RectTransform& child, int axis) const;
    bool vertical_;
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1 };
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void SetLayout() override;
    float PreferredSize(int axis) const override;

private:
    int Columns() const;
};

class LayoutRebuilder {
public:
    // Lays out the rect's groups and those below it now (inner groups first).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

class LayoutUtility {
public:
    // What a layout group uses for a child: its layout element's preferred size,
    // else its own group's or text's preferred size, else 0.
    static float GetPreferredSize(RectTransform* rect, int axis);
};

BOOST_DESCRIBE_STRUCT(LayoutElement, (), (ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight))
// The padding loads as the field "padding", [left, right, top, bottom] (whole
// numbers), registered beside the described fields.
BOOST_DESCRIBE_STRUCT(LayoutGroup, (), ())
BOOST_DESCRIBE_STRUCT(HorizontalOrVerticalLayoutGroup, (LayoutGroup),
                      (spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight))
BOOST_DESCRIBE_STRUCT(VerticalLayoutGroup, (HorizontalOrVerticalLayoutGroup), ())
BOOST_DESCRIBE_STRUCT(HorizontalLayoutGroup, (HorizontalOrVerticalLayoutGroup), ())
BOOST_DESCRIBE_STRUCT(GridLayoutGroup, (LayoutGroup), (cellSize, spacing, constraint, constraintCount))

// Registers the layout types under their full names ("Engine.VerticalLayoutGroup", ...).
void RegisterLayoutTypes();

}  // namespace Engine
