#pragma once
// The analytics facade. For now it carries the client-error report that the file
// stores send; each report is kept in SentClientErrors so that what was sent can be
// checked.
#include <cstdint>
#include <string>
#include <vector>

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

    // The facade's single instance, created on first access.
    static ReportManager* Instance();

    // Fills the "vantor_error" record with the error id and message and reports it.
    void Reportclient_error(int32_t errorId, const std::string& message);

    std::vector<ClientError> SentClientErrors;

private:
    ReportManager() = default;
};

}  // namespace GameFramework
