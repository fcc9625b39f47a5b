/*
 * Changes to the data only mark the list dirty, and OnUpdate then runs Refresh once for all of
 * them. Refresh sizes the content, works out the visible index range from the content's position,
 * moves rows between the active list and the pool, and lets MyLayout place them. Rows are
 * rewritten when that range changes or a refresh is forced. Scrolling comes in through the
 * scrollbar listeners, which mark the list dirty as well.
 */
#pragma once
// The debugger's recycling list: shows a list of any length through a scroll view
// while only the visible rows exist, taken from a pool, refreshed with the data at
// their index and placed by MyLayout. The content's leading padding stands in for
// the rows above the visible range. The list can follow its end: appended data
// stays in view until the user drags back, and following starts again once the
// user scrolls back to the end.
//
// Rows are components implementing DynamicScrollItemBase; they are made from the
// template only when the pool is empty and never destroyed. Main thread only; the
// owner calls OnUpdate once per frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "debugger/scroll/MyLayout.h"
#include "platform/Controls.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/UI.h"

namespace GameFramework {

// What the list calls on a row. The list also uses the row's transform and gets it through
// GetComponent, so a row type has to be an engine component as well.
template <class DataType, class ViewSetting>
class DynamicScrollItemBase {
public:
    virtual ~DynamicScrollItemBase() = default;
    // The data index the row shows.
    virtual int32_t Index() const = 0;
    // Once, when the row is made: the row becomes a child of the list's content.
    virtual void Init(Engine::RectTransform* parent) = 0;
    // Called again on reused rows, so it has to replace whatever the row showed before. Index must
    // return the given index afterwards, because the list finds its rows by it.
    virtual void Refresh(const DataType& data, int32_t index, const ViewSetting& viewSetting) = 0;
    // Called with false when the row goes to the pool and with true when it is taken out.
    virtual void SetActive(bool on) = 0;
};

// The data indices covered by the last refresh that wrote rows. While scrolling, end is first plus
// the number of cells and may pass the data: with 10 entries, first 8 and 5 cells the range is 8
// to 13, and filling stops after entry 9.
struct ShowRange {
    int32_t first = 0;
    int32_t end = 0;
    bool operator==(const ShowRange&) const = default;
};

// The index arithmetic treats all rows as equally long. DataType needs to be comparable with ==
// only if RemoveData is used.
template <class ItemType, class DataType, class ViewSetting>
class DynamicScrollView {
public:
    // The pointers are kept but not owned, so the objects behind them have to outlive the list's
    // use. The scroll direction, spacing and row size are read here once; of these only the row
    // size can be set later.
    DynamicScrollView(Engine::ScrollRect* scrollRect, Engine::RectTransform* viewport, Engine::RectTransform* content,
                      ItemType* itemPrefab, ViewSetting viewSetting)
        : m_ScrollRect(scrollRect), m_Viewport(viewport), m_Content(content), m_ItemPrefab(itemPrefab),
          m_ViewSetting(std::move(viewSetting)) {
        if (scrollRect->horizontal && scrollRect->vertical)
            throw GameFrameworkException("目前不支持同时垂直跟水平滚动");
        m_IsVertical = scrollRect->vertical;
        m_VerticalScrollbar = scrollRect->verticalScrollbar.get();
        m_HorizontalScrollbar = scrollRect->horizontalScrollbar.get();
        // The bars may outlive the list: their listeners hold it weakly.
        for (Engine::Scrollbar* bar : {m_VerticalScrollbar, m_HorizontalScrollbar})
            if (bar)
                bar->onValueChanged.AddListener([weak = std::weak_ptr<DynamicScrollView*>(self_)](float v) {
                    // The lock fails once the list is gone, and a late event then does nothing.
                    if (auto self = weak.lock()) (*self)->OnScrollbarValueChanged(v);
                });
        scrollRect->movementType = Engine::ScrollRect::MovementType::Clamped;
        m_LayoutGroup = content->gameObject()->template GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
        if (!m_LayoutGroup) {
            auto* group = content->gameObject()->template AddComponent<Engine::VerticalLayoutGroup>();
            group->childControlWidth = group->childControlHeight = false;
            group->childForceExpandWidth = group->childForceExpandHeight = false;
            // Rows are stretched across the scroll direction only. Along it they keep the
            // template's length, which the range calculation depends on.
            if (m_IsVertical) group->childForceExpandWidth = group->childControlWidth = true;
            else group->childForceExpandHeight = group->childControlHeight = true;
            m_LayoutGroup = group;
        }
        m_Spacing = m_LayoutGroup->spacing;
        m_PrefabSize = static_cast<Engine::RectTransform*>(itemPrefab->transform())->rect().size();
        m_Layout.root = content;
        m_Layout.isVertical = m_IsVertical;
        m_Layout.prefabSize = m_PrefabSize;
        // The content's size is set by UpdateContentSize instead.
        m_Layout.setRootSize = false;
        m_Layout.spacing = m_LayoutGroup->spacing;
        m_Layout.padding = Padding(m_LayoutGroup->padding);
        m_StickToEnd = true;
        SetDirty(false);
    }
    ~DynamicScrollView() = default;
    DynamicScrollView(const DynamicScrollView&) = delete;
    DynamicScrollView& operator=(const DynamicScrollView&) = delete;

