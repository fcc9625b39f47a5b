/*
 * Loads the debugger's settings from the preference store, pushes them to the debugger system, the
 * full window and the input layer, and writes them back on Save. Initialize first applies the
 * stored values and positions the widgets, then attaches the change handlers, which from then on
 * apply each edit at once. The scale and click-through live in the debugger system and multi-touch
 * in the engine, so Save reads them from there. Only the paddings are kept here, in paddings_,
 * which the sliders rewrite and HandPaddings passes on.
 */
#include "debugger/setting/SettingWindowKalm.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "core/base/ObjectText.h"
#include "core/log/CLog.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "ui/widgets/UIExtension.h"

namespace GameFramework {

namespace SettingWindowDetail {

// A whole number as the runtime's int parse reads it (white space around, an
// optional sign, digits, within range); none otherwise.
bool ParseInt(const std::string& s, int& out) {
    size_t i = 0, n = s.size();
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(s[n - 1]))) --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Rejects empty text, blanks alone and a lone sign. out is written only on success, so a
    // failed parse leaves the caller's value as it was.
    if (i == n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
        // Stops long input before the long long can overflow. One past INT_MAX is still let
        // through because it is the magnitude of INT_MIN; the range check after the sign is
        // applied rejects it when positive.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

float ClampScale(float v) {
    // NaN compares false with both bounds, so std::clamp would hand it back unchanged and it would
    // reach the UI scale.
    if (std::isnan(v)) return SettingWindowKalm::kMinScale;
    return std::clamp(v, SettingWindowKalm::kMinScale, SettingWindowKalm::kMaxScale);
}

float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace SettingWindowDetail

std::array<int, 4> SettingWindowKalm::ReadPaddings(const std::string& stored) {
    std::array<int, 4> out{kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding};
    if (stored.empty()) return out;
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits on every comma and keeps empty parts, so "1,2,3," has four parts and reads as
    // 1,2,3,0, while "5,6" has two and falls back to the defaults.
    for (size_t at = stored.find(','); ; at = stored.find(',', start)) {
        parts.push_back(stored.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (parts.size() != 4) return out;
    for (size_t i = 0; i < 4; ++i)
        if (!SettingWindowDetail::ParseInt(parts[i], out[i])) out[i] = 0;
    return out;
}

// Without a debugger system there is no live scale to ask for, so the default stands in.
float SettingWindowKalm::UIScale() const {
    const DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    return root ? root->UIScale() : kDefaultScale;
}

void SettingWindowKalm::ShowScale(float scale) {
    if (Engine::Text* t = m_ScaleText.get()) {
        t->text = "UIScale：" + ToText(scale);
        t->SetVerticesDirty();
    }
}

void SettingWindowKalm::SetUIScale(float value) {
    const float scale = SettingWindowDetail::ClampScale(value);
    if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->SetUIScale(scale);
    ShowScale(scale);
    // The slider runs from 0 to 1 over the scale range: the default 0.5 sits at (0.5 - 0.25) /
    // 1.25 = 0.2. The change handler in Initialize does the reverse mapping, so the two formulas
    // must change together.
    if (Engine::Slider* s = m_ScaleSlider.get()) s->setValue((scale - kMinScale) / (kMaxScale - kMinScale));
}

// Does nothing while there is no full window; paddings_ still holds the values for Save.
void SettingWindowKalm::HandPaddings() const {
    if (DebuggerWindowFull* full = DebuggerWindowFull::I()) full->SetPidding({paddings_.begin(), paddings_.end()});
}

// Rereads all the sliders whichever one moved, then hands over the four values together. Slider 0
// gives 2, 0.5 gives 2 + 99 = 101 and 1 gives 200. An entry whose slider is missing keeps its
// current value.
void SettingWindowKalm::OnPaddingChanged() {
    for (size_t i = 0; i < paddings_.size() && i < m_PaddingSliders.size(); ++i)
        if (const Engine::Slider* s = m_PaddingSliders[i].get())
            paddings_[i] = kDefaultPadding +
                           static_cast<int>(std::nearbyint(kPaddingRange * SettingWindowDetail::Clamp01(s->value())));
    HandPaddings();
}

void SettingWindowKalm::Initialize(const ObjectArray&) {
    DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    const float scale = Engine::PlayerPrefs::HasKey(kUIScaleKey)
                            ? SettingWindowDetail::ClampScale(Engine::PlayerPrefs::GetFloat(kUIScaleKey))
                            : kDefaultScale;
    if (root) root->SetUIScale(scale);
    // Click-through is on until a choice has been stored. Save writes 1 for on and -1 for off, and
    // anything but 1 reads as off.
    const bool clickThrough = !Engine::PlayerPrefs::HasKey(kClickThroughKey) || Engine::PlayerPrefs::GetInt(kClickThroughKey) == 1;
    if (root) root->SetClickThrough(clickThrough);
    ShowScale(scale);
    if (Engine::Slider* s = m_ScaleSlider.get()) s->setValue((scale - kMinScale) / (kMaxScale - kMinScale));
    if (Engine::Toggle* t = m_ToggleClickThrough.get()) t->setIsOn(clickThrough);

    // The handlers hold this reference instead of a bare this pointer and check it on each call,
    // so a click or change arriving after the window is gone does nothing.
    const Engine::Ref<SettingWindowKalm> self(this);
    if (Engine::Slider* s = m_ScaleSlider.get())
        UIExtension::AddChange(s, [self](float v) {
            SettingWindowKalm* w = self.get();
            if (!w) return;
            const float value = kMinScale + (kMaxScale - kMinScale) * SettingWindowDetail::Clamp01(v);
            if (DebuggerSystemKalm* r = DebuggerSystemKalm::I()) r->SetUIScale(value);
            w->ShowScale(value);
        });
    if (Engine::Button* b = m_ResetScaleBtn.get())
        UIExtension::AddClick(b, [self] {
            SettingWindowKalm* w = self.get();
            if (!w) return;
            if (DebuggerSystemKalm* r = DebuggerSystemKalm::I()) r->SetUIScale(kDefaultScale);
            if (Engine::Slider* s = w->m_ScaleSlider.get()) s->setValue((kDefaultScale - kMinScale) / (kMaxScale - kMinScale));
            w->ShowScale(kDefaultScale);
            // Save takes the scale from the debugger system, so it has to come after SetUIScale
            // above.
            w->Save();
        });
    if (Engine::Toggle* t = m_ToggleClickThrough.get())
        UIExtension::AddChange(t, [](bool on, Engine::Toggle*) {
            if (DebuggerSystemKalm* r = DebuggerSystemKalm::I()) r->SetClickThrough(on);
        });
    if (Engine::Button* b = m_ExitDebugerSystem.get())
        UIExtension::AddClick(b, [] {
            if (DebuggerSystemKalm* r = DebuggerSystemKalm::I()) r->SetActiveWindow(false);
        });

    paddings_ = ReadPaddings(Engine::PlayerPrefs::GetString(kPaddingKey));
    HandPaddings();
    for (size_t i = 0; i < m_PaddingSliders.size(); ++i)
        if (Engine::Slider* s = m_PaddingSliders[i].get()) {
            // Each slider is positioned before its own handler is attached. Were the handlers
            // attached first, a change reported here would run OnPaddingChanged while later
            // sliders were still unset, overwriting their loaded paddings.
            if (i < paddings_.size()) s->setValue(static_cast<float>(paddings_[i] - kDefaultPadding) / kPaddingRange);
            UIExtension::AddChange(s, [self](float) {
                if (SettingWindowKalm* w = self.get()) w->OnPaddingChanged();
            });
        }
    if (Engine::Button* b = m_ResetPaddingBtn.get())
        UIExtension::AddClick(b, [self] {
            // Moves only the sliders; paddings_ and the full window follow through the change
            // handlers, where position 0 means the default padding of 2.
            if (SettingWindowKalm* w = self.get())
                for (auto& slider : w->m_PaddingSliders)
                    if (Engine::Slider* s = slider.get()) s->setValue(0);
        });

    // With nothing stored, the engine's current multi-touch state is kept, and the toggle is then
    // set from what the engine reports.
    if (Engine::PlayerPrefs::HasKey(kMultiTouchKey))
        Engine::Input::setMultiTouchEnabled(Engine::PlayerPrefs::GetInt(kMultiTouchKey) == 1);
    const bool multiTouch = Engine::Input::multiTouchEnabled();
    if (Engine::Toggle* t = m_ToggleMultiTouchEnabled.get()) t->setIsOn(multiTouch);
    CLog::Log("multiTouchEnabled=" + ToText(multiTouch));
    if (Engine::Toggle* t = m_ToggleMultiTouchEnabled.get())
        UIExtension::AddChange(t, [](bool on, Engine::Toggle*) {
            Engine::Input::setMultiTouchEnabled(on);
            CLog::Log("multiTouchEnabled=" + ToText(on));
        });
}

void SettingWindowKalm::OnUpdate(float, float) {
    Engine::Toggle* t = m_ToggleMultiTouchEnabled.get();
    // The engine's state wins over the toggle, which catches changes made elsewhere. Comparing
    // first keeps setIsOn from running every frame.
    if (t && t->isOn() != Engine::Input::multiTouchEnabled()) t->setIsOn(Engine::Input::multiTouchEnabled());
}

void SettingWindowKalm::Save() const {
    const DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    Engine::PlayerPrefs::SetFloat(kUIScaleKey, root ? root->UIScale() : kDefaultScale);
    Engine::PlayerPrefs::SetInt(kClickThroughKey, root && root->ClickThrough() ? 1 : -1);
    Engine::PlayerPrefs::SetInt(kMultiTouchKey, Engine::Input::multiTouchEnabled() ? 1 : -1);
    // The order and the commas must match what ReadPaddings splits; untouched paddings are stored
    // as "2,2,2,2".
    Engine::PlayerPrefs::SetString(kPaddingKey, std::to_string(paddings_[0]) + "," + std::to_string(paddings_[1]) + "," +
                                                    std::to_string(paddings_[2]) + "," + std::to_string(paddings_[3]));
    if (!Engine::PlayerPrefs::Save()) CLog::Error("调试器设置保存失败");
}

}  // namespace GameFramework
