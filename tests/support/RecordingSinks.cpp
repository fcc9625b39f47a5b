#include "tests/support/RecordingSinks.h"

namespace TestSupport {

using GameFramework::HttpManager;
using GameFramework::ReportManager;
using GameFramework::SDKToolManager;

RecordingReports::RecordingReports() : previous_(ReportManager::Instance().SetSink(this)) {}
RecordingReports::~RecordingReports() { ReportManager::Instance().SetSink(previous_); }
void RecordingReports::SendClientError(const ReportManager::ClientError& error) { clientErrors.push_back(error); }
void RecordingReports::SendJsonEvent(const ReportManager::JsonEvent& event) { jsonEvents.push_back(event); }

RecordingToasts::RecordingToasts()
    : previous_(SDKToolManager::Instance().SetToastSink([this](const std::string& text) { shown.push_back(text); })) {}
RecordingToasts::~RecordingToasts() { SDKToolManager::Instance().SetToastSink(std::move(previous_)); }

RecordingServer::RecordingServer() : previous_(HttpManager::Instance().SetTransmitter(this)) {}
RecordingServer::~RecordingServer() { HttpManager::Instance().SetTransmitter(previous_); }
int RecordingServer::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    uploads.push_back(datas);
    return -1;
}
void RecordingServer::GetPlayerData(const std::vector<std::string>& keys) { dataRequests.push_back(keys); }

}  // namespace TestSupport
