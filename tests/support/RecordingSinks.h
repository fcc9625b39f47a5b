#pragma once
// Recording fakes for the facades' sinks. Each installs itself when made and puts
// the previous sink back when it goes, so a test sees exactly what was sent while
// it ran.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/AndroidLibrary.h"
#include "net/server/HttpManager.h"

namespace TestSupport {

// What the analytics facade sent, read from the stand-in Android library's call
// record: its "onNewEvent" calls from the moment this reader was made (or last
// cleared). Reports reach the record once the SDK layer is started (StartSdkLayer).
class RecordingReports {
public:
    // The "vantor_error" events.
    struct ClientError {
        std::string eventName;
        int32_t errorId = 0;
        std::string message;
    };
    // Every other JSON event: its name and its properties in the order sent, but
    // game_name, which comes apart.
    struct JsonEvent {
        std::string eventName;
        std::vector<std::pair<std::string, std::string>> properties;
        std::string gameName;
    };

    RecordingReports();

    std::vector<ClientError> ClientErrors() const;
    std::vector<JsonEvent> JsonEvents() const;
    // Forgets what was sent so far.
    void ClearClientErrors() { errorsFrom_ = Engine::AndroidLibrary::Calls().size(); }
    void ClearJsonEvents() { eventsFrom_ = Engine::AndroidLibrary::Calls().size(); }

private:
    std::vector<JsonEvent> EventsFrom(size_t from) const;
    size_t errorsFrom_ = 0;
    size_t eventsFrom_ = 0;
};

// Starts the SDK layer over a fresh stand-in Android library, as the app's start-up
// does, so that the facades' reports reach the call record.
void StartSdkLayer();

// The toasts shown: the texts of the stand-in Android library's "showToast" calls
// (a null text as "<null>").
class RecordingToasts {
public:
    std::vector<std::string> shown() const;
};

// The cloud-save requests HttpManager is asked for while it is not initialised;
// none is started (-1).
class RecordingServer : public GameFramework::HttpManager::ITransmitter {
public:
    RecordingServer();
    ~RecordingServer() override;
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int UpLoadPlayerData(const std::map<std::string, std::string>& datas) override;
    void GetPlayerData(const std::vector<std::string>& keys) override;

    std::vector<std::map<std::string, std::string>> uploads;
    std::vector<std::vector<std::string>> dataRequests;

private:
    GameFramework::HttpManager::ITransmitter* previous_;
};

}  // namespace TestSupport
