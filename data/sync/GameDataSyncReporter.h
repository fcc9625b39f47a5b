#pragma once
// The analytics events of a cloud-save sync, one per decision. Each fills the
// cached record of its event class (login_uid is always the user id of the
// running sync; flags as 1 and 0; key lists as each key followed by "*") and
// hands it to the sink, which the network folder installs when it registers (it
// reaches ReportManager); without the sink nothing is sent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {

// One event: the record class and the fields the sync fills.
struct GameDataSyncReport {
    std::string record;
    std::string login_uid;
    std::optional<std::string> login_lastuid;
    std::optional<std::string> login_keys;
    std::optional<int32_t> login_isfocusupdate;
    std::optional<int32_t> login_isnewplayer;
};

class GameDataSyncReporter {
public:
    // The user id (decimal text) of the running sync.
    static inline std::string currentUid;
    static inline std::function<void(const GameDataSyncReport&)> Sink;

    // Sets currentUid first.
    static void ReportLoginStartSynData(int64_t userId, bool isFocusUpdate, bool isNewPlayer);
    static void ReportLoginSynDataChangeUser(const std::string& lastUid);
    static void ReportLoginFocusUpdate();
    static void ReportLoginFocusUpload();
    static void ReportLoginSynDataNeedUpdateData(const std::vector<std::string>& keys);
    static void ReportLoginSynDataNeedUploadData(const std::vector<std::string>& keys);
    static void ReportLoginSynDataActionSucess();

    // "A*B*" for the keys A and B.
    static std::string KeysText(const std::vector<std::string>& keys);
};

}  // namespace GameFramework
