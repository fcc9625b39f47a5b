#include "resources/package/StreamingAssetsHelper2.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Application.h"

namespace GameFramework {
namespace StreamingAssetsHelper2Detail {

struct State {
    std::unordered_map<std::string, bool> answers = [] {
        std::unordered_map<std::string, bool> m;
        m.reserve(1000);
        return m;
    }();
    std::optional<Engine::AndroidObject> playerClass;
    std::optional<Engine::AndroidObject> activity;
};

State& S() {
    static State s;
    return s;
}

}  // namespace StreamingAssetsHelper2Detail

using StreamingAssetsHelper2Detail::S;

const Engine::AndroidObject& StreamingAssetsHelper2::VantorPlayerClass() {
    if (!S().playerClass) S().playerClass.emplace(Engine::kAndroidPlayerClass);
    return *S().playerClass;
}

const Engine::AndroidObject& StreamingAssetsHelper2::CurrentActivity() {
    if (!S().activity) S().activity.emplace(VantorPlayerClass().GetStaticObject("currentActivity"));
    return *S().activity;
}

bool StreamingAssetsHelper2::FileExists(const std::string& path) {
    if (Engine::Application::platform() != Engine::RuntimePlatform::Android) {
        std::error_code ec;
        return std::filesystem::is_regular_file(Engine::Application::streamingAssetsPath() + "/" + path, ec);
    }
    auto& answers = S().answers;
    if (auto it = answers.find(path); it != answers.end()) return it->second;
    const Engine::AndroidValue arg = Engine::AndroidText(path);
    const bool exists = std::get<bool>(CurrentActivity().Call("CheckAssetExist", Engine::AndroidKind::Bool, {&arg, 1}));
    answers.emplace(path, exists);
    return exists;
}

size_t StreamingAssetsHelper2::CachedCount() { return S().answers.size(); }

void StreamingAssetsHelper2::ResetForTests() { S() = {}; }

}  // namespace GameFramework
