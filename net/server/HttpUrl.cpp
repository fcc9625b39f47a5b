#include "net/server/HttpUrl.h"

#include "core/log/CLog.h"
#include "net/server/HttpProtocolType.h"

namespace GameFramework {

void HttpUrl::InitUrls() {
    fixedUrls_.clear();
    for (int32_t id = kFirstFixedId; id <= kLastFixedId; ++id) fixedUrls_[id] = baseUrl_ + HttpProtocol::Path(id);
    built_ = true;
}

std::optional<std::string> HttpUrl::GetUrl(int32_t protocolId) {
    if (protocolId >= kFirstFixedId && protocolId <= kLastFixedId) {
        // Until the first InitUrls the fixed addresses are built over the empty base.
        if (!built_) return std::string(HttpProtocol::Path(protocolId));
        return fixedUrls_.at(protocolId);
    }
    const auto it = extraUrls_.find(protocolId);
    if (it == extraUrls_.end()) return std::nullopt;
    return it->second;
}

void HttpUrl::AddUrl(int32_t protocolId, const std::string& url, bool prependBase) {
    if (extraUrls_.contains(protocolId)) {
        CLog::Error("重复定义的协议Url" + std::to_string(protocolId));
        return;
    }
    extraUrls_.emplace(protocolId, prependBase ? baseUrl_ + url : url);
}

void HttpUrl::ResetForTests() {
    baseUrl_.clear();
    fixedUrls_.clear();
    extraUrls_.clear();
    built_ = false;
}

}  // namespace GameFramework
