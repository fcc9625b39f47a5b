// Fuzz target: the debugger's text limit over arbitrary text (the result is the
// text itself, or a prefix of whole characters within the limit followed by
// "......"), and the packed debugger tree placed over arbitrary stored settings:
// the input's first bytes are the stored scale, click-through and multi-touch
// values, the rest the stored padding text; the settings window applies them at the
// debugger's first frame, the full window is shown, and the settings are saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/log/CLog.h"
#include "core/startup/FrameworkTypes.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/setting/SettingWindowKalm.h"
#include "debugger/window/StringTools.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"

namespace {

using namespace GameFramework;

void CheckTextLimit(const std::string& text) {
    using Debugger::StringTools;
    const std::string out = StringTools::GetTextInLimit(text);
    if (StringTools::Utf16Length(text) <= StringTools::kTextLimit) {
        if (out != text) std::abort();
        return;
    }
    const size_t cut = out.size() - std::strlen(StringTools::kCutMark);
    if (out.compare(cut, std::string::npos, StringTools::kCutMark) != 0) std::abort();
    if (text.compare(0, cut, out, 0, cut) != 0) std::abort();
    if (StringTools::Utf16Length(std::string_view(text).substr(0, cut)) > StringTools::kTextLimit) std::abort();
    if (cut != StringTools::PrefixBytes(text, StringTools::kTextLimit)) std::abort();
}

void SetUp() {
    static const bool done = [] {
        Engine::Debug::SetStderrSink(false);
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("fuzz_debugger_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy(fs::path(__FILE__).parent_path().parent_path() / "content/Resources", dir / "Resources",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Engine::Application::setDataPath(dir.string());
        Engine::Application::setPersistentDataPath((dir / "persistent").string());
        RegisterAllTypes();
        Engine::Screen::resolution = {1080, 1920, 400};
        // The skin's built-in font, held so that every run shares one copy.
        static const auto font = Engine::Resources::LoadFont("Arial.ttf");
        return font != nullptr;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckTextLimit(text);

    SetUp();
    float scale = 0;
    int32_t clickThrough = 0, multiTouch = 0;
    size_t at = 0;
    auto take = [&](void* out, size_t n) {
        if (at + n > size) return false;
        std::memcpy(out, data + at, n);
        at += n;
        return true;
    };
    Engine::PlayerPrefs::DeleteAll();
    if (take(&scale, sizeof scale)) Engine::PlayerPrefs::SetFloat(SettingWindowKalm::kUIScaleKey, scale);
    if (take(&clickThrough, sizeof clickThrough)) Engine::PlayerPrefs::SetInt(SettingWindowKalm::kClickThroughKey, clickThrough);
    if (take(&multiTouch, sizeof multiTouch)) Engine::PlayerPrefs::SetInt(SettingWindowKalm::kMultiTouchKey, multiTouch);
    if (at < size) Engine::PlayerPrefs::SetString(SettingWindowKalm::kPaddingKey, text.substr(at));

    DebuggerSystemKalm* root = DebuggerSystemKalm::PlaceTree();
    if (!root) std::abort();
    Engine::EngineLoop::Step();
    const float uiScale = root->UIScale();
    if (!(uiScale >= SettingWindowKalm::kMinScale && uiScale <= SettingWindowKalm::kMaxScale)) std::abort();
    root->SetShowFullWindow(true);
    root->SelectDebuggerWindow("Other/Setting");
    Engine::EngineLoop::Step();
    root->SelectDebuggerWindow("GM");  // leaving saves
    Engine::Object::Destroy(root->gameObject());
    Engine::EngineLoop::Step();
    return 0;
}