    int32_t Count() const { return static_cast<int32_t>(m_Datas.size()); }
    Engine::Vector2 PrefabSize() const { return m_PrefabSize; }
    // Forced, because the visible range can stay the same although the rows' sizes and places
    // change.
    void SetPrefabSize(const Engine::Vector2& size) {
        m_PrefabSize = size;
        m_Layout.prefabSize = size;
        SetDirty(true);
    }

    void SetDatas(const std::vector<DataType>& datas) {
        m_Datas = datas;
        SetDirty(false);
    }
    void AddData(DataType data) {
        m_Datas.push_back(std::move(data));
        SetDirty(false);
    }
    void RemoveData(const DataType& data) {
        // Only the first equal entry is removed.
        if (auto it = std::find(m_Datas.begin(), m_Datas.end(), data); it != m_Datas.end()) m_Datas.erase(it);
        SetDirty(false);
    }
    void ChangeData(int32_t index, DataType data) {
        if (index < 0 || index >= Count()) {
            CLog::Error("索引异常,index=" + std::to_string(index));
            return;
        }
        m_Datas[static_cast<size_t>(index)] = std::move(data);
        // A change inside the shown range has to be forced, since an unchanged range would leave
        // the row with its old data. Entries outside it are read when they scroll into view.
        SetDirty(m_ShowRange.first <= index && index <= m_ShowRange.end);
    }
    void ClearData() {
        m_Datas.clear();
        // The refresh of an empty list leaves the force flag set, so the next data is drawn even
        // if it fills the same range as before.
        SetDirty(true);
    }
    void SetDirty(bool force) {
        m_IsDirty = true;
        // A pending forced refresh is not cancelled by a later call with false.
        if (force) m_ForceRefresh = true;
    }

    // Scrolls just far enough to bring the row into view, with some rows of margin, and picks the
    // nearer of two positions.
    void MoveToIndex(int32_t index) {
        const float w = m_PrefabSize.x, h = m_PrefabSize.y, s = m_Spacing;
        Engine::Vector2& p = m_Content->anchoredPosition;
        const Engine::Vector2 view = m_Viewport->rect().size();
        if (m_IsVertical) {
            // At e the row lies two row heights below the top of the view, and g is the lower
            // bound. With h 20, s 0, index 10 and a view of 200, e is 160 and g is 60: from 0 the
            // list moves to 60, from 300 to 160, and at 100 it stays.
            const float e = (h + s) * static_cast<float>(index) - 2 * h;
            const float g = e - view.y + 5 * h;
            if (p.y > e || p.y < g) p.y = std::abs(e - p.y) < std::abs(g - p.y) ? e : g;
        } else {
            const float e = -(w + s) * static_cast<float>(index) + 2 * w;
            if (p.x != e) {
                const float g = e + view.x - 5 * w;
                p.x = std::abs(e - p.x) < std::abs(g - p.x) ? e : g;
            }
        }
        // While following is on, the next refresh would pull the content back to the end, so it is
        // switched off for any other row.
        if (m_StickToEnd && index != Count() - 1) m_StickToEnd = false;
        // Speed left from a drag would otherwise carry the content away from the new position.
        m_ScrollRect->StopMovement();
        SetDirty(true);
    }

    void OnUpdate() {
        const Engine::Vector2 p = m_Content->anchoredPosition;
        if (m_StickToEnd) {
            // Moving back ends the following only while a button or finger is down, so a shift
            // without user input does not end it. Vertical content moves back as y falls,
            // horizontal content as x rises.
            const bool held = Engine::Input::GetMouseButton(0) || Engine::Input::touchCount() > 0;
            const bool movedBack = m_IsVertical ? p.y < m_LastContentPos.y : p.x > m_LastContentPos.x;
            if (held && movedBack) m_StickToEnd = false;
        } else if (m_IsVertical) {
            // Following resumes only on movement towards the end, so merely resting near it does
            // not switch it on.
            if (p.y > m_LastContentPos.y && m_VerticalScrollbar && m_VerticalScrollbar->value() <= 0.005f)
                m_StickToEnd = true;
        } else if (p.x < m_LastContentPos.x && m_HorizontalScrollbar && m_HorizontalScrollbar->value() >= 0.005f) {
            m_StickToEnd = true;
        }
        if (m_IsDirty) Refresh();
        // Saved after the refresh, so that a shift made by Refresh itself is not taken for a
        // user's movement in the next update.
        m_LastContentPos = {m_Content->anchoredPosition.x, m_Content->anchoredPosition.y, 0};
    }

