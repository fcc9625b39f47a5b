// Fuzz target: the domain-table reader over arbitrary bytes: deciphering and
// parsing as downloaded, parsing as plain text, the row check, and the address
// setting's decoding and check.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "net/DomainTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    static const bool keyed = [] {
        FrameworkSettings::Set(GameConst::FileKeySetting, "FuzzKey1");
        return true;
    }();
    (void)keyed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)DomainTable::Read(std::span<const uint8_t>(data, size));
    } catch (const std::exception&) {
    }
    try {
        const DomainData table = DomainTable::Parse(text);
        for (const DomainConfig& row : table.Datas) {
            (void)DomainTable::IsAllowedDomainValue(row.TD.value_or(""));
            (void)table.GetValue(row.GN.value_or(""), DType::TD, row.BN);
        }
    } catch (const std::exception&) {
    }
    (void)DomainTable::IsAllowedAddress(text);
    (void)DomainTable::DecodeBase64(text);
    return 0;
}
