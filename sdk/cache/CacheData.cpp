/*
 * Holds the per-game and the shared record in one static object and moves them between memory and
 * their JSON files. Callers edit the records through the returned references, and nothing reaches
 * the disk until the matching save runs. A load replaces a record only after its whole text has
 * converted, so a damaged file cannot leave a half-filled one. Loading belongs before saving,
 * since a save writes whatever memory holds over the file.
 */
#include "sdk/cache/CacheData.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "platform/Time.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"
#include "serialization/json/JsonText.h"

namespace GameFramework {

namespace {

struct Records {
    CacheData game;
    GlobalCacheData global;
    bool gameLoaded = false;  // a load has settled the per-game record
};

// Built on first use and never moved, so references to the records stay valid for the run, even
// across a reset, which assigns into the same object.
Records& R() {
    static Records records;
    return records;
}

// The local wall clock in milliseconds since 1970-01-01 08:00.
int64_t LocalTimestampMillis() { return Engine::Clock::LocalNowMillis() - int64_t{8} * 3600 * 1000; }

// An object that converts gives a record and the bare word null gives a default one; other JSON
// types, such as an array, give no value. A conversion that throws loses only the temporary, and
// the caller sees the same empty answer.
template <class T>
std::optional<T> ReadRecord(std::string_view text) {
    if (JsonText::Trim(text) == "null") return T{};
    JsonDataPtr tree = Json::ToCompleteObject(text);
    if (!tree || tree->Type() != "object") return std::nullopt;
    try {
        return Json::GetT<T>(tree.get());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads one file into the record. `logText` gives what a log line may show of the
// file's text.
template <class T>
void LoadOne(const std::string& path, T& record, const char* damagedLine, const char* readLine,
             std::string (*logText)(std::string_view)) {
    auto& files = Tools::FileManager::Instance();
    // Normal on a first run, so nothing is logged and the record keeps what it has.
    if (!Tools::FileManager::IsFileExists(path)) return;
    std::string text;
    try {
        text = files.ReadFileText(path, true);
    } catch (const std::exception& e) {
        // No text was obtained here, so the line carries the error's message instead of going
        // through logText.
        CLog::SDKLog(std::string(damagedLine) + e.what());
        (void)Tools::FileManager::KeepUnreadable(path);
        return;
    }
    std::optional<T> read = ReadRecord<T>(text);
    if (!read) {
        CLog::SDKLog(std::string(damagedLine) + logText(text));
        (void)Tools::FileManager::KeepUnreadable(path);
        return;
    }
    record = std::move(*read);
    CLog::SDKLog(std::string(readLine) + logText(text));
}

// Takes the logged form apart from the text so that the shared record can be logged by length. The
// line is written before the attempt and does not show that the save succeeded.
void SaveOne(const std::string& path, const std::string& text, const char* saveLine, const std::string& logged) {
    CLog::SDKLog(std::string(saveLine) + logged);
    // A failed save keeps the old file and leaves one error line and a client-error
    // report each time (the toast alone shows once in 3 s).
    (void)Tools::FileManager::SaveFileReported(path, text);
}

std::string Plain(std::string_view text) { return std::string(text); }
// The shared record holds the device id: its lines write the text's length alone.
std::string Summary(std::string_view text) { return FileErrors::TextSummary(text); }

}  // namespace

// If an id occurs twice, the first entry wins. Asking for 7 in a list holding only {5, 2} grows it
// to {5, 2}, {7, 0} and returns the new last entry, so a mere lookup can change what the next save
// writes.
GuideCacheData* CacheData::GetGuideCacheData(int32_t guideId, std::vector<GuideCacheData>* list) {
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](const GuideCacheData& g) { return g.guideId == guideId; });
    if (it != list->end()) return &*it;
    list->push_back(GuideCacheData{guideId, 0});
    return &list->back();
}

CacheData& CacheDataUtility::SDKCacheData() { return R().game; }
GlobalCacheData& CacheDataUtility::SDKGlobalCacheData() { return R().global; }
bool CacheDataUtility::IsSDKCacheDataLoaded() { return R().gameLoaded; }

// Joined without a separator, so UserDataPath has to end with one. The name is read on each call:
// after a change of game, the same record would go to another file.
std::string CacheDataUtility::CacheFilePath() {
    return GamePath::Instance().UserDataPath() + AppSetting::MineGameName() + CacheFileSuffix;
}
std::string CacheDataUtility::GlobalCacheFilePath() { return GamePath::Instance().UserDataPath() + GlobalCacheFileName; }

std::string CacheDataUtility::ToText(const CacheData& data) { return Json::ToJson(data); }
std::string CacheDataUtility::ToText(const GlobalCacheData& data) { return Json::ToJson(data); }

std::optional<CacheData> CacheDataUtility::ReadCacheData(std::string_view text) { return ReadRecord<CacheData>(text); }
std::optional<GlobalCacheData> CacheDataUtility::ReadGlobalCacheData(std::string_view text) {
    return ReadRecord<GlobalCacheData>(text);
}

void CacheDataUtility::LoadSDKCacheData() {
    LoadOne(CacheFilePath(), R().game, "CacheData数据异常：", "读取SDK数据:", &Plain);
    // Set whatever became of the file, because a missing or damaged one also settles the record.
    R().gameLoaded = true;
    LoadOne(GlobalCacheFilePath(), R().global, "GlobalCacheData数据异常：", "读取SDK全局数据:", &Summary);
    // An empty id counts as missing, too. The new id exists only in memory: unless
    // SaveSDKGlobalCacheData follows, the next run makes a different one.
    if (!R().global.dev_id || R().global.dev_id->empty()) R().global.dev_id = NewDeviceId();
}

void CacheDataUtility::SaveSDKCacheData() {
    const std::string text = ToText(R().game);
    SaveOne(CacheFilePath(), text, "缓存SDK数据:", text);
}

void CacheDataUtility::SaveSDKGlobalCacheData() {
    const std::string text = ToText(R().global);
    SaveOne(GlobalCacheFilePath(), text, "缓存SDK全局数据:", Summary(text));
}

std::string CacheDataUtility::NewDeviceId() {
    unsigned char bits[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so each pass continues behind those
    // already received; an interrupted call is simply repeated.
    while (got < sizeof bits) {
        const ssize_t n = getrandom(bits + got, sizeof bits - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // No kernel source: the library's device source (also the OS's).
            std::random_device device;
            // Fills only the remaining bytes and keeps the low 8 bits of each draw.
            for (size_t i = got; i < sizeof bits; ++i) bits[i] = static_cast<unsigned char>(device());
            break;
        }
        got += static_cast<size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Room for 32 digits plus the time stamp; a 13-digit stamp makes 45 characters.
    id.reserve(48);
    for (unsigned char b : bits) {
        // High half first, so the byte 0xAF becomes "af".
        id.push_back(kHex[b >> 4]);
        id.push_back(kHex[b & 15]);
    }
    id += std::to_string(LocalTimestampMillis());
    return id;
}

// Clears the loaded flag along with both records, so the next load starts as in a new process.
void CacheDataUtility::ResetForTests() { R() = Records{}; }

}  // namespace GameFramework