    void Refresh() {
        const int32_t n = Count();
        if (n == 0) {
            ReleaseAllItems();
            m_IsDirty = false;
            return;
        }
        // Comes first, because following the end moves the content here and the range below is
        // worked out from that position.
        UpdateContentSize();
        const Engine::Vector2 view = m_Viewport->rect().size();
        if (view.sqrMagnitude() < 1e-10f) return;  // no size yet: tried again at the next update
        Engine::Vector2& p = m_Content->anchoredPosition;
        const float w = m_PrefabSize.x, h = m_PrefabSize.y;
        // If all rows fit, each entry gets its own row and the content stays at its start.
        const bool fits = m_IsVertical ? view.y >= m_ContentSize.y : view.x >= m_ContentSize.x;
        if (fits) {
            (m_IsVertical ? p.y : p.x) = 0;
            SetLeadingPadding(0);
            if (!(m_ShowRange == ShowRange{0, n}) || m_ForceRefresh) {
                m_ShowRange = {0, n};
                m_ForceRefresh = false;
                ReleaseAllItems();
                // GetItem puts each row last among its siblings, so the child order matches the
                // data order.
                for (int32_t i = 0; i < n; ++i) GetItem()->Refresh(m_Datas[static_cast<size_t>(i)], i, m_ViewSetting);
            }
        } else {
            const float step = (m_IsVertical ? h : w) + m_Spacing;
            const float offset = m_IsVertical ? p.y : -p.x;
            int32_t first = 0;
            int32_t leading = 0;
            if (offset > 0 && step > 0) {
                // With rows of 30, a spacing of 5 and an offset of 100, the step is 35, so two
                // rows lie fully above the view: first is 2 and leading is 70.
                first = static_cast<int32_t>(std::floor(offset / step));
                leading = static_cast<int32_t>(std::nearbyint(static_cast<float>(first) * step));
            }
            SetLeadingPadding(leading);
            const float cell = m_IsVertical ? h : w;
            const float viewLength = m_IsVertical ? view.y : view.x;
            // Continuing that example with a view of 200: (200 + 100 - 70) / 30 rounds up to 8
            // cells, so the range is 2 to 10. Spacing is left out of the divisor, which gives a
            // few rows more rather than fewer. A cell length of 0 would divide by zero, so the
            // data count is used.
            const int32_t cells = cell > 0 ? static_cast<int32_t>(std::ceil((viewLength + offset - static_cast<float>(leading)) / cell)) : n;
            const ShowRange range{first, first + cells};
            if (!(range == m_ShowRange) || m_ForceRefresh) {
                m_ForceRefresh = false;
                m_ShowRange = range;
                // Rows that left the range are gathered before any is filled, so they can be
                // reused at once without going through the pool.
                m_RecycleItems.clear();
                for (ItemType* item : m_ActiveItems)
                    if (item->Index() < range.first || item->Index() > range.end) m_RecycleItems.push_back(item);
                for (int32_t k = 0; k < cells; ++k) {
                    const int32_t i = first + k;
                    // The cell count takes no account of where the data ends.
                    if (i < 0 || i >= n) break;
                    ItemType* row = nullptr;
                    // A row already showing this index is kept; next come rows that left the
                    // range, and then the pool or a new copy.
                    for (ItemType* item : m_ActiveItems)
                        if (item->Index() == i) {
                            row = item;
                            break;
                        }
                    if (!row && !m_RecycleItems.empty()) {
                        row = m_RecycleItems.front();
                        m_RecycleItems.erase(m_RecycleItems.begin());
                    }
                    if (!row) row = GetItem();
                    row->Refresh(m_Datas[static_cast<size_t>(i)], i, m_ViewSetting);
                    // Reused rows can come from either end of the list, so their place among the
                    // siblings has to be set again.
                    row->transform()->SetSiblingIndex(k);
                }
                // Rows still left over are hidden and go to the pool.
                for (ItemType* item : std::vector<ItemType*>(m_RecycleItems)) ReleaseItem(item);
                m_RecycleItems.clear();
            }
        }
        // Also needed when the range is unchanged, because the padding or the content size may
        // have changed.
        m_Layout.Refresh();
        m_IsDirty = false;
    }

