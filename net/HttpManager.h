#pragma once
// The game-server HTTP client, reached through Instance(). This holds the calls
// the data models and their upload queue make; the protocol layer itself (Init,
// the reply handlers) comes with the game-server layer. The requests go to the
// installed transmitter; until one is installed no request is started: each call
// logs a line and an upload gives -1.
#include <map>
#include <string>
#include <vector>

namespace GameFramework {

class HttpManager {
public:
    // What starts the requests on the wire.
    class ITransmitter {
    public:
        virtual ~ITransmitter() = default;
        // The request's serial id, or -1 when it is not started.
        virtual int UpLoadPlayerData(const std::map<std::string, std::string>& datas) = 0;
        virtual void GetPlayerData(const std::vector<std::string>& keys) = 0;
    };

    static HttpManager& Instance();

    // Protocol 4: sends the data key -> text pairs; the request's serial id, or -1
    // when the request is not started.
    int UpLoadPlayerData(const std::map<std::string, std::string>& datas);
    // Protocol 6: asks for the data of the keys.
    void GetPlayerData(const std::vector<std::string>& keys);

    // Installs the transmitter (not owned; null removes it) and returns the previous one.
    ITransmitter* SetTransmitter(ITransmitter* transmitter);

private:
    HttpManager() = default;
    ITransmitter* transmitter_ = nullptr;
};

}  // namespace GameFramework
