#include "tests/support/RecordingSinks.h"

#include "platform/AndroidLibrary.h"

namespace TestSupport {

using GameFramework::HttpManager;
using GameFramework::ReportManager;

RecordingReports::RecordingReports() : previous_(ReportManager::Instance().SetSink(this)) {}
RecordingReports::~RecordingReports() { ReportManager::Instance().SetSink(previous_); }
void RecordingReports::SendClientError(const ReportManager::ClientError& error) { clientErrors.push_back(error); }
void RecordingReports::SendJsonEvent(const ReportManager::JsonEvent& event) { jsonEvents.push_back(event); }

std::vector<std::string> RecordingToasts::shown() const {
    std::vector<std::string> out;
    for (const auto* call : Engine::AndroidLibrary::CallsOf("showToast")) {
        const auto* text = call->args.empty() ? nullptr : std::get_if<Engine::AndroidText>(&call->args[0]);
        out.push_back(text && *text ? **text : std::string("<null>"));
    }
    return out;
}

RecordingServer::RecordingServer() : previous_(HttpManager::Instance().SetTransmitter(this)) {}
RecordingServer::~RecordingServer() { HttpManager::Instance().SetTransmitter(previous_); }
int RecordingServer::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    uploads.push_back(datas);
    return -1;
}
void RecordingServer::GetPlayerData(const std::vector<std::string>& keys) { dataRequests.push_back(keys); }

}  // namespace TestSupport
