#pragma once
// The debugger's own settings ("Other/Setting"): the UI scale, click-through,
// multi-touch, four extra paddings of the full window and the switch that turns the
// debugger off. The values live in the preference store and are applied when the
// window is registered (the debugger's first frame), opened or not; they are saved
// when the window is left or shut down and after a scale reset.
#include <array>
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/Button.h"
#include "platform/Controls.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace GameFramework {

class SettingWindowKalm : public Engine::Cloneable<SettingWindowKalm, Engine::Behaviour>, public IDebuggerWindowKalm {
public:
    static constexpr const char* kUIScaleKey = "Setting_UIScale";
    static constexpr const char* kClickThroughKey = "Setting_ClickThrough";
    static constexpr const char* kMultiTouchKey = "Setting_MultiTouchEnabled";
    static constexpr const char* kPaddingKey = "Setting_UIPadding";
    static constexpr float kMinScale = 0.25f;
    static constexpr float kMaxScale = 1.5f;
    static constexpr float kDefaultScale = 0.5f;
    static constexpr int kDefaultPadding = 2;
    static constexpr int kPaddingRange = 198;

    Engine::Ref<Engine::Text> m_ScaleText;
    Engine::Ref<Engine::Slider> m_ScaleSlider;
    Engine::Ref<Engine::Button> m_ResetScaleBtn;
    Engine::Ref<Engine::Toggle> m_ToggleClickThrough;
    Engine::Ref<Engine::Toggle> m_ToggleMultiTouchEnabled;
    Engine::Ref<Engine::Button> m_ExitDebugerSystem;
    // Top, bottom, left, right.
    std::vector<Engine::Ref<Engine::Slider>> m_PaddingSliders;
    Engine::Ref<Engine::Button> m_ResetPaddingBtn;

    Engine::RectTransform* Root() override { return dynamic_cast<Engine::RectTransform*>(transform()); }
    bool SupportClickThrough() const override { return false; }
    void Initialize(const ObjectArray& args) override;
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override { Save(); }
    void OnEnter() override {}
    void OnLeave() override { Save(); }
    // Keeps the multi-touch toggle in step with the engine.
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2&, bool) override {}

    // The root's UI scale; setting clamps to 0.25..1.5 and moves the label and slider.
    float UIScale() const;
    void SetUIScale(float value);
    const std::array<int, 4>& paddings() const { return paddings_; }
    // Writes the four keys and flushes the store.
    void Save() const;

    // The stored padding text read as the window reads it: 2,2,2,2 unless it has
    // exactly four parts (a part that is no number becomes 0).
    static std::array<int, 4> ReadPaddings(const std::string& stored);

private:
    void ShowScale(float scale);
    void OnPaddingChanged();
    void HandPaddings() const;
    std::array<int, 4> paddings_{kDefaultPadding, kDefaultPadding, kDefaultPadding, kDefaultPadding};
};

BOOST_DESCRIBE_STRUCT(SettingWindowKalm, (),
                      (m_ScaleText, m_ScaleSlider, m_ResetScaleBtn, m_ToggleClickThrough, m_ToggleMultiTouchEnabled,
                       m_ExitDebugerSystem, m_PaddingSliders, m_ResetPaddingBtn))

}  // namespace GameFramework
