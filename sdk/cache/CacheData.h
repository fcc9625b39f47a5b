#pragma once
// The SDK layer's own state across runs, in two small plain-JSON files of the
// user-data folder: one per game ("<game name>CacheData.txt": the once-only
// analytics events already sent, the ads-removed state, guide counters and event
// queues) and one shared by every game of the app ("GlobalCacheData.txt": the games
// played, the last game name and the app's own device id dev_id).
//
// CacheDataUtility holds both records in memory for the whole process; callers
// change fields of the current records and then ask for the matching save.
//
// File form: one compact JSON object whose keys are the fields in declaration
// order; lists are arrays, whole numbers integers, texts strings, a text without a
// value null. UTF-8 without byte-order mark, not enciphered, written through the
// file store's atomic save (a temporary file put in place in one step). A failed
// save keeps the old file and writes one error line each time, reported as client
// error 1005 (FileManager::SaveFileReported).
//
// A file that cannot be read as its record is logged and ignored: the current
// record stays, the damaged file is kept aside once as "<name>.bad" and the next
// save writes a new one. The shared file holds the device id, so its log lines
// carry "len=<bytes>" (the length alone) in place of its text.
#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework {

struct GuideCacheData {
    int32_t guideId = 0;
    int32_t count = 0;
};
BOOST_DESCRIBE_STRUCT(GuideCacheData, (), (guideId, count))

// The per-game record.
struct CacheData {
    std::vector<GuideCacheData> StartguideCount;
    std::vector<GuideCacheData> CompleteguideCount;
    std::vector<std::string> OnceReportKeys;
    int32_t RemoveAdsState = 0;  // 1: ads removed
    std::vector<std::string> OnceReportEvent;
    std::vector<std::string> EventReportQueue;
    std::vector<std::string> EventReportFailQueue;

    // The counter of the guide in the list, appended with count 0 when missing;
    // null for a missing list. The entry lives until the list next grows.
    static GuideCacheData* GetGuideCacheData(int32_t guideId, std::vector<GuideCacheData>* list);
};
BOOST_DESCRIBE_STRUCT(CacheData, (),
                      (StartguideCount, CompleteguideCount, OnceReportKeys, RemoveAdsState, OnceReportEvent,
                       EventReportQueue, EventReportFailQueue))

// The record shared by every game of the app.
struct GlobalCacheData {
    std::vector<std::string> GameIsplayed;  // each game started, once
    std::string lastGameName;               // the game started last
    std::optional<std::string> dev_id;      // no value until the first load
};
BOOST_DESCRIBE_STRUCT(GlobalCacheData, (), (GameIsplayed, lastGameName, dev_id))

class CacheDataUtility {
public:
    static constexpr const char* CacheFileSuffix = "CacheData.txt";
    static constexpr const char* GlobalCacheFileName = "GlobalCacheData.txt";

    static CacheData& SDKCacheData();
    static GlobalCacheData& SDKGlobalCacheData();

    // Reads both files into the records (a missing file leaves its record) and
    // gives dev_id a value when it has none. Writes nothing.
    static void LoadSDKCacheData();
    // Whether a load has settled the per-game record: its file was read, or there
    // was none (a first run: the new record is the game's state), or it was damaged
    // and set aside (ignored; the next save writes a whole one). False until the
    // first load, so nothing marked in the record before then can overwrite marks
    // the file holds.
    static bool IsSDKCacheDataLoaded();
    // Writes the per-game record to its file; a write error is the file store's to
    // report and never reaches the caller.
    static void SaveSDKCacheData();
    static void SaveSDKGlobalCacheData();

    // The two paths, from the user-data folder and the game name of the moment.
    static std::string CacheFilePath();
    static std::string GlobalCacheFilePath();

    // The record texts as the files hold them.
    static std::string ToText(const CacheData& data);
    static std::string ToText(const GlobalCacheData& data);
    // A file's text read as its record: the record; a new record for the text
    // "null"; none when the text is no such record (damaged).
    static std::optional<CacheData> ReadCacheData(std::string_view text);
    static std::optional<GlobalCacheData> ReadGlobalCacheData(std::string_view text);

    // A new device id: 128 bits of the operating system's cryptographic source as
    // 32 lower-case hexadecimal digits, followed by the local time stamp in
    // milliseconds (the wall clock since 1970-01-01 08:00).
    static std::string NewDeviceId();

    // New records in memory (tests).
    static void ResetForTests();
};

}  // namespace GameFramework
