// The console window: set-up over its template, the per-frame hand-over, the
// switches, search, selection, clear, save and copy, the layout by orientation and
// the skin.
#include <charconv>
#include <system_error>
#include <utility>

#include "core/log/CLog.h"
#include "debugger/console/ConsoleItemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/feishu/FeiShuTools.h"
#include "debugger/scroll/DynamicScrollView.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/StringTools.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/Button.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/Layout.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace GameFramework {

using LogList = DynamicScrollView<ConsoleItemKalm, std::shared_ptr<ConsoleLog>, const ConsoleWindowKalm::LogItemViewSetting*>;

// Everything the window builds at run time. Initialize makes it once and keeps it behind state_,
// so a null here means "not set up yet" and the handlers below test for it. The list is given the
// address of viewSetting, so a Parts must stay where it was made; members are destroyed in reverse
// order, which takes the list away before the setting it points to.
struct ConsoleWindowKalm::Parts {
    Engine::Ref<Engine::VerticalLayoutGroup> verticalLayout;
    Engine::Ref<Engine::LayoutElement> logScrollElement;
    LogItemViewSetting viewSetting;
    std::unique_ptr<LogList> logScrollView;
    std::unique_ptr<ToggleBtn> toggles[kSwitchCount];
    // Frames counted since fpsWindowStart; MeasureFps restarts both together.
    int32_t fpsFrames = 0;
    bool fpsFirstUpdate = true;
    double fpsWindowStart = 0;
    // Row size while time, scene and frame rate are all hidden; showing one or more of them takes
    // the tall size.
    Engine::Vector2 rowSizeShort{100, 20};
    Engine::Vector2 rowSizeTall{100, 40};
    // Read once, before a layout has run: a landscape layout overwrites the pane's height, and
    // portrait needs the authored one back.
    float detailHeight = 0;
    // The id of the scene-load subscription; 0 means there is none to remove.
    int sceneLoadedId = 0;
    // The store's clear count last seen: a change the window did not make means the
    // store emptied itself at its cap.
    int32_t clearCount = 0;
};

