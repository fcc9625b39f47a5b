#pragma once
// The game-server HTTP client, reached through Instance(). This holds the calls
// the data models and their upload queue make; the protocol layer itself (Init,
// the transmitter, the reply handlers) comes with the game-server layer. Until a
// transmitter exists no request is started: each call logs a line and an upload
// gives -1.
#include <map>
#include <string>
#include <vector>

namespace GameFramework {

class HttpManager {
public:
    static HttpManager* Instance();

    // Protocol 4: sends the data key -> text pairs; the request's serial id, or -1
    // when the request is not started.
    int UpLoadPlayerData(const std::map<std::string, std::string>& datas);
    // Protocol 6: asks for the data of the keys.
    void GetPlayerData(const std::vector<std::string>& keys);

    // What was asked while no transmitter exists (tests read it).
    std::vector<std::map<std::string, std::string>> RefusedUploads;
    std::vector<std::vector<std::string>> RefusedDataRequests;

private:
    HttpManager() = default;
};

}  // namespace GameFramework
