#pragma once
// The game-server client's transmitter: every protocol from 2 to 19 under its base
// address, each with its default reply handler, and one operation per request.
// Cloud-save uploads added with AddUpLoadPlayerData are gathered and sent together
// as one upload at the fourth frame after the first of them; a later text of a key
// replaces the earlier one. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/server/BaseHttpNetTransmitter.h"

namespace GameFramework {

class LoginTransmitter : public BaseHttpNetTransmitter {
public:
    // Frames an upload waits for others to join it.
    static constexpr int32_t kUploadFrames = 3;

    void InitProtocol() override;
    // Sends the gathered uploads when their wait is over.
    void Update() override;

    // Each returns the request's serial id, or -1 when nothing was sent.
    int32_t RequestServerTime();
    int32_t UpLoadPlayerData(const std::map<std::string, std::string>& datas);
    void AddUpLoadPlayerData(const std::string& dataKey, const std::string& json);
    int32_t GetPlayerData(const std::vector<std::string>& keys);
    int32_t GetOtherPlayerData(int64_t uid, const std::vector<std::string>& keys);
    // The keys of every data model of the pool that syncs with the server, in the
    // pool's order.
    int32_t RequestGameDataVersion();
    int32_t RequestGameDataVersion(const std::vector<std::string>& keys);
    // Protocol 14 (no guest id kept, no attachment).
    int32_t RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId, int64_t guestUid);
    // Protocol 17 with every field.
    int32_t RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId, int64_t guestUid,
                                    bool keepGuestUserId, const std::optional<std::string>& attachment);
    int32_t RequestLoginOut(int32_t mode, const std::string& userId);
    int32_t UploadUserExtNet(const std::string& userExt);
    int32_t RequestDataUploaded();
    int32_t GetUserAttachment();

    // Sends the gathered uploads once their wait is over (each call counts one frame).
    void FlushUpLoadPlayerData();

    bool HasPendingUpload() const { return pending_; }
    const std::map<std::string, std::string>& PendingUploads() const { return pendingUploads_; }

private:
    std::map<std::string, std::string> pendingUploads_;
    bool pending_ = false;
    int32_t countdown_ = kUploadFrames;
};

}  // namespace GameFramework
