#pragma once
// The debugger's "GameInfo" window: two panels of a name column and a value column.
// The base information (app, channel, device, region, languages, build mode, screen
// and canvas sizes, the build's define symbols) is built at registration and again
// on "GM.AppChangeTestMode"; the online configuration parameters are read once, at
// the first frame the window is shown with the SDK facade present. In portrait the
// panels are stacked, in landscape side by side. Main thread only.
#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/UI.h"

namespace GameFramework {


class GameInfoWindow : public Engine::Cloneable<GameInfoWindow, Engine::Behaviour>,
                       public IDebuggerWindowKalm,
                       public IDebuggerWindowSkinSlot {
public:
    static constexpr float kMargin = 5;
    static constexpr const char* kRebuildMessage = "GM.AppChangeTestMode";
    static constexpr const char* kDefineSymbolsResource = "DefineSymbols";
    static constexpr const char* kGettingText = "getting online params";
    static constexpr const char* kFailText = "get online params fail";

    Engine::Ref<Engine::RectTransform> m_BaseInfoContent;
    Engine::Ref<Engine::RectTransform> m_OnlineParamsContent;
    Engine::Ref<Engine::Text> m_BaseInfoKey;
    Engine::Ref<Engine::Text> m_BaseInfoValue;
    Engine::Ref<Engine::Text> m_OnlineParamsKey;
    Engine::Ref<Engine::Text> m_OnlineParamsValue;

    Engine::RectTransform* Root() override { return dynamic_cast<Engine::RectTransform*>(transform()); }
    bool SupportClickThrough() const override { return true; }
    void Initialize(const ObjectArray& args) override;
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override {}
    void OnEnter() override {}
    void OnLeave() override {}
    // Reads the online parameters (once).
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2& size, bool isPortrait) override;
    void ApplySkin(DebuggerSystemSkinKalm& skin) override;
    void OnDestroy() override;

    void BuildBaseInfo();
    bool onlineParamsLoaded() const { return onlineLoaded_; }

    // The region name of a device region code; "未找到：" and the code when unknown.
    static std::string RegionName(int code);
    // The rows of an online-parameter text: pairs split at ", " (or "|"), each
    // "name=value" with exactly one "=" and no brace in the name; line breaks in a
    // value become blanks. Parts that do not fit are left out.
    static std::vector<std::pair<std::string, std::string>> ParseOnlineParams(std::string_view text);

private:
    void AddRow(std::string_view name, std::string_view value);
    void ClearBuilders();
    void OnRebuild(ObjectArray*);
    void LayoutPanel(Engine::Text* key, Engine::Text* value, Engine::RectTransform* panel) const;
    void ShowStatus(const char* text);

    Engine::Ref<Engine::GridLayoutGroup> grid_;
    std::string names_;
    std::string values_;
    bool onlineLoaded_ = false;
    bool listening_ = false;
};

BOOST_DESCRIBE_STRUCT(GameInfoWindow, (),
                      (m_BaseInfoContent, m_OnlineParamsContent, m_BaseInfoKey, m_BaseInfoValue, m_OnlineParamsKey,
                       m_OnlineParamsValue))

}  // namespace GameFramework