namespace ConsoleWindowDetail {

// Returned by reference so that SetSendersForTests can replace the function in place; the default
// is set at the first call.
ConsoleWindowKalm::FileSender& FileSend() {
    static ConsoleWindowKalm::FileSender send = &FeiShuTools::SendLogsFileToFeishu;
    return send;
}
ConsoleWindowKalm::TextSender& TextSend() {
    static ConsoleWindowKalm::TextSender send = &FeiShuTools::SendLogsTextToFeishu;
    return send;
}

// Null for a null component, and also for one whose transform is not a RectTransform, so callers
// need a single check.
Engine::RectTransform* RectOf(const Engine::Component* c) {
    return c ? dynamic_cast<Engine::RectTransform*>(c->transform()) : nullptr;
}

// Independent of the locale: the separator is a point everywhere. 3.14159 gives "3.14". A value
// too long for the buffer, such as 1e70 with its 71 digits before the point, makes to_chars report
// an error and gives "0.00".
std::string TwoDecimals(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

// A text cut to a number of UTF-16 units and marked, when it is longer.
std::string Limited(std::string_view text, size_t units) {
    // The limit is in UTF-16 units, not bytes, and a text of exactly that length is returned
    // whole. The mark is added after the cut, so a shortened text can be longer than the limit by
    // the mark.
    if (Debugger::StringTools::Utf16Length(text) <= units) return std::string(text);
    return ConsoleItemKalm::Cut(text, units) + ConsoleWindowKalm::kCutMark;
}

// Takes the null that an unassigned template reference yields. The vertices are marked dirty after
// the assignment so that the new text gets drawn.
void SetText(Engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    text->SetVerticesDirty();
}

void Paint(Engine::Graphic* g, const Engine::Color& colour) {
    if (!g) return;
    g->color = colour;
    g->SetVerticesDirty();
}

}  // namespace ConsoleWindowDetail

// An empty function puts the default sender back, so a test can undo its replacement by passing
// two empty ones.
void ConsoleWindowKalm::SetSendersForTests(FileSender file, TextSender text) {
    ConsoleWindowDetail::FileSend() = file ? std::move(file) : FileSender(&FeiShuTools::SendLogsFileToFeishu);
    ConsoleWindowDetail::TextSend() = text ? std::move(text) : TextSender(&FeiShuTools::SendLogsTextToFeishu);
}

// The rows hold only this setting, so a click on one reaches the window through here.
void ConsoleWindowKalm::LogItemViewSetting::SetSelectLog(const std::shared_ptr<ConsoleLog>& log) const {
    if (window) window->OnSelectLog(log);
}

// The id is an index into the store's samples; a negative one or one past the end gives null. The
// pointer leads into a vector, so use it at once: it may dangle as soon as the samples grow or are
// emptied.
const ConsoleSample* ConsoleWindowKalm::LogItemViewSetting::GetSampleByID(int32_t id) const {
    if (!handler || id < 0 || static_cast<size_t>(id) >= handler->samples.size()) return nullptr;
    return &handler->samples[static_cast<size_t>(id)];
}

Engine::RectTransform* ConsoleWindowKalm::Root() { return dynamic_cast<Engine::RectTransform*>(transform()); }

const ConsoleWindowKalm::LogItemViewSetting* ConsoleWindowKalm::viewSetting() const {
    const Parts* p = parts();
    return p ? &p->viewSetting : nullptr;
}

// Null before Initialize, after OnDestroy and for a value outside the switches.
ToggleBtn* ConsoleWindowKalm::toggle(Switch which) const {
    const Parts* p = parts();
    return p && which >= 0 && which < kSwitchCount ? p->toggles[which].get() : nullptr;
}

// The list's own vector, not a copy: later changes to the list show through the pointer. Null when
// the list could not be made.
const std::vector<std::shared_ptr<ConsoleLog>>* ConsoleWindowKalm::listData() const {
    const Parts* p = parts();
    return p && p->logScrollView ? &p->logScrollView->m_Datas : nullptr;
}

std::vector<ConsoleItemKalm*> ConsoleWindowKalm::activeRows() const {
    const Parts* p = parts();
    return p && p->logScrollView ? p->logScrollView->m_ActiveItems : std::vector<ConsoleItemKalm*>();
}

// Builds the window over its template; a second call returns at once because the parts exist. The
// order matters: the parts come before whatever reaches them through state_, and the toggles
// before the listeners that use them.
void ConsoleWindowKalm::Initialize(const ObjectArray&) {
    if (parts()) return;
    // The store is shared by the process and may already hold lines from before this window; it is
    // made here only when nobody has made it yet.
    if (!logHandler()) InitStaticMember();
    ConsoleLogHandler& store = *logHandler();
    *state_ = std::make_shared<Parts>();
    Parts& p = **state_;
    // 1. The layout parts and the detail pane's authored height.
    p.verticalLayout = gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    Engine::ScrollRect* scroll = m_LogScroll.get();
    if (scroll) p.logScrollElement = scroll->gameObject()->GetComponent<Engine::LayoutElement>();
    if (Engine::RectTransform* detail = m_DetailedInfoTf.get()) p.detailHeight = detail->rect().height;
    // 2, 3. What the rows receive, and the list over the scroll view.
    p.viewSetting.window = this;
    p.viewSetting.handler = &store;
    // Starting from the store's present count keeps emptyings from before this window from looking
    // like a new one at the first update.
    p.clearCount = store.clearCount;
    Engine::Transform* viewport = scroll ? scroll->transform()->Find("Viewport") : nullptr;
    Engine::Transform* content = scroll ? scroll->transform()->Find("Viewport/Content") : nullptr;
    if (scroll && viewport && content && m_LogItemPrefab.get()) {
        // A list that cannot be made is logged and the window carries on without it: switches,
        // counts and saving still work, and each use of logScrollView tests for null.
        try {
            p.logScrollView = std::make_unique<LogList>(scroll, dynamic_cast<Engine::RectTransform*>(viewport),
                                                        dynamic_cast<Engine::RectTransform*>(content),
                                                        m_LogItemPrefab.get(), &p.viewSetting);
        } catch (const std::exception& e) {
            CLog::Error("控制台列表创建失败", e.what());
        }
    } else {
        CLog::Error("控制台窗口模板缺少列表");
    }
    // 4, 5. The buttons, the scene label and the search field.
    MakeToggles(store);
    if (Engine::Button* clear = m_SettingBtns.empty() ? nullptr : m_SettingBtns[0].get())
        clear->onClick.AddListener([self = Engine::Ref<ConsoleWindowKalm>(this)] {
            if (ConsoleWindowKalm* w = self.get()) w->OnClearClick();
        });
    p.toggles[kScene]->SetText(store.currentScene);
    if (Engine::InputField* input = m_InputField.get()) {
        // Set before the listener is added, so putting the stored filter into the field does not
        // count as typing.
        input->setText(store.filterText);
        input->onValueChanged.AddListener([self = Engine::Ref<ConsoleWindowKalm>(this)](const std::string& text) {
            if (ConsoleWindowKalm* w = self.get()) w->OnFilterTextChanged(text);
        });
    }
    // 6. Save and copy.
    if (Engine::Button* save = m_SaveBtn.get())
        save->onClick.AddListener([self = Engine::Ref<ConsoleWindowKalm>(this)] {
            if (ConsoleWindowKalm* w = self.get()) w->OnSaveClick();
        });
    if (Engine::Button* copy = m_CopyBtn.get())
        copy->onClick.AddListener([self = Engine::Ref<ConsoleWindowKalm>(this)] {
            if (ConsoleWindowKalm* w = self.get()) w->OnCopyClick();
        });
    // 7. The list, at its last line; scene loads.
    RefreshLogList();
    // Comes after RefreshLogList, which may have scrolled to the selected line: a window just
    // opened shows the newest line instead. With 120 rows this is index 119.
    if (p.logScrollView) p.logScrollView->MoveToIndex(p.logScrollView->Count() - 1);
    p.sceneLoadedId = Engine::SceneManager::AddSceneLoaded(
        [self = Engine::Ref<ConsoleWindowKalm>(this)](Engine::Scene* scene, Engine::LoadSceneMode mode) {
            if (ConsoleWindowKalm* w = self.get()) w->OnSceneLoaded(scene, mode);
        });
}

// Makes one toggle per switch, each starting from the store's present value. Needs the parts to
// exist. The toggles' actions look up the store and the window when they run rather than keeping
// the reference passed in.
void ConsoleWindowKalm::MakeToggles(const ConsoleLogHandler& store) {
    Parts& p = **state_;
    // A template with too few buttons yields null for the absent ones, so the toggle object exists
    // either way and can be given text without a check.
    auto button = [](const std::vector<Engine::Ref<Engine::Button>>& list, size_t i) {
        return i < list.size() ? list[i].get() : nullptr;
    };
    const Engine::Ref<ConsoleWindowKalm> self(this);
    // A switch of the store: set it, then (unless it only stores) rebuild the view.
    auto flag = [self](bool ConsoleLogHandler::*field, bool refresh) {
        // The store is written even when the window is gone; only the rebuild needs the window.
        return [self, field, refresh](bool on) {
            if (ConsoleLogHandler* s = logHandler()) s->*field = on;
            if (ConsoleWindowKalm* w = self.get(); w && refresh) w->RefreshLogList();
        };
    };
    struct Row {
        Switch which;
        Engine::Button* button;
        bool ConsoleLogHandler::*field;
        const char* format;
        bool refresh;
    };
    // The indices follow the order of the template's button lists, so the two must change
    // together; the first setting button is the clear button, hence the start at 1. Only
    // clear-on-new-scene skips the rebuild, since it does not affect which lines are shown or how.
    const Row rows[] = {
        {kCollapse, button(m_SettingBtns, 1), &ConsoleLogHandler::collapse, "", true},
        {kClearOnNewScene, button(m_SettingBtns, 2), &ConsoleLogHandler::clearOnNewSceneLoaded, "", false},
        {kTime, button(m_SettingBtns, 3), &ConsoleLogHandler::showTime, "Time:\n{0}", true},
        {kScene, button(m_SettingBtns, 4), &ConsoleLogHandler::showScene, "Scene:\n{0}", true},
        {kFps, button(m_SettingBtns, 5), &ConsoleLogHandler::showFps, "Fps:\n{0}", true},
        {kLog, button(m_LogLvBtns, 0), &ConsoleLogHandler::showLog, "Log:{0}", true},
        {kWarning, button(m_LogLvBtns, 1), &ConsoleLogHandler::showWarning, "Warn:{0}", true},
        {kError, button(m_LogLvBtns, 2), &ConsoleLogHandler::showError, "Error:{0}", true},
        {kClogTime, button(m_LogLvBtns, 3), &ConsoleLogHandler::showClogTime, "", true},
        {kCustomError, button(m_LogLvBtns, 4), &ConsoleLogHandler::showCustomError, "CusErr:{0}", true},
    };
    for (const Row& r : rows)
        p.toggles[r.which] = std::make_unique<ToggleBtn>(r.button, store.*r.field, r.format, flag(r.field, r.refresh));
    // Search has no switch of the store: on, the filter is the field's text.
    p.toggles[kSearch] = std::make_unique<ToggleBtn>(m_EnableSearchBtn.get(), true, "", [self](bool on) {
        ConsoleWindowKalm* w = self.get();
        ConsoleLogHandler* s = logHandler();
        if (!w || !s) return;
        const Engine::InputField* input = w->m_InputField.get();
        // Turning search off empties the filter but leaves the field's text alone, so turning it
        // on again brings the same filter back.
        s->filterText = on && input ? input->text() : std::string();
        w->RefreshLogList();
    });
}

void ConsoleWindowKalm::StopListening() {
    Parts* p = state_->get();
    if (p && p->sceneLoadedId != 0) {
        Engine::SceneManager::RemoveSceneLoaded(p->sceneLoadedId);
        // Zeroed so that OnDestroy after Shutdown does not remove the subscription a second time.
        p->sceneLoadedId = 0;
    }
}

void ConsoleWindowKalm::Shutdown() {
    if (ConsoleLogHandler* store = logHandler()) store->SaveSetting();
    StopListening();
}

void ConsoleWindowKalm::OnDestroy() {
    StopListening();
    // The toggles' buttons go with the window: its toggles leave the skin's list.
    if (Parts* p = state_->get())
        for (auto& t : p->toggles) t.reset();
}

void ConsoleWindowKalm::OnEnter() {
    if (Parts* p = state_->get(); p && p->logScrollView) p->logScrollView->SetDirty(true);
}

void ConsoleWindowKalm::OnLeave() {
    // Saved each time the window is left, not just at Shutdown, so a session that ends without
    // Shutdown loses only the changes made since.
    if (ConsoleLogHandler* store = logHandler()) store->SaveSetting();
}

// Rebuilds the view from the store: the filtered lines are worked out first, because both the rows
// and the selected index come from them. Used when a switch or the filter changes; ordinary new
// lines take the cheaper path through changeList in OnUpdate.
void ConsoleWindowKalm::RefreshLogList() {
    Parts* p = state_->get();
    ConsoleLogHandler* store = logHandler();
    if (!p || !store) return;
    store->calculateCurrentLog();
    LogList* list = p->logScrollView.get();
    if (!list) return;
    // The condition covers all three switches: with only the scene shown the rows are 40 high,
    // with none shown 20. It is set before the data so that the rows are laid out at the right
    // height.
    list->SetPrefabSize(store->showTime || store->showScene || store->showFps ? p->rowSizeTall : p->rowSizeShort);
    list->ClearData();
    list->SetDatas(store->currentLog);
    // -1 means the selected line is not in the current view, or nothing is selected; the scroll
    // position is then left to the list.
    if (const int32_t selected = store->GetSelectLogIndex(); selected != -1) list->MoveToIndex(selected);
}

void ConsoleWindowKalm::OnFilterTextChanged(const std::string& text) {
    ConsoleLogHandler* store = logHandler();
    Parts* p = state_->get();
    if (!store || !p) return;
    // Stored here as well as by the search switch's action, so the new text counts even when the
    // switch is already on.
    store->filterText = text;
    // Off: its action runs first and takes the field's text.
    p->toggles[kSearch]->SetIsOn(true);
    // Does not rely on the switch's action having rebuilt the view.
    RefreshLogList();
}

// Collapsed, the labels count distinct lines, otherwise all of them. With numOfLogsWarning at 5
// and numOfCollapsedLogsWarning at 1, the warning label gets "5" normally and "1" while collapse
// is on. The filter plays no part here.
void ConsoleWindowKalm::UpdateCounts(const ConsoleLogHandler& s) {
    Parts& p = **state_;
    const bool c = s.collapse;
    const std::pair<Switch, int32_t> counts[] = {
        {kLog, c ? s.numOfCollapsedLogs.load() : s.numOfLogs.load()},
        {kWarning, c ? s.numOfCollapsedLogsWarning.load() : s.numOfLogsWarning.load()},
        {kError, c ? s.numOfCollapsedLogsError.load() : s.numOfLogsError.load()},
        {kCustomError, c ? s.numOfCollapsedLogsCustomError.load() : s.numOfLogsCustomError.load()},
    };
    for (const auto& [which, n] : counts) p.toggles[which]->SetText(std::to_string(n));
}

// One frame of the window. The store's hand-over must come first: the counts, labels and changes
// read below are its results. The frame rate is measured last, so a new value is there for the
// next hand-over, not this one.
void ConsoleWindowKalm::OnUpdate(float, float) {
    Parts* p = state_->get();
    ConsoleLogHandler* store = logHandler();
    if (!p || !store) return;
    // 1. The hand-over.
    store->OnUpdate();
    // 2, 3. The live labels and counts.
    p->toggles[kFps]->SetText(store->fpsText);
    p->toggles[kTime]->SetText(ConsoleWindowDetail::TwoDecimals(Engine::Time::realtimeSinceStartup()));
    UpdateCounts(*store);
    // 4. The changes of the view. When the store emptied itself at its cap, the rows
    // of the earlier lines go (as with the clear button) and the view is taken anew.
    if (LogList* list = p->logScrollView.get()) {
        // In this branch changeList is not replayed: currentLog already holds the lines of this
        // hand-over, and adding them again would show them twice.
        if (store->clearCount != p->clearCount) {
            p->clearCount = store->clearCount;
            ConsoleWindowDetail::SetText(m_DetailedText.get(), kNoLogSelected);
            list->ClearData();
            list->SetDatas(store->currentLog);
        } else {
            // Applied in the order recorded, since the index of a refreshed row may be that of a
            // row added earlier in the same batch.
            for (const ConsoleLogHandler::Change& change : store->changeList) {
                if (change.isNew) list->AddData(change.log);
                else list->ChangeData(change.index, change.log);
            }
        }
        // After the changes, so the rows drawn this frame include the lines just handed over.
        list->OnUpdate();
    }
    // 5. The frame rate.
    MeasureFps(*store);
}

// Averages over a window of real time. The first call only sets the window's start, so the time
// before it does not drag the first value down. A window closes once it exceeds both the minimum
// time and the minimum frame count: 30 frames in 0.5 s give 60. Until then the last value stays.
void ConsoleWindowKalm::MeasureFps(ConsoleLogHandler& store) {
    Parts& p = **state_;
    const double now = Engine::Time::realtimeSinceStartup();
    if (p.fpsFirstUpdate) {
        p.fpsFirstUpdate = false;
        p.fpsWindowStart = now;
        p.fpsFrames = 0;
        return;
    }
    ++p.fpsFrames;
    const double elapsed = now - p.fpsWindowStart;
    if (elapsed > FPS_INTERVAL && p.fpsFrames > FPS_MIN_FRAMES) {
        store.fps = static_cast<float>(p.fpsFrames / elapsed);
        p.fpsWindowStart = now;
        p.fpsFrames = 0;
    }
}

// Lays the window out for the given area. Exactly one part takes the leftover height: the list in
// portrait, the detail pane in landscape, where the list stands beside the window instead of in
// its column.
void ConsoleWindowKalm::RefreshSize(const Engine::Vector2& size, bool isPortrait) {
    using ConsoleWindowDetail::RectOf;
    Parts* p = state_->get();
    if (!p) return;
    // 1. Once: the level buttons move into the second tool bar.
    if (moveLevelBtnsOnce) {
        // Cleared before the move, so later size changes leave the buttons where they are.
        moveLevelBtnsOnce = false;
        if (Engine::RectTransform* second = m_SecondToolsBar.get()) {
            second->gameObject()->SetActive(true);
            for (const auto& b : m_LogLvBtns)
                if (Engine::Button* button = b.get()) button->transform()->SetParent(second, false);
        }
    }
    Engine::RectTransform* self = Root();
    Engine::RectTransform* list = RectOf(m_LogScroll.get());
    Engine::RectTransform* detail = m_DetailedInfoTf.get();
    Engine::VerticalLayoutGroup* layout = p->verticalLayout.get();
    const float spacing = layout ? layout->spacing : 0;
    // In portrait the detail pane keeps its authored height, so the list gets what
    // the pane leaves at that height (also right after a landscape layout).
    if (isPortrait && detail) detail->SetSizeWithCurrentAnchors(1, p->detailHeight);
    // 2. What the other shown children leave.
    float remaining = size.y;
    // The part to be sized is skipped, and so are hidden children. In a portrait area 1000 high
    // with two bars of 50, a pane of 300 and a spacing of 10, the list gets 1000 - 60 - 60 - 310 =
    // 570; in landscape the pane itself is skipped and gets 880.
    for (Engine::Transform* child : transform()->children()) {
        if (!child->gameObject()->activeSelf() || child == list || (!isPortrait && child == detail)) continue;
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(child)) remaining -= rt->rect().height + spacing;
    }
    if (isPortrait) {
        // 3. The window fills its parent; the list takes part in the layout.
        if (self) {
            // With the anchors at the parent's corners, a zero sizeDelta means exactly the
            // parent's size; this also undoes the fixed size of a landscape layout.
            self->anchorMin = {0, 0};
            self->anchorMax = {1, 1};
            self->anchoredPosition = {0, 0};
            self->sizeDelta = {0, 0};
        }
        if (Engine::LayoutElement* e = p->logScrollElement.get()) e->ignoreLayout = false;
        if (list) list->SetSizeWithCurrentAnchors(1, remaining);
    } else {
        // 4. The window takes the left 40 %, the list the right 60 %.
        const float w = size.x * kLandscapeWindowShare;
        if (self) {
            // Worked for a width of 1000: w is 400 and the centre goes to (400 - 1000) / 2 = -300,
            // so a window with a centred pivot spans -500 to -100 of its parent.
            self->anchorMin = self->anchorMax = {0.5f, 0.5f};
            self->sizeDelta = {w, size.y};
            self->anchoredPosition = {(w - size.x) / 2, 0};
        }
        // Without this the vertical layout would pull the list back into the window's column;
        // portrait switches it off again.
        if (Engine::LayoutElement* e = p->logScrollElement.get()) e->ignoreLayout = true;
        if (list) {
            const float listWidth = size.x * kLandscapeListShare;
            list->anchorMin = list->anchorMax = {0.5f, 0.5f};
            list->pivot = {0.5f, 0.5f};
            list->sizeDelta = {listWidth, size.y};
            // Measured from the window's centre, as the list is its child. For a width of 1000
            // this is (400 + 600) / 2 = 500; from a window centred at -300 that is 200, so the
            // list spans -100 to 500 and begins where the window ends.
            list->anchoredPosition = {(w + listWidth) / 2, 0};
        }
        if (detail) detail->SetSizeWithCurrentAnchors(1, remaining);
    }
    // Last, so that the layout works with the sizes set above.
    if (layout) layout->SetLayout();
    // 5. The rows follow at the next update.
    if (p->logScrollView) p->logScrollView->SetDirty(false);
}

