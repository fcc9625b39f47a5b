// Fuzz target: arbitrary reply bytes for every protocol id through both reply
// paths of the game-server client (a transmitter's and the manager's own, whose
// actions come from the reply-action table) and the reply records' readers. The
// first byte picks the protocol id (0 to 20, so ids outside the table are met
// too); the rest is the reply. The bytes arrive once as a reply and once as a
// failure's error text on each path. Whatever the bytes:
// - a start is silent;
// - the transmitter ends every request with exactly one of its three messages; a
//   reply that is not the envelope is a failure and calls no handler, any other
//   reply calls the handler once;
// - the manager ends every request with exactly one outcome: a failure message
//   (not the envelope: no action), or its actions once, after the error-code
//   message when the code is not 0 (its success sends no message);
// - the protocol's reply record reads only from an envelope, with the envelope's
//   code and msg.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/util/Utility.h"
#include "net/server/BaseHttpNetTransmitter.h"
#include "net/server/HttpManager.h"
#include "net/server/HttpNetAcion.h"
#include "net/server/HttpResponseData.h"
#include "net/web/WebRequestEventArgs.h"
#include "platform/Log.h"

namespace FuzzServerReply {

using namespace GameFramework;

int failures = 0, errorCodes = 0, successes = 0, handled = 0;

void OnFailure(ObjectArray*) { ++failures; }
void OnErrorCode(ObjectArray*) { ++errorCodes; }
void OnSuccess(ObjectArray*) { ++successes; }

void Check(bool holds) {
    if (!holds) std::abort();
}

// Reads the record and checks it against the envelope.
template <class T>
void CheckRecord(std::string_view text, const std::optional<IResponseData>& envelope) {
    const std::optional<T> record = HttpResponse::Read<T>(text);
    if (!envelope) {
        Check(!record);
        return;
    }
    if (record) Check(record->code == envelope->code && record->msg == envelope->msg);
}

// The reply record each protocol's handler reads.
void CheckRecords(int32_t protocolId, std::string_view text) {
    const std::optional<IResponseData> envelope = HttpResponse::ReadEnvelope(text);
    switch (protocolId) {
        case 2: CheckRecord<ResponseServerTime>(text, envelope); break;
        case 3: CheckRecord<ResponseLoginInfo>(text, envelope); break;
        case 4:
        case 12: CheckRecord<ResponseDataVersion>(text, envelope); break;
        case 6: CheckRecord<ResponsePlayerData>(text, envelope); break;
        case 8: CheckRecord<ResponseOtherPlayerData>(text, envelope); break;
        case 13: CheckRecord<ResponseUserExists>(text, envelope); break;
        case 14:
        case 17: CheckRecord<ResponseBindInfo>(text, envelope); break;
        case 15: CheckRecord<ResponseLoginOut>(text, envelope); break;
        case 19: CheckRecord<ResponseGetAttachement>(text, envelope); break;
        default: CheckRecord<IResponseData>(text, envelope); break;
    }
}

BaseHttpNetTransmitter& Transmitter() {
    static BaseHttpNetTransmitter& t = [] () -> BaseHttpNetTransmitter& {
        Engine::Debug::SetStderrSink(false);
        MsgDispatcher::AddEventListener(GlobalEventType::HttpWebRequestError, MsgDispatcher::EventHandler(&OnFailure));
        MsgDispatcher::AddEventListener(GlobalEventType::HttpServerErrorCode, MsgDispatcher::EventHandler(&OnErrorCode));
        MsgDispatcher::AddEventListener(GlobalEventType::HttpServerSuccess, MsgDispatcher::EventHandler(&OnSuccess));
        auto* made = new BaseHttpNetTransmitter();
        made->Id = 1;
        for (int32_t id = 0; id <= 20; ++id)
            made->AddHttpProtocol(id, "http://127.0.0.1/p" + std::to_string(id), [](const std::string&) { ++handled; });
        return *made;
    }();
    return t;
}

HttpManager& Manager() {
    static HttpManager& m = [] () -> HttpManager& {
        (void)Transmitter();  // the listeners
        for (int32_t id = 0; id <= 20; ++id)
            HttpNetAcion::SetResponseActcion(id, HttpNetAcion::ResponseAction([](const std::string&) { ++handled; }));
        return HttpManager::Instance();
    }();
    return m;
}

}  // namespace FuzzServerReply

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace FuzzServerReply;
    BaseHttpNetTransmitter& transmitter = Transmitter();
    if (size == 0) return 0;
    const int32_t protocolId = data[0] % 21;
    std::vector<uint8_t> bytes(data + 1, data + size);
    const std::string url = "http://127.0.0.1/p" + std::to_string(protocolId);

    failures = errorCodes = successes = handled = 0;
    auto start = WebRequestStartEventArgs::Create(7, url, std::any(protocolId));
    transmitter.OnWebRequestResponse(0, *start);
    Check(failures + errorCodes + successes + handled == 0);

    auto reply = WebRequestSuccessEventArgs::Create(7, url, bytes, std::any(protocolId));
    transmitter.OnWebRequestResponse(1, *reply);
    Check(failures + errorCodes + successes == 1);
    Check(handled == (failures ? 0 : 1));
    const std::string text(bytes.begin(), bytes.end());
    const std::string decoded = Utility::Converter::GetStringFromBytes(bytes);
    Check((failures == 1) == !HttpResponse::ReadEnvelope(decoded).has_value());

    failures = errorCodes = successes = handled = 0;
    auto failure = WebRequestFailureEventArgs::Create(7, url, text, std::any(protocolId));
    transmitter.OnWebRequestResponse(2, *failure);
    Check(failures == 1 && errorCodes + successes + handled == 0);

    // The manager's own path.
    HttpManager& manager = Manager();
    failures = errorCodes = successes = handled = 0;
    manager.OnWebRequestResponse(0, *start);
    Check(failures + errorCodes + successes + handled == 0);
    manager.OnWebRequestResponse(1, *reply);
    const std::optional<IResponseData> envelope = HttpResponse::ReadEnvelope(decoded);
    Check(successes == 0 && failures + handled == 1);
    Check(failures == (envelope ? 0 : 1));
    Check(errorCodes == (envelope && envelope->code != 0 ? 1 : 0));
    failures = errorCodes = successes = handled = 0;
    manager.OnWebRequestResponse(2, *failure);
    Check(failures == 1 && errorCodes + successes + handled == 0);

    CheckRecords(protocolId, text);
    CheckRecords(protocolId, decoded);
    return 0;
}
