#pragma once
// The game server's addresses: the base address (empty until the client is
// initialised with one), the fixed address of each of the operations 2 to 17 (the
// base address followed by the operation's path, rebuilt by InitUrls) and extra
// addresses a game registers for other ids. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace GameFramework {

class HttpUrl {
public:
    static const std::string& BaseUrl() { return baseUrl_; }
    static void SetBaseUrl(std::string url) { baseUrl_ = std::move(url); }

    // Builds the fixed addresses from the base address as it stands now.
    static void InitUrls();
    // The fixed address for ids 2 to 17; for any other id the extra address, or none
    // when none is registered. An extra address of an id from 2 to 17 is kept but
    // never returned.
    static std::optional<std::string> GetUrl(int32_t protocolId);
    // Registers an extra address, after the base address when prependBase is set;
    // an id already registered is refused with an error line.
    static void AddUrl(int32_t protocolId, const std::string& url, bool prependBase);
    // Forgets the extra addresses.
    static void ClearUrls() { extraUrls_.clear(); }

    static constexpr int32_t kFirstFixedId = 2;
    static constexpr int32_t kLastFixedId = 17;

    // Base address empty, the fixed addresses the bare paths, no extras (tests).
    static void ResetForTests();

private:
    static inline std::string baseUrl_;
    static inline std::map<int32_t, std::string> fixedUrls_;
    static inline std::map<int32_t, std::string> extraUrls_;
    static inline bool built_ = false;
};

}  // namespace GameFramework
