#include "core/settings/FrameworkSettings.h"

#include <boost/json.hpp>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/Application.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {
struct State {
    std::mutex m;
    bool loaded = false;
    std::map<std::string, std::string> values;
    std::set<std::string> reportedMissing;
    std::set<std::string> reportedBadCounts;  // key + '\0' + value
};
State& S() {
    static State s;
    return s;
}

[[nodiscard]] bool LoadLocked(State& s, const std::string& givenPath) {
    s.loaded = true;
    s.values.clear();
    const std::string path =
        givenPath.empty() ? Engine::Application::dataPath() + "/" + FrameworkSettings::kFileName : givenPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Debug::LogError(std::string("Framework settings file not found: ") + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // A byte-order mark before the JSON (as some editors write it) is no content.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    boost::system::error_code ec;
    auto doc = boost::json::parse(text, ec);
    if (ec || !doc.is_object()) {
        Engine::Debug::LogError(std::string("Framework settings file is not a JSON object: ") + path);
        return false;
    }
    for (auto& [k, v] : doc.as_object()) {
        if (v.is_string()) s.values[std::string(k)] = std::string(v.as_string());
    }
    return true;
}
}  // namespace

std::string FrameworkSettings::EnvironmentName(const std::string& key) {
    std::string out = "GF_";
    for (char c : key) {
        if (c >= 'a' && c <= 'z')
            out.push_back(static_cast<char>(c - 'a' + 'A'));
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out.push_back(c);
        else
            out.push_back('_');
    }
    return out;
}

bool FrameworkSettings::Load(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.m);
    return LoadLocked(s, path);
}

bool FrameworkSettings::loaded() {
    auto& s = S();
    std::lock_guard lock(s.m);
    return s.loaded;
}

std::string FrameworkSettings::Get(const std::string& key) {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    auto& s = S();
    std::lock_guard lock(s.m);
    // A failed read has written its error line; the environment overrides still hold.
    if (!s.loaded) (void)LoadLocked(s, "");
    auto it = s.values.find(key);
    if (it != s.values.end()) return it->second;
    if (s.reportedMissing.insert(key).second)
        Engine::Debug::LogError("Framework setting has no value: " + key);
    return std::string();
}

bool FrameworkSettings::Has(const std::string& key) {
    if (std::getenv(EnvironmentName(key).c_str())) return true;
    auto& s = S();
    std::lock_guard lock(s.m);
    // A failed read has written its error line; the environment overrides still hold.
    if (!s.loaded) (void)LoadLocked(s, "");
    return s.values.count(key) > 0;
}

std::optional<uint64_t> FrameworkSettings::GetByteCount(const std::string& key) {
    if (!Has(key)) return std::nullopt;
    const std::string text = Get(key);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && value > 0) return value;
    auto& s = S();
    std::lock_guard lock(s.m);
    if (s.reportedBadCounts.insert(key + '\0' + text).second)
        Engine::Debug::LogError("Framework setting is no byte count: " + key);
    return std::nullopt;
}

void FrameworkSettings::Set(const std::string& key, const std::string& value) {
    auto& s = S();
    std::lock_guard lock(s.m);
    // A failed read has written its error line; the environment overrides still hold.
    if (!s.loaded) (void)LoadLocked(s, "");
    s.values[key] = value;
}

void FrameworkSettings::ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.m);
    s.loaded = false;
    s.values.clear();
    s.reportedMissing.clear();
    s.reportedBadCounts.clear();
}

}  // namespace GameFramework
