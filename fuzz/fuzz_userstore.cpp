// Fuzz target: the user key-value store. The first byte picks the input's form:
//   even: the rest is an arbitrary UserData.txt;
//   odd:  the rest drives the setters (keys, texts, ints, floats) of a fresh store.
// Whatever the input, nothing crashes, and the records survive a save and a load
// unchanged: load (or set) -> save -> load -> save -> load gives the same records
// each time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/userdata/UserDataPrefs.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"

namespace {

namespace fs = std::filesystem;
using namespace GameFramework;

void SetUpFolders() {
    static const bool done = [] {
        // A memory file system where there is one: every save flushes to disk.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path p = base / ("gf_fuzz_userstore_" + std::to_string(::getpid()));
        fs::create_directories(p);
        Engine::Debug::SetStderrSink(false);
        Engine::Application::setPersistentDataPath(p.string());
        Engine::Application::setDataPath(p.string() + "/app/base.apk");
        return true;
    }();
    (void)done;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Record {
    std::optional<std::string> text;
    int32_t number = 0;
    float real = 0;
    bool operator==(const Record&) const = default;
};
using Records = std::map<std::string, Record>;

Records Read(const std::vector<std::string>& keys) {
    Records out;
    for (const std::string& k : keys) {
        if (!UserDataPrefs::HasKey(k)) continue;
        Record& r = out[k];
        if (UserDataPrefs::GetString(k, "\x01none") != "\x01none") r.text = UserDataPrefs::GetString(k);
        r.number = UserDataPrefs::GetInt(k);
        r.real = UserDataPrefs::GetFloat(k);
    }
    return out;
}

// The keys of the file the store wrote last.
std::vector<std::string> SavedKeys() {
    std::vector<std::string> keys;
    const std::optional<UserData> saved = Json::ToObject<UserData>(ReadAll(UserDataPrefs::FilePath()));
    if (saved && saved->UserDataList)
        for (const UserVariable& v : *saved->UserDataList) keys.push_back(v.Key);
    return keys;
}

// Saves the store, starts a fresh one over the file and gives its records.
Records SaveAndLoad(const std::vector<std::string>& keys) {
    UserDataPrefs::OnSave();
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    return Read(keys);
}

// Valid UTF-8 from arbitrary bytes: ASCII as it is (control characters, quotes and
// backslashes included), every other byte one CJK character.
std::string TextOf(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < 0x80) out.push_back(static_cast<char>(p[i]));
        else out += "\xE5\xB8\x81";
    }
    return out;
}

// Drives the setters: records of [kind][key length][key][value] until the input
// ends. Kinds: 0 text, 1 int, 2 float, 3 delete.
std::vector<std::string> Apply(const uint8_t* p, size_t n) {
    std::vector<std::string> keys;
    size_t i = 0;
    while (i + 2 <= n) {
        const uint8_t kind = p[i] % 4;
        const size_t keyLen = std::min<size_t>(p[i + 1] % 16, n - i - 2);
        const std::string key = TextOf(p + i + 2, keyLen);
        i += 2 + keyLen;
        keys.push_back(key);
        if (kind == 0) {
            const size_t len = i < n ? std::min<size_t>(p[i], n - i - 1) : 0;
            UserDataPrefs::SetString(key, i < n ? TextOf(p + i + 1, len) : std::string());
            i += 1 + len;
        } else if (kind == 3) {
            UserDataPrefs::DeleteKey(key);
        } else {
            uint32_t bits = 0;
            const size_t take = std::min<size_t>(4, n - i);
            std::memcpy(&bits, p + i, take);
            i += take;
            if (kind == 1) UserDataPrefs::SetInt(key, static_cast<int32_t>(bits));
            else {
                float f;
                std::memcpy(&f, &bits, sizeof f);
                UserDataPrefs::SetFloat(key, f);  // non-finite values are refused
            }
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUpFolders();
    const std::string path = UserDataPrefs::FilePath();
    // A fresh start: no copies of earlier unreadable inputs, nothing held back.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path(), ec)) fs::remove_all(e.path(), ec);
    Tools::FileManager::ResetForTests();

    std::vector<std::string> keys;
    Records first;
    if (data[0] % 2 == 0) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        }
        UserDataPrefs::ResetForTests();
        UserDataPrefs::OnInit();
        UserDataPrefs::OnSave();
        keys = SavedKeys();
        first = Read(keys);
    } else {
        UserDataPrefs::ResetForTests(true);
        keys = Apply(data + 1, size - 1);
        first = Read(keys);
    }
    const Records second = SaveAndLoad(keys);
    const Records third = SaveAndLoad(keys);
    if (first != second || second != third) std::abort();
    return 0;
}
