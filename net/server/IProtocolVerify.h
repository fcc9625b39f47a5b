#pragma once
// A game's own check of a request before the client sends it. A verifier can only
// let a request through: when it answers false the client's built-in rule decides.
#include <cstdint>

#include "net/server/HttpRequestData.h"

namespace GameFramework {

class IProtocolVerify {
public:
    virtual ~IProtocolVerify() = default;
    // True to send the request of the id (the record may be null).
    virtual bool VerifyProtocolByRequestData(int32_t protocolId, const IRequesData* request) = 0;
};

}  // namespace GameFramework
