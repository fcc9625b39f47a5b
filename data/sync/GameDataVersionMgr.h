#pragma once
// Cloud-save version synchronisation: a version number per data key of the models
// that take part in server sync, one table per user kept in the per-user version
// file "GameDataVer", and the sync a game's login procedure starts with UserLogin:
// for each key the side with the higher number wins, newer server data is
// downloaded into the models, newer local data is uploaded, and once every
// transfer is confirmed the table is saved and "GF_LoginSynDataOver" is sent.
//
// The version file is a JSON array of {"dataKey","versionNumber"} records in
// table order, enciphered as a model file. The first AddGameVer of a run reads
// it before raising a number, so keys raised before the first login keep the
// others. A file that deciphers but does not read as that array counts as
// missing: an error line, and the file is kept aside as "<file>.bad".
//
// Nothing in a sync retries or times out; a game that gives up calls
// CloseSynData. Log lines carry keys and numbers, never a model's text. Main
// thread only.
//
//   GameDataVersionMgr::Instance().UserLogin(uid, /*isFocusUpdate*/ false, reply.isNewPlayer);
#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/InstanceSlot.h"

namespace GameFramework {

struct GameDataVersionInfo {
    std::string dataKey;
    int versionNumber = -1;
};
BOOST_DESCRIBE_STRUCT(GameDataVersionInfo, (), (dataKey, versionNumber))

// One key's data as the server sent it.
struct GameDataItem {
    std::string dataKey;
    std::string JsonData;
    int versionNumber = -1;
};

class GameDataVersionMgr {
public:
    static constexpr const char* VersionFileKey = "GameDataVer";
    // Uploads of a sync go through the upload queue (true) or as one request of
    // the stored model files (false).
    static inline bool IsUseOldDataUpload = true;

    // The version pairs of a server reply in the order the reply gave them; a key
    // may stand twice.
    using VersionPairs = std::vector<std::pair<std::string, int>>;

    static GameDataVersionMgr& Instance() { return InstanceSlot<GameDataVersionMgr>::Get(); }

    // Starts a sync for the user: refreshes the models from the user's folder
    // when the user changed or isFocusUpdate asks for every server key, binds the
    // device's data to a new account once, reads the user's table and asks the
    // server for its versions.
    void UserLogin(int64_t userId, bool isFocusUpdate, bool isNewPlayer);
    // Replies are ignored (with a line) until the next UserLogin.
    void CloseSynData();

    // Raises the key's local version by one (a new key starts at -1) and saves the
    // version file. An empty key logs an error and does nothing else.
    void AddGameVer(const std::string& dataKey);
    // Asks the server for the data of the keys (protocol 6).
    void RequestPlayerData(const std::vector<std::string>& keys);

    // The game server's answers with code 0 (protocols 12, 6 and 4). A version
    // reply before the first UserLogin of the run is only kept; a key it names
    // twice (or that an earlier reply of the sync named) keeps the later number.
    void ReceiveServerVersion(const VersionPairs& versions);
    void ReceiveServerVersion(const std::map<std::string, int>& versions) {
        ReceiveServerVersion(VersionPairs(versions.begin(), versions.end()));
    }
    void ReceivePlayerData(const std::vector<GameDataItem>& items);
    void ReceiveUploadResult(const VersionPairs& versions);
    void ReceiveUploadResult(const std::map<std::string, int>& versions) {
        ReceiveUploadResult(VersionPairs(versions.begin(), versions.end()));
    }

    // The records of a version file's text; none when the text is not a JSON array
    // of objects. Members of another kind keep their defaults; a record without a
    // key is left out.
    static std::optional<std::vector<GameDataVersionInfo>> ReadVersionList(std::string_view text);

    const std::vector<GameDataVersionInfo>& LocalVersions() const { return localVersions; }
    const std::vector<GameDataVersionInfo>& ServerVersions() const { return serverVersions; }
    const std::vector<std::string>& DownloadKeys() const { return downloadKeys; }
    const std::vector<std::string>& UploadKeys() const { return uploadKeys; }
    bool IsSyncing() const { return isSyncing; }
    bool IsClosed() const { return isClosed; }
    bool IsForceUpload() const { return isForceUpload; }

    // A fresh instance and the upload path back at its start value (tests).
    static void ResetForTests();

private:
    friend class InstanceSlot<GameDataVersionMgr>;
    GameDataVersionMgr() = default;

    void LoadLocalVersions(const std::string& userId);
    // Reads the version file of the current per-user folder into the table. False
    // when there is none (or it is unreadable, which writes its error line and
    // keeps the file aside).
    bool ReadLocalVersions();
    void ReconcileLocalVersions();
    void SaveLocalVersions();
    void CompareVersions();
    void StartTransfers();
    void CheckSyncEnd();
    void FinishSync();
    GameDataVersionInfo* FindLocal(const std::string& dataKey);

    // This user's versions, in the order keys entered.
    std::vector<GameDataVersionInfo> localVersions;
    // The versions of the last server reply, in its order.
    std::vector<GameDataVersionInfo> serverVersions;
    bool isSyncing = false;
    bool isFocusUpdate = false;
    std::vector<std::string> downloadKeys;
    std::vector<std::string> uploadKeys;
    bool isForceUpload = false;
    // The records of localVersions as written at the last save.
    std::vector<GameDataVersionInfo> versionList;
    bool isClosed = false;
    // The table has been read from the version file in this run.
    bool localLoaded = false;
    // UserLogin has run in this run.
    bool userLoggedIn = false;
};

}  // namespace GameFramework
