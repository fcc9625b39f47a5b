#pragma once
// Cloud-save version bookkeeping: a version number per data key of the models
// that take part in server sync, kept in the per-user version file "GameDataVer".
//
// This holds what the data models call: raising a key's local version when a
// model file is written in server mode, and asking the server for a model's data.
// The login sync (server versions, downloads, uploads) comes with the game-server
// layer.
#include <boost/describe.hpp>
#include <map>
#include <string>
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

    static GameDataVersionMgr& Instance() { return InstanceSlot<GameDataVersionMgr>::Get(); }

    // Raises the key's local version by one (a new key starts at -1) and saves the
    // version file. An empty key logs an error and does nothing else.
    void AddGameVer(const std::string& dataKey);
    // Asks the server for the data of the keys (protocol 6).
    void RequestPlayerData(const std::vector<std::string>& keys);

    // The game server's answers (protocols 12, 6 and 4). Outside a login sync the
    // server's versions are only kept, received data goes to the models of its
    // keys, and an upload result changes nothing.
    void ReceiveServerVersion(const std::map<std::string, int>& versions);
    void ReceivePlayerData(const std::vector<GameDataItem>& items);
    void ReceiveUploadResult(const std::map<std::string, int>& versions);

    const std::vector<GameDataVersionInfo>& LocalVersions() const { return localVersions; }
    const std::vector<GameDataVersionInfo>& ServerVersions() const { return serverVersions; }

    // A fresh instance (tests).
    static void ResetForTests();

private:
    friend class InstanceSlot<GameDataVersionMgr>;
    GameDataVersionMgr() = default;
    void SaveLocalVersions();

    // In the order keys entered.
    std::vector<GameDataVersionInfo> localVersions;
    // As the server sent them.
    std::vector<GameDataVersionInfo> serverVersions;
};

}  // namespace GameFramework