    // The data, the rows and the state, for the owner and its tests.
    std::vector<DataType> m_Datas;
    // Not in index order, since reused rows keep their place here; look a row up by its Index.
    std::vector<ItemType*> m_ActiveItems;
    // Hidden rows waiting for reuse, taken from the front.
    std::vector<ItemType*> m_PoolItems;
    // Filled and emptied within one Refresh. Its rows stay in m_ActiveItems too until they are
    // released.
    std::vector<ItemType*> m_RecycleItems;
    Engine::ScrollRect* m_ScrollRect;
    Engine::Scrollbar* m_VerticalScrollbar = nullptr;
    Engine::Scrollbar* m_HorizontalScrollbar = nullptr;
    Engine::RectTransform* m_Viewport;
    Engine::RectTransform* m_Content;
    ItemType* m_ItemPrefab;
    Engine::HorizontalOrVerticalLayoutGroup* m_LayoutGroup = nullptr;
    MyLayout m_Layout;
    ViewSetting m_ViewSetting;
    Engine::Vector2 m_PrefabSize{};
    float m_Spacing = 0;
    bool m_IsVertical = true;
    bool m_StickToEnd = true;
    ShowRange m_ShowRange;
    // The length of all rows with their gaps, without padding. Only the component along the scroll
    // direction is used.
    Engine::Vector2 m_ContentSize{};
    // The content's position at the end of the last update, compared in the next one to tell the
    // scroll direction.
    Engine::Vector3 m_LastContentPos{};
    bool m_IsDirty = false;
    // Makes the next refresh rewrite the rows even if the range is unchanged; cleared once they
    // are written.
    bool m_ForceRefresh = false;

private:
    // Handed to the scrollbar listeners as a weak pointer, so it expires together with the list.
    // As a member with an initialiser it is ready before the constructor's body adds the
    // listeners.
    std::shared_ptr<DynamicScrollView*> self_ = std::make_shared<DynamicScrollView*>(this);

    void UpdateContentSize() {
        const float n = static_cast<float>(Count());
        // There is one gap fewer than rows: 10 rows of 30 with a spacing of 5 make 345. Called
        // only with at least one entry.
        m_ContentSize = {m_PrefabSize.x * n + m_Spacing * (n - 1), m_PrefabSize.y * n + m_Spacing * (n - 1)};
        const Engine::Vector2 view = m_Viewport->rect().size();
        if (m_IsVertical) {
            m_Content->SetSizeWithCurrentAnchors(1, m_ContentSize.y);
            // Puts the last row at the lower edge of the view: 345 - 200 = 145. For content
            // shorter than the view this is negative, and Refresh then sets the position to 0.
            if (m_StickToEnd) m_Content->anchoredPosition.y = m_ContentSize.y - view.y;
        } else {
            m_Content->SetSizeWithCurrentAnchors(0, m_ContentSize.x);
            if (m_StickToEnd) m_Content->anchoredPosition.x = -(m_ContentSize.x - view.x);
        }
    }
    // MyLayout has its own copy of the padding, so both are written to keep them equal.
    void SetLeadingPadding(int32_t value) {
        if (m_IsVertical) {
            m_LayoutGroup->padding.top = value;
            m_Layout.padding.top = value;
        } else {
            m_LayoutGroup->padding.left = value;
            m_Layout.padding.left = value;
        }
    }
    ItemType* GetItem() {
        ItemType* item = nullptr;
        if (!m_PoolItems.empty()) {
            item = m_PoolItems.front();
            m_PoolItems.erase(m_PoolItems.begin());
        } else {
            Engine::GameObject* copy = Engine::GameObject::Instantiate(m_ItemPrefab->gameObject());
            item = copy->template GetComponent<ItemType>();
            // Only for a new copy; a row from the pool already belongs to the content.
            item->Init(m_Content);
        }
        item->SetActive(true);
        item->transform()->SetAsLastSibling();
        m_ActiveItems.push_back(item);
        return item;
    }
    void ReleaseItem(ItemType* item) {
        auto it = std::find(m_ActiveItems.begin(), m_ActiveItems.end(), item);
        // A row that is not active is left alone, so releasing it twice does no harm.
        if (it == m_ActiveItems.end()) return;
        item->SetActive(false);
        if (std::find(m_PoolItems.begin(), m_PoolItems.end(), item) == m_PoolItems.end()) m_PoolItems.push_back(item);
        m_ActiveItems.erase(it);
    }
    void ReleaseAllItems() {
        for (ItemType* item : m_ActiveItems) {
            item->SetActive(false);
            m_PoolItems.push_back(item);
        }
        m_ActiveItems.clear();
    }
    // Not forced: scrolling within the same range keeps the rows as they are and only updates
    // padding and layout.
    void OnScrollbarValueChanged(float) { SetDirty(false); }
};

}  // namespace GameFramework
