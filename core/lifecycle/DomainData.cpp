/*
 * Scans the rows front to back without stopping, so a later matching row replaces an earlier one's
 * value, even with empty text when its column is unset.
 */
#include "core/lifecycle/DomainData.h"

namespace GameFramework {

std::string DomainData::GetValue(const std::string& gameName, DType kind, const std::string& businessName) const {
    std::string value;
    for (const DomainConfig& row : Datas) {
        if (!row.GN || *row.GN != gameName || row.BN != businessName) continue;
        const std::optional<std::string>* column = kind == DType::RTD ? &row.RD : kind == DType::TD ? &row.TD : nullptr;
        if (column) value = column->value_or("");
    }
    return value;
}

}  // namespace GameFramework
