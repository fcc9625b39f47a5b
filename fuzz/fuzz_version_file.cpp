// Fuzz target: arbitrary text as the deciphered content of the cloud-save version
// file "GameDataVer". Whatever the text: the reader gives the records or none
// (never a crash); every record has a key; the records written back as the file
// is written read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "data/sync/GameDataVersionMgr.h"
#include "platform/JsonUtility.h"

namespace FuzzVersionFile {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool Same(const std::vector<GameFramework::GameDataVersionInfo>& a,
          const std::vector<GameFramework::GameDataVersionInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].dataKey != b[i].dataKey || a[i].versionNumber != b[i].versionNumber) return false;
    return true;
}

}  // namespace FuzzVersionFile

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace FuzzVersionFile;
    using GameFramework::GameDataVersionMgr;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = GameDataVersionMgr::ReadVersionList(text);
    if (!list) return 0;
    for (const auto& info : *list) Check(!info.dataKey.empty());
    const auto again = GameDataVersionMgr::ReadVersionList(Engine::JsonUtility::ToJson(*list));
    Check(again.has_value() && Same(*list, *again));
    return 0;
}
