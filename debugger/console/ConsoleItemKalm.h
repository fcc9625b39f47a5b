#pragma once
// One row of the console's list: the line's message (without its log-time prefix
// unless the log-time switch is on), its type's colour, a background by index and
// selection, the optional time, scene and frame-rate texts laid side by side, and
// the repeat count while collapsed. A tap selects the line. A row writes its texts
// only when they change and lays its extra texts out again only when the set of
// shown texts changes. Main thread only.
#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/scroll/DynamicScrollView.h"
#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/UI.h"

namespace GameFramework {

class ConsoleItemKalm : public Engine::Cloneable<ConsoleItemKalm, Engine::Behaviour>,
                        public DynamicScrollItemBase<std::shared_ptr<ConsoleLog>, const ConsoleWindowKalm::LogItemViewSetting*>,
                        public Engine::IPointerClickHandler {
public:
    using ViewSetting = const ConsoleWindowKalm::LogItemViewSetting*;
    static constexpr float kShortHeight = 20;
    static constexpr float kTallHeight = 40;
    // The repeat count's box is this much wider than its text.
    static constexpr float kCountMargin = 10;

    // Template outlets.
    Engine::Ref<Engine::Image> m_TypeIcon;
    Engine::Ref<Engine::Image> m_Bg;
    Engine::Ref<Engine::Text> m_Text;
    Engine::Ref<Engine::Text> m_TextShowTime;
    Engine::Ref<Engine::Text> m_TextShowScene;
    Engine::Ref<Engine::Text> m_TextShowFps;
    Engine::Ref<Engine::Text> m_TextCollapse;
    Engine::Ref<Engine::HorizontalLayoutGroup> layoutGroup;

    int32_t Index() const override { return runtime_->index; }
    void Init(Engine::RectTransform* parent) override;
    void Refresh(const std::shared_ptr<ConsoleLog>& log, int32_t index, const ViewSetting& viewSetting) override;
    void SetActive(bool on) override { gameObject()->SetActive(on); }
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    const std::shared_ptr<ConsoleLog>& log() const { return runtime_->log; }
    int32_t layoutKey() const { return runtime_->layoutKey; }

    // The message a row shows without the log-time prefix: after the first "]" when
    // the message begins with "[", is longer than 3 characters, has a digit second
    // and holds a "]"; else the whole message.
    static std::string WithoutClogTime(std::string_view message);
    // The first `units` UTF-16 units of a text, never splitting a character.
    static std::string Cut(std::string_view text, size_t units);

private:
    // Sets a text only when it differs from what it shows.
    static void SetTextIfChanged(Engine::Text* text, const std::string& value);
    void LayoutExtraTexts();

    // Runtime state, not copied from the template.
    struct Runtime {
        int32_t index = -1;
        int32_t layoutKey = -1;
        ViewSetting viewSetting = nullptr;
        std::shared_ptr<ConsoleLog> log;
    };
    DebuggerFresh<Runtime> runtime_;
    // The extra texts the refresh under way shows.
    static inline std::vector<Engine::RectTransform*> extraTexts;
};

BOOST_DESCRIBE_STRUCT(ConsoleItemKalm, (),
                      (m_TypeIcon, m_Bg, m_Text, m_TextShowTime, m_TextShowScene, m_TextShowFps, m_TextCollapse,
                       layoutGroup))

}  // namespace GameFramework
