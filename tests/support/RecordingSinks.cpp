#include "tests/support/RecordingSinks.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <variant>

#include "core/settings/AppSetting.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"

namespace TestSupport {

using GameFramework::HttpManager;

// Both positions start at the record's present end, so earlier calls are left out.
RecordingReports::RecordingReports()
    : errorsFrom_(Engine::AndroidLibrary::Calls().size()), eventsFrom_(Engine::AndroidLibrary::Calls().size()) {}

std::vector<RecordingReports::JsonEvent> RecordingReports::EventsFrom(size_t from) const {
    std::vector<JsonEvent> out;
    const auto& calls = Engine::AndroidLibrary::Calls();
    // The min keeps a position beyond the end of a shorter record from being used; the result is
    // then empty.
    for (size_t i = std::min(from, calls.size()); i < calls.size(); ++i) {
        const auto& call = calls[i];
        if (call.methodName() != "onNewEvent") continue;
        JsonEvent event;
        // A null name leaves eventName empty, but the event is still reported.
        if (const auto* id = std::get_if<Engine::AndroidText>(&call.args.at(0)); id && *id) event.eventName = **id;
        const Engine::AndroidText* json = call.args.size() > 1 ? std::get_if<Engine::AndroidText>(&call.args[1]) : nullptr;
        if (json && *json && !(*json)->empty()) {
            // ordered_json keeps the keys in the order sent, where plain json would sort them.
            // Malformed text throws here.
            const auto tree = nlohmann::ordered_json::parse(**json);
            for (const auto& [key, value] : tree.items()) {
                // Text values come without quotes and others as their JSON text, so both 7 and "7"
                // read as 7.
                const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
                if (key == "game_name")
                    event.gameName = text;
                else
                    event.properties.emplace_back(key, text);
            }
        }
        out.push_back(std::move(event));
    }
    return out;
}

std::vector<RecordingReports::ClientError> RecordingReports::ClientErrors() const {
    std::vector<ClientError> out;
    for (const JsonEvent& e : EventsFrom(errorsFrom_)) {
        if (e.eventName != "vantor_error") continue;
        ClientError error{e.eventName, 0, {}};
        for (const auto& [key, value] : e.properties) {
            // The id arrives as text after EventsFrom; std::stoi throws if it does not begin with
            // a number. Without the key errorId stays 0.
            if (key == "vantor_errorid") error.errorId = std::stoi(value);
            if (key == "vantor_errormsg") error.message = value;
        }
        out.push_back(std::move(error));
    }
    return out;
}

std::vector<RecordingReports::JsonEvent> RecordingReports::JsonEvents() const {
    std::vector<JsonEvent> out;
    for (JsonEvent& e : EventsFrom(eventsFrom_))
        if (e.eventName != "vantor_error") out.push_back(std::move(e));
    return out;
}

// Positions held by a RecordingReports made earlier refer to the record before these resets, so
// make a new reader afterwards, as the FrameworkTest fixture does.
void StartSdkLayer() {
    GameFramework::SdkBridge::ResetForTests();
    Engine::AndroidLibrary::ResetForTests();
    GameFramework::SdkBridge::Register();
    GameFramework::AppSetting::IsIgnoreSDK = false;
    GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPAndroid);
    GameFramework::ZelSDKManager::InitSDK();
}

std::vector<std::string> RecordingToasts::shown() const {
    std::vector<std::string> out;
    // No starting position is kept here: every "showToast" call still in the record is listed,
    // including those made before this object.
    for (const auto* call : Engine::AndroidLibrary::CallsOf("showToast")) {
        const auto* text = call->args.empty() ? nullptr : std::get_if<Engine::AndroidText>(&call->args[0]);
        out.push_back(text && *text ? **text : std::string("<null>"));
    }
    return out;
}

// SetTransmitter hands back the sink it replaces, which the destructor reinstates. Nested fakes
// must therefore end in reverse order of creation.
RecordingServer::RecordingServer() : previous_(HttpManager::SetTransmitter(this)) {}
RecordingServer::~RecordingServer() { HttpManager::SetTransmitter(previous_); }
int RecordingServer::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    uploads.push_back(datas);
    return -1;
}
void RecordingServer::GetPlayerData(const std::vector<std::string>& keys) { dataRequests.push_back(keys); }

}  // namespace TestSupport
