#pragma once
// The analytics facade. For now it carries the client-error report that the file
// stores send and the reports of the user store and the login id. Each report is
// handed to the installed sink (the route to the analytics library); with no sink
// installed nothing is sent.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/events/ObjectArray.h"

namespace GameFramework {

class ReportManager {
public:
    // The JSON analytics event that carries client errors.
    static constexpr const char* ClientErrorEvent = "vantor_error";

    struct ClientError {
        std::string eventName;
        int32_t errorId = 0;
        std::string message;
    };

    // The JSON events of the user store and the login id.
    static constexpr const char* SaveUserDataEvent = "vantor_save_userdata";
    static constexpr const char* LoginUserIDChangeEvent = "login_userid_change";

    // A JSON event as sent: its name and its properties in record order.
    struct JsonEvent {
        std::string eventName;
        std::vector<std::pair<std::string, std::string>> properties;
    };

    // Where the reports go.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual void SendClientError(const ClientError& error) = 0;
        virtual void SendJsonEvent(const JsonEvent& event) = 0;
    };

    // The facade's single instance, created on first access.
    static ReportManager& Instance();

    // Installs the sink (not owned; null removes it) and returns the previous one.
    ISink* SetSink(ISink* sink);

    // Fills the "vantor_error" record with the error id and message and reports it.
    void Reportclient_error(int32_t errorId, const std::string& message);
    // Sends "vantor_save_userdata" with vantor_data_info = the info text.
    void ReportSaveUserData(const std::string& info);
    // Sends "login_userid_change" with login_lastuid and login_uid (an empty id as
    // "空"); nothing when the previous id is not empty and equals the new one.
    void ReportLoginUserIDChange(const std::string& preUserId, const std::string& userId);

    // Subscribes once to "MineGameExitLogic", "GF_GameFocus" and "GF_NewGamePause";
    // later calls do nothing.
    void InitReportManager();
    bool ListenersSubscribed() const { return listenersSubscribed_; }

    // "vantor_online_config_params" with parameter_name, result and serial_num.
    void ReportOnlineConfigParams(const std::string& key, const std::string& result, const std::string& serial_num);
    // "activity_start" with activity_name "GetDomain_illegal".
    void ReportGetDType();

private:
    ReportManager() = default;
    void Send(const JsonEvent& event);
    // The analytics facade's reactions to the game's exit, focus and pause moments
    // (its play-time timers) come with those timers.
    void OnMineGameExitLogic(ObjectArray* args);
    void OnGameFocus(ObjectArray* args);
    void OnNewGamePause(ObjectArray* args);
    ISink* sink_ = nullptr;
    bool listenersSubscribed_ = false;
};

}  // namespace GameFramework
