#pragma once
// The reply actions of the game-server client: per protocol id a list of actions
// that take the whole reply text, and the default handler of each protocol, which
// reads the reply's code itself (the client calls the handlers for error replies
// too). On code 0 a handler reads its reply record and passes it on as an
// event-bus message or to the cloud-save sync; on another code it writes its error
// line (its text followed by the code). A reply whose data does not map onto the
// record is handled as an error reply. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Delegate.h"

namespace GameFramework {

class HttpNetAcion {
public:
    // Two actions are equal when they are the same function, or the same method of
    // the same object.
    using ResponseAction = Engine::Delegate<void(const std::string& responseText)>;
    using ActionList = std::vector<ResponseAction>;

    // Appends the action to the protocol's list (made when missing).
    static void SetResponseActcion(int32_t protocolId, const ResponseAction& action);
    static void AddResponseAction(int32_t protocolId, const ResponseAction& action) {
        SetResponseActcion(protocolId, action);
    }
    // Removes every entry equal to the action, walking the list from its end (one
    // line per entry looked at).
    static void RemoveResponseActcion(int32_t protocolId, const ResponseAction& action);
    // The protocol's list, or null (with a warning) when there is none.
    static const ActionList* GetResponseActions(int32_t protocolId);
    // Appends the default handlers of the protocols 1 to 17, one each, in id order.
    static void RegisterDefaultActions();
    static void ClearResponseActions() { table_.clear(); }

    // ---- the default handlers, each given the whole reply text.
    static void HeartNetAction(const std::string& text);
    // "GF_ReceiveServerTime" (nowTime, int64), then the time to every data model.
    static void ServerTimeNetAction(const std::string& text);
    // Sets the shared header "token", then "GF_ReceiveLogin" (the LoginInfo).
    static void LoginNetAction(const std::string& text);
    // The server's new versions to the cloud-save sync.
    static void UpLoadPlayerDataNetAction(const std::string& text);
    static void GetAllPlayerDataNetAction(const std::string& text);
    // The data as GameDataItems to the cloud-save sync.
    static void GetPlayerDataNetAction(const std::string& text);
    static void DeletePlayerDataNetAction(const std::string& text);
    // "GF_ReceiveGetOtherGameData" (uid int64, data key -> text map).
    static void GetOtherPlayerDataNetAction(const std::string& text);
    static void UploadCommonDataNetAction(const std::string& text);
    static void GetCommonDataNetAction(const std::string& text);
    static void DeleteCommonDataNetAction(const std::string& text);
    // The server's versions to the cloud-save sync.
    static void ReceiveGameDataVersion(const std::string& text);
    static void ReceiveUserIsExists(const std::string& text);
    // Sets the shared header "token", then "GF_ServerBindOver" (the reply text).
    static void ReceiveCutoverLoginData(const std::string& text);
    // "GF_ReceiveLoginOut" (the state; -1 on an error reply).
    static void LoginOutNetAction(const std::string& text);
    static void UploadUserExtNetAction(const std::string& text);
    // "GF_ServerBindOver" (the reply text), whatever the code; the token stays.
    static void ReceiveForcedBind(const std::string& text);
    // "GF_ReceiveDataUploaded" (no arguments).
    static void DataUploadedNetAction(const std::string& text);
    // "GF_ReceiveUserAttachment" (the list of UserAttachmentInfo).
    static void ReceiveUserAttachment(const std::string& text);
    static void GetRankInfoNetAction(const std::string& text);
    static void HitRankNetAction(const std::string& text);

    // The default handler of the id (2 to 19; Heart for 1), or an empty action.
    static ResponseAction DefaultAction(int32_t protocolId);

private:
    static inline std::map<int32_t, ActionList> table_;
};

}  // namespace GameFramework