// Reached from a row through LogItemViewSetting. The store keeps the whole line for OnCopyClick;
// only the text shown in the pane is cut to the limits.
void ConsoleWindowKalm::OnSelectLog(const std::shared_ptr<ConsoleLog>& log) {
    ConsoleLogHandler* store = logHandler();
    Parts* p = state_->get();
    if (!store || !p || !log) return;
    store->selectedLog = log;
    const std::string text =
        ConsoleWindowDetail::Limited(log->Condition(), MAX_LOG_CONDITION_LENGTH) + "\n\n" +
        ConsoleWindowDetail::Limited(log->Stacktrace(), MAX_LOG_STACKTRACE_LENGTH);
    if (Engine::Text* detail = m_DetailedText.get()) {
        ConsoleWindowDetail::SetText(detail, text);
        if (Engine::RectTransform* rt = ConsoleWindowDetail::RectOf(detail)) {
            // Back to the top, or the new text would open at the place the previous one was
            // scrolled to.
            rt->anchoredPosition.y = 0;
            // The text is the pane's moving content: as tall as it needs.
            rt->SetSizeWithCurrentAnchors(1, detail->preferredHeight());
        }
    }
    // Ends any scrolling still under way, which would otherwise carry the new text off its first
    // line.
    if (Engine::ScrollRect* scroll = m_DetailedInfoScroll.get()) scroll->StopMovement();
    if (p->logScrollView) p->logScrollView->SetDirty(true);
}

