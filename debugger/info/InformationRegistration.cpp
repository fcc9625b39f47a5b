#include "debugger/info/InformationRegistration.h"

#include <memory>

#include "core/util/Utility.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/info/GameInfoWindow.h"
#include "debugger/info/InformationPages.h"
#include "debugger/info/InformationWindowKalm.h"
#include "platform/Application.h"

namespace GameFramework {

namespace InformationRegistrationDetail {

using Build = DebuggerWindowBuild;

// The information window the pages of one pass share.
InformationWindowKalm* SharedWindow(Build& b) {
    Engine::GameObject* go = b.Shared(InformationWindowKalm::kSharedKey, b.root().m_InformationWindowPrefab.get());
    return go ? go->GetComponent<InformationWindowKalm>() : nullptr;
}

template <class Page>
IDebuggerWindowKalm* OnShared(Build& b) {
    InformationWindowKalm* window = SharedWindow(b);
    return window ? b.Keep(std::make_unique<Page>(window)) : nullptr;
}

// The quality page draws into a window of its own: its buttons stay.
IDebuggerWindowKalm* QualityPage(Build& b) {
    Engine::GameObject* go = b.Instantiate(b.root().m_InformationWindowPrefab.get());
    InformationWindowKalm* window = go ? go->GetComponent<InformationWindowKalm>() : nullptr;
    return window ? b.Keep(std::make_unique<QualityInformationWindowKalm>(window)) : nullptr;
}

// The screen page converts pixels to inches and centimetres: the converter gets
// the engine's DPI (96 when it reports none) unless somebody set one before.
IDebuggerWindowKalm* ScreenPage(Build& b) {
    if (!(Utility::Converter::ScreenDpi > 0))
        Utility::Converter::ScreenDpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96.0f;
    return OnShared<ScreenInformationWindowKalm>(b);
}

IDebuggerWindowKalm* GameInfo(Build& b) {
    Engine::GameObject* go = b.Instantiate(b.root().m_GameInfoWindowPrefab.get());
    return go ? go->GetComponent<GameInfoWindow>() : nullptr;
}

// Page k of the listed pages is registered at kPages + 10 k.
constexpr int Order(int k) { return DebuggerWindowTable::kPages + 10 * k; }

}  // namespace InformationRegistrationDetail

void RegisterInformationWindows() {
    using namespace InformationRegistrationDetail;
    DebuggerWindowTable::Add(DebuggerWindowTable::kGameInfo, "GameInfo", GameInfo);
    struct Page {
        const char* path;
        DebuggerWindowTable::Maker make;
    };
    const Page pages[] = {
        {"Other/Information/System", OnShared<SystemInfomationWindowKalm>},
        {"Other/Information/Environment", OnShared<EnvironmentInformationWindowKalm>},
        {"Other/Information/Screen", ScreenPage},
        {"Other/Information/Graphics", OnShared<GraphicsInformationWindowKalm>},
        {"Other/Information/Input/Summary", OnShared<InputSummaryInformationWindowKalm>},
        {"Other/Information/Input/Touch", OnShared<InputTouchInformationWindowKalm>},
        {"Other/Information/Input/LocationIn", OnShared<InputLocationInformationWindowKalm>},
        {"Other/Information/Input/Acceleration", OnShared<InputAccelerationInformationWindowKalm>},
        {"Other/Information/Input/Gyroscope", OnShared<InputGyroscopeInformationWindowKalm>},
        {"Other/Information/Input/Compass", OnShared<InputCompassInformationWindowKalm>},
        {"Other/Information/Other/Scene", OnShared<SceneInformationWindowKalm>},
        {"Other/Information/Other/Path", OnShared<PathInformationWindowKalm>},
        {"Other/Information/Other/Time", OnShared<TimeInformationWindowKalm>},
        {"Other/Information/Other/Quality", QualityPage},
        {"Other/Information/Other/Web Player", OnShared<WebPlayerInformationWindowKalm>},
        {"Other/Profiler/Summary", OnShared<ProfilerInformationWindowKalm>},
        // The memory pages follow at Order(16) to Order(26) (660 to 760), on the same
        // shared window: "Other/Profiler/Memory/Total", then ".../All", "Texture",
        // "Mesh", "Material", "Shader", "Animation", "Audio", "Font", "Text" and
        // "Scriptable".
    };
    int k = 0;
    for (const Page& p : pages) DebuggerWindowTable::Add(Order(k++), p.path, p.make);
}

}  // namespace GameFramework
