// Fuzz target: the game information table ("GADConfig") over arbitrary bytes: the
// JSON read, the rows filled by field name, the repeat and delivery-kind checks,
// then the lookups a caller makes of every row.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/SDKToolManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = SDKToolManager::ReadGameInfoTable(text);
    if (table) {
        for (const auto& [name, row] : *table) {
            if (name != row.GameName) __builtin_trap();
            const int kind = static_cast<int>(row.GPAssetPackType);
            if (kind < 0 || kind > 3) __builtin_trap();
        }
    }
    return 0;
}
