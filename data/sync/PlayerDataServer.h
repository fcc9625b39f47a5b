#pragma once
// The game-server calls of the cloud-save sync. The network folder installs them
// when it registers (they reach HttpManager); without them an upload is not
// started (-1) and the other requests go nowhere.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace GameFramework {

struct PlayerDataServer {
    using Upload = std::function<int(const std::map<std::string, std::string>& datas)>;
    using Request = std::function<void(const std::vector<std::string>& keys)>;
    static inline Upload UpLoadPlayerDataRoute;
    static inline Request GetPlayerDataRoute;
    using AddUpload = std::function<void(const std::string& dataKey, const std::string& json)>;
    using VersionRequest = std::function<void()>;
    static inline AddUpload AddUpLoadPlayerDataRoute;
    static inline VersionRequest RequestGameDataVersionRoute;

    // Protocol 4: the request's serial id, or -1 when the request is not started.
    static int UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
        return UpLoadPlayerDataRoute ? UpLoadPlayerDataRoute(datas) : -1;
    }
    // Protocol 6: asks for the data of the keys.
    static void GetPlayerData(const std::vector<std::string>& keys) {
        if (GetPlayerDataRoute) GetPlayerDataRoute(keys);
    }
    // Protocol 4, gathered with the other texts of the next frames into one upload.
    static void AddUpLoadPlayerData(const std::string& dataKey, const std::string& json) {
        if (AddUpLoadPlayerDataRoute) AddUpLoadPlayerDataRoute(dataKey, json);
    }
    // Protocol 12: the server's versions of every model that syncs with it.
    static void RequestGameDataVersion() {
        if (RequestGameDataVersionRoute) RequestGameDataVersionRoute();
    }
};

}  // namespace GameFramework
