#pragma once
// The downloaded table of test domains: rows naming, for a game and a business, the
// domains that the SDK layer uses while test domains are on.
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {

// Domain kinds (the SDK layer's DType).
enum class DType : int { RD = 1, TD = 2, RTD = 3 };

struct DomainConfig {
    std::optional<std::string> id;
    std::optional<std::string> GN;
    std::string BN;
    std::optional<std::string> D;
    std::optional<std::string> TD;
    std::optional<std::string> RD;
};

struct DomainData {
    std::vector<DomainConfig> Datas;

    // The value of the last row whose GN and BN equal the names exactly: its RD for
    // RTD, its TD for TD, nothing for RD; the empty text when no row matches.
    std::string GetValue(const std::string& gameName, DType kind, const std::string& businessName) const;
};

}  // namespace GameFramework
