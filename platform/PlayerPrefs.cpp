/*
 * Keeps typed key-value pairs in one in-memory map, filled from the JSON file by the first call
 * that needs it and written back only by Save. Each entry is stored as an object with a type
 * letter "t" and the value "v", so that ints, floats and strings come back as the kind they were
 * set as. An unusable file is moved aside and the store starts empty; if the move fails too, Save
 * refuses to write until Reload.
 */
#include "platform/PlayerPrefs.h"

#include <boost/json.hpp>
#include <filesystem>
#include <map>
#include <vector>
#include <variant>

#include "platform/Application.h"
#include "platform/FileIO.h"
#include "platform/Log.h"

namespace Engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Prefs {
    bool loaded = false;
    // The file could neither be read nor moved aside: this run never replaces it.
    bool heldBack = false;
    // Sorted by key, so equal stores are written as equal text whatever the order of the Set
    // calls.
    std::map<std::string, Value> values;
};
// The preference file is small; anything beyond this is damage, not preferences.
constexpr uint64_t kMaxPrefsBytes = 16u << 20;
constexpr int kMaxKeptCopies = 5;

// Moves an unusable preference file aside so that the next save cannot replace it.
void KeepUnusable(Prefs& p, const std::string& path, const std::string& why) {
    const FileIO::KeepResult kept = FileIO::KeepAside(path, kMaxKeptCopies, kMaxPrefsBytes);
    if (kept.kind == FileIO::KeepResult::Kind::Failed) {
        p.heldBack = true;
        Debug::LogError("PlayerPrefs: " + why + "; it could not be kept aside and will not be replaced in this run: " +
                        path);
        return;
    }
    Debug::LogWarning("PlayerPrefs: " + why + ", starting empty; kept as " + kept.name);
}
Prefs& P() {
    static Prefs p;
    return p;
}

void Load() {
    auto& p = P();
    if (p.loaded) return;
    // Set before the file is read, so that every early return below leaves an empty store that
    // counts as loaded, and a bad file is not tried again at each call.
    p.loaded = true;
    p.values.clear();
    // Without a data folder the store lives in memory alone. A folder set later is not read until
    // Reload.
    if (Application::persistentDataPath().empty()) return;
    const std::string path = PlayerPrefs::FilePath();
    std::string text;
    try {
        const std::vector<uint8_t> bytes = FileIO::ReadAll(path, kMaxPrefsBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const std::filesystem::filesystem_error& e) {
        // A missing file is an ordinary first run, with nothing to keep aside.
        if (e.code() == std::errc::no_such_file_or_directory) return;
        KeepUnusable(p, path, std::string("unreadable preference file (") + e.code().message() + ")");
        return;
    }
    boost::system::error_code ec;
    auto doc = boost::json::parse(text, ec);
    if (ec || !doc.is_object()) {
        KeepUnusable(p, path, "unparseable preference file");
        return;
    }
    for (auto& [k, v] : doc.as_object()) {
        // An entry of the wrong shape is skipped by itself and the others still load.
        if (!v.is_object()) continue;
        const auto& o = v.as_object();
        const auto* t = o.if_contains("t");
        const auto* val = o.if_contains("v");
        if (!t || !val || !t->is_string()) continue;
        const std::string type(t->as_string());
        // The letter and the JSON kind must agree. A float takes any number, since a plain 2
        // parses as an integer.
        if (type == "i" && val->is_int64()) p.values[std::string(k)] = static_cast<int>(val->as_int64());
        else if (type == "f" && val->is_number()) p.values[std::string(k)] = static_cast<float>(val->to_number<double>());
        else if (type == "s" && val->is_string()) p.values[std::string(k)] = std::string(val->as_string());
    }
}
}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Load();
    P().values[key] = value;
}
int PlayerPrefs::GetInt(const std::string& key, int def) {
    Load();
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Load();
    P().values[key] = value;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    Load();
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    // A key set as another type gives the default, with no conversion: after SetInt("a", 3),
    // GetFloat("a", 1) returns 1.
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Load();
    P().values[key] = value;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    Load();
    auto it = P().values.find(key);
    if (it == P().values.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}
bool PlayerPrefs::HasKey(const std::string& key) {
    Load();
    return P().values.count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Load();
    P().values.erase(key);
}
void PlayerPrefs::DeleteAll() {
    // Needed even though the map is emptied next: otherwise the following call would load the file
    // and bring the deleted values back.
    Load();
    P().values.clear();
}

bool PlayerPrefs::Save() {
    // Without this, a Save before any other use would write an empty store over the saved values.
    Load();
    if (Application::persistentDataPath().empty()) return false;  // no folder set: nowhere to write
    if (P().heldBack) {
        Debug::LogWarning("PlayerPrefs: not saved, the unreadable preference file is kept in place");
        return false;
    }
    boost::json::object doc;
    for (auto& [k, v] : P().values) {
        boost::json::object e;
        if (auto* i = std::get_if<int>(&v)) {
            e["t"] = "i";
            e["v"] = *i;
        } else if (auto* f = std::get_if<float>(&v)) {
            e["t"] = "f";
            // Every finite float is exact as a double, so widening loses nothing.
            e["v"] = static_cast<double>(*f);
        } else {
            e["t"] = "s";
            e["v"] = std::get<std::string>(v);
        }
        doc[k] = std::move(e);
    }
    const std::string path = FilePath();
    const std::string text = boost::json::serialize(doc);
    try {
        FileIO::MakeFolders(Application::persistentDataPath());
        // Through a temporary file created beside it (never through a link), put
        // in place in one step: a crash leaves the old or the new file.
        FileIO::ReplaceAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    } catch (const std::exception& e) {
        // The values stay in memory after a failure, so a later Save can try again.
        Debug::LogWarning(std::string("PlayerPrefs: ") + e.what());
        return false;
    }
    return true;
}

void PlayerPrefs::Reload() {
    // Changes not yet saved are lost here, and clearing heldBack lets the next load try the file
    // again.
    P().loaded = false;
    P().heldBack = false;
    P().values.clear();
}

}  // namespace Engine
