#pragma once
// Recording fakes for the facades' sinks. Each installs itself when made and puts
// the previous sink back when it goes, so a test sees exactly what was sent while
// it ran.
#include <map>
#include <string>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "net/HttpManager.h"

namespace TestSupport {

// What ReportManager sends.
class RecordingReports : public GameFramework::ReportManager::ISink {
public:
    RecordingReports();
    ~RecordingReports() override;
    RecordingReports(const RecordingReports&) = delete;
    RecordingReports& operator=(const RecordingReports&) = delete;

    void SendClientError(const GameFramework::ReportManager::ClientError& error) override;
    void SendJsonEvent(const GameFramework::ReportManager::JsonEvent& event) override;

    std::vector<GameFramework::ReportManager::ClientError> clientErrors;
    std::vector<GameFramework::ReportManager::JsonEvent> jsonEvents;

private:
    GameFramework::ReportManager::ISink* previous_;
};

// The toasts shown: the texts of the stand-in Android library's "showToast" calls
// (a null text as "<null>").
class RecordingToasts {
public:
    std::vector<std::string> shown() const;
};

// The game-server requests HttpManager is asked for; none is started (-1).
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
