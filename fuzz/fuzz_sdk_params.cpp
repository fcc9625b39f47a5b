// Fuzz target: the SDK layer's parsers of platform and online-parameter texts over
// arbitrary bytes: the permission thresholds (ParsingParams) and the channel text
// (kind and sub-channel, with every keyword and with a keyword taken from the input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/AppInfoManager.h"
#include "sdk/PermissionMgr.h"

namespace {

struct Thresholds : GameFramework::PermissionRequestBase {
    bool IsCanRequestPermission(int, float) override { return false; }
    void RequestPermission() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Thresholds t;
    if (t.ParsingParams(text)) (void)t.ThresholdsText();
    (void)AppInfoManager::ParseChannel(text);
    const size_t split = size ? data[0] % (size + 1) : 0;
    (void)AppInfoManager::GetAppChannelChild(text, text.substr(0, split));
    return 0;
}
