#pragma once
// Layout of the app's writable data under the engine's persistent-data folder:
//   LocalFile/            root
//   LocalFile/Log/        logs
//   LocalFile/UserData/   the user key-value store, login record, SDK cache files
//   LocalFile/AssetsData/<game>/[Data/]   per-game asset data
//   LocalFile/<game>/[<user id>/]         per-game and per-user data files
// plus the platform's address of the read-only streaming-assets folder. Every
// folder path ends with "/".
#include <functional>
#include <string>

#include "core/base/InstanceSlot.h"

namespace GameFramework {

class GamePath {
public:
    static GamePath& Instance();
    static constexpr const char* PlatformFolder = "Android";

    const std::string& RootPath() const { return rootPath_; }
    const std::string& LogPath() const { return logPath_; }
    const std::string& UserDataPath() const { return userDataPath_; }
    const std::string& StreamingAssetsPath() const { return streamingAssetsPath_; }
    const std::string& MineGameDataBasePath() const { return mineGameDataBasePath_; }
    const std::string& MineGameDataPath() const { return mineGameDataPath_; }
    const std::string& PatchMainfestPath() const { return patchMainfestPath_; }
    const std::string& PatchAseetsPath() const { return patchAseetsPath_; }

    // Rebuilds the game- and user-dependent paths and creates their folders.
    void FindMineGamePath();
    // Rebuilds the game data paths without creating folders.
    void ReshMineGameDataPath();
    // Creates RootPath + game + "/" + user id + "/" (not the current data path).
    void CreateUserFolder(const std::string& userId);

    static std::string GetXcodeIosPath();

    // The login user id (GlobalData::LoginUserID), asked when the game data path is
    // built; the data folder installs it when it registers. Without it there is no
    // user folder.
    static inline std::function<std::string()> LoginUserIdQuery;

    // The folder that holds "LocalFile/": the persistent-data folder + "/" on the
    // phones, else the folder around the engine's data folder. Built from the
    // engine's folders alone (no instance, nothing created).
    static std::string BaseFolder();
    // The folder name of a user id: the id itself when it is one plain folder name
    // (IsSafePathComponent); otherwise, with one error line that writes the id's
    // length alone, "@" + the hex of its bytes, or "@" + the MD5 hex of its bytes
    // when that would pass 64 characters.
    // Distinct ids get distinct folders.
    static std::string UserFolderName(const std::string& userId);

    // Forgets the instance; the next Instance() builds the tree anew (tests).
    static void ResetForTests();

private:
    friend class InstanceSlot<GamePath>;
    GamePath();
    void InitPaths();
    void InitStreamingAssetsPath();
    void InitPatchPaths();

    bool initialised_ = false;
    std::string rootPath_, logPath_, userDataPath_, assetsDataPath_, streamingAssetsPath_;
    std::string mineGameDataBasePath_, mineGameDataPath_, patchMainfestPath_, patchAseetsPath_;
};

}  // namespace GameFramework
