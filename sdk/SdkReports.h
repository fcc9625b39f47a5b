#pragma once
// The analytics reports the SDK facades send. The analytics folder installs them
// when it registers; each reports only while the analytics facade exists, and
// nothing is sent without them.
#include <functional>
#include <string>

namespace GameFramework {

struct SdkReports {
    // "vantor_online_config_params" for one online-parameter lookup; may throw.
    static inline std::function<void(const std::string& key, const std::string& result, const std::string& serial)>
        ReportOnlineConfigParams;
    // "activity_start" carrying "GetDomain_illegal".
    static inline std::function<void()> ReportGetDType;
    // A once-only label event through the routing rule (the platform counts it once);
    // it needs no analytics facade.
    static inline std::function<void(const std::string& eventId, const std::string& label)> ReportEventOnlyOnce;
    // A label event (count 0: without a count).
    static inline std::function<void(const std::string& key, const std::string& label, int count)> ReportEvent;
};

}  // namespace GameFramework
