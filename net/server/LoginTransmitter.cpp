#include "net/server/LoginTransmitter.h"

#include <utility>

#include "data/models/DataManagerPool.h"
#include "net/server/HttpNetAcion.h"
#include "net/server/HttpProtocolType.h"

namespace GameFramework {

void LoginTransmitter::InitProtocol() {
    BaseHttpNetTransmitter::InitProtocol();
    for (int32_t id = HttpProtocol::Id(HttpProtocolType::ServerTime);
         id <= HttpProtocol::Id(HttpProtocolType::GetUserAttachment); ++id) {
        const HttpNetAcion::ResponseAction action = HttpNetAcion::DefaultAction(id);
        AddHttpProtocol(id, m_baseUrl + HttpProtocol::Path(id),
                        [action](const std::string& text) { action(text); });
    }
}

void LoginTransmitter::Update() {
    BaseHttpNetTransmitter::Update();
    FlushUpLoadPlayerData();
}

int32_t LoginTransmitter::RequestServerTime() { return Send(HttpProtocol::Id(HttpProtocolType::ServerTime)); }

int32_t LoginTransmitter::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    RequestSendGameData request;
    request.Datas = datas;
    return Send(HttpProtocol::Id(HttpProtocolType::UpLoadPlayerData), &request);
}

void LoginTransmitter::AddUpLoadPlayerData(const std::string& dataKey, const std::string& json) {
    pendingUploads_[dataKey] = json;
    if (!pending_) {
        pending_ = true;
        countdown_ = kUploadFrames;
    }
}

void LoginTransmitter::FlushUpLoadPlayerData() {
    if (!pending_) return;
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    pending_ = false;
    const std::map<std::string, std::string> datas = std::exchange(pendingUploads_, {});
    UpLoadPlayerData(datas);
}

int32_t LoginTransmitter::GetPlayerData(const std::vector<std::string>& keys) {
    RequestList request;
    request.keys = keys;
    return Send(HttpProtocol::Id(HttpProtocolType::GetPlayerData), &request);
}

int32_t LoginTransmitter::GetOtherPlayerData(int64_t uid, const std::vector<std::string>& keys) {
    RequestOtherList request;
    request.uid = uid;
    request.keys = keys;
    return Send(HttpProtocol::Id(HttpProtocolType::GetOtherPlayerData), &request);
}

int32_t LoginTransmitter::RequestGameDataVersion() {
    std::vector<std::string> keys;
    if (const auto& registry = DataManagerPool::Instance().dataManagers) {
        for (const auto& [type, model] : *registry)
            if (model && model->AutoSyn) keys.push_back(model->DataKey());
    }
    return RequestGameDataVersion(keys);
}

int32_t LoginTransmitter::RequestGameDataVersion(const std::vector<std::string>& keys) {
    RequestList request;
    request.keys = keys;
    return Send(HttpProtocol::Id(HttpProtocolType::Version), &request);
}

int32_t LoginTransmitter::RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId,
                                                  int64_t guestUid) {
    CutoverLoginData request;
    request.userId = userId;
    request.guestUserId = guestUserId;
    request.guestUid = guestUid;
    return Send(HttpProtocol::Id(HttpProtocolType::CutoverLogin), &request);
}

int32_t LoginTransmitter::RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId,
                                                  int64_t guestUid, bool keepGuestUserId,
                                                  const std::optional<std::string>& attachment) {
    CutoverLoginData request;
    request.userId = userId;
    request.guestUserId = guestUserId;
    request.guestUid = guestUid;
    request.keepGuestUserId = keepGuestUserId;
    request.attachment = attachment;
    return Send(HttpProtocol::Id(HttpProtocolType::LoginForcedBind), &request);
}

int32_t LoginTransmitter::RequestLoginOut(int32_t mode, const std::string& userId) {
    LoginOutData request;
    request.mode = mode;
    request.userId = userId;
    return Send(HttpProtocol::Id(HttpProtocolType::LoginOut), &request);
}

int32_t LoginTransmitter::UploadUserExtNet(const std::string& userExt) {
    UploadUserExtData request;
    request.userExt = userExt;
    return Send(HttpProtocol::Id(HttpProtocolType::UploadUserExt), &request);
}

int32_t LoginTransmitter::RequestDataUploaded() { return Send(HttpProtocol::Id(HttpProtocolType::DataUploaded)); }

int32_t LoginTransmitter::GetUserAttachment() { return Send(HttpProtocol::Id(HttpProtocolType::GetUserAttachment)); }

}  // namespace GameFramework