// Empties the pane, the store and the rows together. A scene load with clear-on-new-scene set
// takes the same path.
void ConsoleWindowKalm::OnClearClick() {
    ConsoleWindowDetail::SetText(m_DetailedText.get(), kNoLogSelected);
    ConsoleLogHandler* store = logHandler();
    Parts* p = state_->get();
    if (!store || !p) return;
    store->clear();
    // Takes over the count this call has just changed; otherwise the next OnUpdate would take it
    // for the store emptying itself and rebuild the list again.
    p->clearCount = store->clearCount;
    if (p->logScrollView) p->logScrollView->ClearData();
}

void ConsoleWindowKalm::OnSaveClick() {
    ConsoleLogHandler* store = logHandler();
    if (!store) return;
    std::string text;
    // A failed export was logged by the store and sends nothing.
    if (const std::optional<std::string> path = store->SaveLogsToDevice(text))
        if (const FileSender& send = ConsoleWindowDetail::FileSend()) send(*path, text);
}

void ConsoleWindowKalm::OnCopyClick() {
    ConsoleLogHandler* store = logHandler();
    // Holding a shared pointer keeps the line alive until the end of the copy.
    const std::shared_ptr<ConsoleLog> selected = store ? store->selectedLog : nullptr;
    if (!selected) {
        // With no selection the clipboard receives the same notice the pane shows, and nothing is
        // sent.
        Engine::GUIUtility::setSystemCopyBuffer(kNoLogSelected);
        return;
    }
    CLog::Log("copy select log");
    // The full texts, without the limits that apply in the pane.
    const std::string text = std::string(selected->Condition()) + "\n\n" + std::string(selected->Stacktrace());
    if (const TextSender& send = ConsoleWindowDetail::TextSend()) send(text);
    Engine::GUIUtility::setSystemCopyBuffer(text);
}

