#include "sdk/ISDK.h"

namespace GameFramework {

void ISDK::ShowVideoStatic(int32_t flag, [[maybe_unused]] int32_t tag) { ShowVideoStatic(flag); }

SdkText ISDK::WebGlGetStringSync([[maybe_unused]] const SdkText& key, const SdkText& defaultValue) {
    return defaultValue;
}

}  // namespace GameFramework
