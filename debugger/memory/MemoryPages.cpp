// The memory pages' window paths: after the information pages, on the shared
// information window (the copy of the root's information-window template that the
// information pages draw into too).
#include <memory>

#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/info/InformationWindowKalm.h"
#include "debugger/memory/RuntimeMemoryWindows.h"
#include "platform/AnimationClip.h"
#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/ScriptableObject.h"
#include "platform/Shader.h"
#include "platform/Texture.h"

namespace GameFramework {

namespace MemoryPagesDetail {

// The pages' order numbers continue the information pages' (500 and 10 more for
// each page before them); the summary is the seventeenth page.
constexpr int kFirstOrder = DebuggerWindowTable::kPages + 10 * 16;

// Gives the window table a function that builds one Page on the shared information window. The
// page type is fixed by the template argument, so the lambda captures nothing and needs no state
// at registration time.
template <class Page>
DebuggerWindowTable::Maker MakerOf() {
    return [](DebuggerWindowBuild& build) -> IDebuggerWindowKalm* {
        IInformationWindow* window = SharedInformationWindow(build);
        // Without the shared window no page is built, and the caller gets null instead. This check
        // must come before the page is made, because its constructor is given the window.
        if (!window) return nullptr;
        // Ownership of the page passes to the build here.
        return build.Keep(std::make_unique<Page>(window));
    };
}

}  // namespace MemoryPagesDetail

IInformationWindow* SharedInformationWindow(DebuggerWindowBuild& build) {
    // The key is the same for each caller, which is how the pages come to ask for one common copy
    // instead of one each.
    Engine::GameObject* go = build.Shared(InformationWindowKalm::kSharedKey, build.root().m_InformationWindowPrefab.get());
    return go ? go->GetComponent<IInformationWindow>() : nullptr;
}

// Only adds entries to the window table; the pages themselves are built later, when a maker is
// called with a build.
void RegisterMemoryPages() {
    using MemoryPagesDetail::MakerOf;
    struct Page {
        const char* path;
        DebuggerWindowTable::Maker make;
    };
    const Page pages[] = {
        {"Other/Profiler/Memory/Total", MakerOf<RuntimeMemorySummaryWindowKalm>()},
        {"Other/Profiler/Memory/All", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Object>>()},
        {"Other/Profiler/Memory/Texture", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Texture>>()},
        {"Other/Profiler/Memory/Mesh", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Mesh>>()},
        {"Other/Profiler/Memory/Material", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Material>>()},
        {"Other/Profiler/Memory/Shader", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Shader>>()},
        {"Other/Profiler/Memory/Animation", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::AnimationClip>>()},
        {"Other/Profiler/Memory/Audio", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::AudioClip>>()},
        {"Other/Profiler/Memory/Font", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::Font>>()},
        {"Other/Profiler/Memory/Text", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::TextAsset>>()},
        {"Other/Profiler/Memory/Scriptable", MakerOf<RuntimeMemoryInformationWindowKalm<Engine::ScriptableObject>>()},
    };
    // The array order decides the order numbers: the first entry gets kPages + 160, the second
    // kPages + 170, and the eleventh kPages + 260. An entry inserted in the middle moves the later
    // ones up by 10.
    int order = MemoryPagesDetail::kFirstOrder;
    for (const Page& p : pages) {
        DebuggerWindowTable::Add(order, p.path, p.make);
        order += 10;
    }
}

}  // namespace GameFramework