// The load mode is ignored, so an additive load also changes the current scene and can clear the
// console. A null scene gives an empty name.
void ConsoleWindowKalm::OnSceneLoaded(Engine::Scene* scene, Engine::LoadSceneMode) {
    ConsoleLogHandler* store = logHandler();
    Parts* p = state_->get();
    if (!store || !p) return;
    store->currentScene = scene ? scene->name() : std::string();
    p->toggles[kScene]->SetText(store->currentScene);
    if (store->clearOnNewSceneLoaded) OnClearClick();
}

// Can run before Initialize: the template's parts are painted in any case, and only the rows'
// colours need the parts.
void ConsoleWindowKalm::ApplySkin(DebuggerSystemSkinKalm& skin) {
    Parts* p = state_->get();
    const ConsoleWindowSkin& colours = skin.consoleWindowSkin;
    // Texts named "TextCount" keep their own colour in the rows and the list; they still get the
    // font. The detail pane does not make this exception.
    auto notCount = [](const Engine::Text* t) { return t->gameObject()->name() != "TextCount"; };
    // 1. The clear button's label.
    if (Engine::Button* clear = m_SettingBtns.empty() ? nullptr : m_SettingBtns[0].get())
        if (Engine::Transform* t = clear->transform()->Find("Text"))
            ConsoleWindowDetail::Paint(t->gameObject()->GetComponent<Engine::Text>(), skin.toggleOffColor);
    // 2. The row template's texts: the skin's font and the console's text colour.
    if (ConsoleItemKalm* row = m_LogItemPrefab.get())
        for (Engine::Text* t : row->gameObject()->GetComponentsInChildren<Engine::Text>(true)) {
            // Without runtime data the template keeps its font and just the colours change.
            if (skin.RuntimeData()) t->font = skin.RuntimeData()->font;
            if (notCount(t)) t->color = colours.textColor;
            t->SetVerticesDirty();
        }
    // 3, 4. The list and the detail pane: background and texts.
    if (Engine::ScrollRect* list = m_LogScroll.get()) {
        ConsoleWindowDetail::Paint(list->gameObject()->GetComponent<Engine::Image>(), colours.bgColor);
        // Rows already made were copied from the template before this change, so they are painted
        // here; the argument true includes inactive ones.
        for (Engine::Text* t : list->gameObject()->GetComponentsInChildren<Engine::Text>(true))
            if (notCount(t)) ConsoleWindowDetail::Paint(t, colours.textColor);
    }
    if (Engine::ScrollRect* detail = m_DetailedInfoScroll.get()) {
        ConsoleWindowDetail::Paint(detail->gameObject()->GetComponent<Engine::Image>(), colours.bgColor);
        for (Engine::Text* t : detail->gameObject()->GetComponentsInChildren<Engine::Text>(true))
            ConsoleWindowDetail::Paint(t, colours.textColor);
    }
    // 5. The rows' colours.
    if (p) {
        // Copied into the setting the rows already point to, so they find the new colours without
        // being handed anything; the list is then marked for a redraw.
        p->viewSetting.consoleWindowSkin = colours;
        if (p->logScrollView) p->logScrollView->SetDirty(true);
    }
}

}  // namespace GameFramework
