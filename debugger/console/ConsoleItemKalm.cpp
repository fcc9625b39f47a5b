/*
 * Fills one row of the console's list from a log record and the view's settings. Refresh stores
 * its arguments for later taps, then sets the icon, message, background, height, extra texts and
 * repeat count in turn. The small helpers compare before they write, which keeps an unchanged row
 * from being marked for rebuilding. extraTexts is scratch shared by the rows: Refresh fills it and
 * LayoutExtraTexts reads it within the same call.
 */
#include "debugger/console/ConsoleItemKalm.h"

#include <charconv>
#include <system_error>

#include "debugger/window/StringTools.h"

namespace GameFramework {

namespace ConsoleItemDetail {

std::string TwoDecimals(float value) {
    // The largest float has 39 digits before the point, so with a sign, the point and two decimals
    // at most 43 characters are written.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

Engine::RectTransform* RectOf(const Engine::Component* c) {
    return c ? dynamic_cast<Engine::RectTransform*>(c->transform()) : nullptr;
}

void Show(const Engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

void Paint(Engine::Graphic* g, const Engine::Color& colour) {
    if (!g || g->color == colour) return;
    g->color = colour;
    g->SetVerticesDirty();
}

}  // namespace ConsoleItemDetail

std::string ConsoleItemKalm::WithoutClogTime(std::string_view message) {
    // "[12:30] hi" gives " hi", with its space, while "[Net] hi" stays whole because its second
    // character is no digit.
    if (!message.empty() && message[0] == '[' && Debugger::StringTools::Utf16Length(message) > 3 &&
        message[1] >= '0' && message[1] <= '9') {
        const size_t close = message.find(']');
        if (close != std::string_view::npos) return std::string(message.substr(close + 1));
    }
    return std::string(message);
}

std::string ConsoleItemKalm::Cut(std::string_view text, size_t units) {
    // PrefixBytes turns the limit in UTF-16 units into a byte count for the UTF-8 text.
    return std::string(text.substr(0, Debugger::StringTools::PrefixBytes(text, units)));
}

void ConsoleItemKalm::SetTextIfChanged(Engine::Text* text, const std::string& value) {
    if (!text || text->text == value) return;
    text->text = value;
    text->SetVerticesDirty();
}

void ConsoleItemKalm::Init(Engine::RectTransform* parent) {
    transform()->SetParent(parent, false);
    transform()->setLocalScale(Engine::Vector3::one());
}

void ConsoleItemKalm::Refresh(const std::shared_ptr<ConsoleLog>& log, int32_t index, const ViewSetting& viewSetting) {
    using namespace ConsoleItemDetail;
    runtime_->viewSetting = viewSetting;
    runtime_->log = log;
    runtime_->index = index;
    // The new record and index are already kept here, though the row's look stays as it was.
    if (!log || !viewSetting) return;
    const ConsoleWindowKalm::LogItemViewSetting& vs = *viewSetting;
    const std::optional<ConsoleWindowSkin>& skin = vs.consoleWindowSkin;

    if (skin) {
        const ConsoleLogType t = log->logType;
        // IsConsoleError leaves custom errors out, so they are added here to get the error icon
        // too.
        const bool error = IsConsoleError(t) || t == ConsoleLogType::CustomError;
        Paint(m_TypeIcon.get(), error ? skin->errorIconColor
                                      : t == ConsoleLogType::Warning ? skin->warningIconColor : skin->logIconColor);
    }

    std::string shown;
    if (vs.showClogTime()) {
        shown = Cut(log->Condition(), ConsoleWindowKalm::MAX_LOG_CONDITION_LENGTH);
    } else {
        // Kept in the shared record, so the prefix is cut once for the line and not at each
        // refresh.
        if (!log->conditionWithOutClogTime) log->conditionWithOutClogTime = WithoutClogTime(log->Condition());
        shown = Cut(*log->conditionWithOutClogTime, ConsoleWindowKalm::MAX_LOG_CONDITION_LENGTH);
    }
    SetTextIfChanged(m_Text.get(), shown);

    if (skin) {
        const bool selected = vs.SelectLog() && vs.SelectLog() == log;
        // Selection wins over the stripes; an unselected row takes textBgColor2 at odd indexes and
        // textBgColor1 at even ones.
        Paint(m_Bg.get(), selected ? skin->textBgColorSelected : index % 2 != 0 ? skin->textBgColor2 : skin->textBgColor1);
    }

    const bool tall = vs.showTime() || vs.showScene() || vs.showFps();
    if (Engine::RectTransform* self = RectOf(this)) self->SetSizeWithCurrentAnchors(1, tall ? kTallHeight : kShortHeight);

    extraTexts.clear();
    // A line whose sample the store no longer holds shows its extra texts empty.
    const ConsoleSample* sample = vs.GetSampleByID(log->sampleId);
    struct Extra {
        Engine::Text* text;
        bool on;
        std::string value;
        int key;
    } extras[] = {
        {m_TextShowTime.get(), vs.showTime(), sample ? "Time:" + TwoDecimals(sample->time) : std::string(), 1},
        {m_TextShowScene.get(), vs.showScene(), sample ? sample->GetSceneName() : std::string(), 10},
        {m_TextShowFps.get(), vs.showFps(), sample ? "FPS:" + sample->fpsText : std::string(), 100},
    };
    // Each shown text adds its own decimal digit, so the sum names the set: time and frame rate
    // give 101, all three 111.
    int key = 0;
    for (const Extra& e : extras) {
        Show(e.text, e.on);
        if (!e.on) continue;
        key += e.key;
        SetTextIfChanged(e.text, e.value);
        if (Engine::RectTransform* rt = RectOf(e.text)) extraTexts.push_back(rt);
    }

    if (Engine::Text* count = m_TextCollapse.get()) {
        Engine::Transform* box = count->transform()->parent();
        const bool on = vs.collapse();
        if (box && box->gameObject()->activeSelf() != on) box->gameObject()->SetActive(on);
        if (on) {
            SetTextIfChanged(count, std::to_string(log->count));
            if (auto* boxRect = dynamic_cast<Engine::RectTransform*>(box))
                boxRect->SetSizeWithCurrentAnchors(0, count->preferredWidth() + kCountMargin);
        }
    }

    // layoutKey starts at -1, which no sum equals, so the first refresh reaches the layout.
    if (key != runtime_->layoutKey) {
        runtime_->layoutKey = key;
        LayoutExtraTexts();
    }
}

void ConsoleItemKalm::LayoutExtraTexts() {
    Engine::HorizontalLayoutGroup* group = layoutGroup.get();
    Engine::RectTransform* area = ConsoleItemDetail::RectOf(group);
    // RectOf gives null for a missing group, so this check also guards the reads of group below.
    if (!area || extraTexts.empty()) return;
    const float n = static_cast<float>(extraTexts.size());
    const float width = (area->rect().width - static_cast<float>(group->padding.left) -
                         static_cast<float>(group->padding.right)) / n;
    float x = static_cast<float>(group->padding.left);
    for (Engine::RectTransform* rt : extraTexts) {
        // With anchors and pivot at the top left, x counts from the area's left edge.
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta.x = width;
        rt->anchoredPosition = {x, 0};
        x += width + group->spacing;
    }
}

void ConsoleItemKalm::OnPointerClick(Engine::PointerEventData&) {
    if (runtime_->viewSetting && runtime_->log) runtime_->viewSetting->SetSelectLog(runtime_->log);
}

}  // namespace GameFramework
