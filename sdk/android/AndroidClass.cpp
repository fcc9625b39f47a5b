/*
 * Maps a slot to its Java class name and lazily builds the handle for it, or falls back on the
 * common handle when the switch is on or the slot is None.
 */
#include "sdk/android/AndroidClass.h"

#include "sdk/ZelSDKManager.h"

namespace GameFramework {

const char* AndroidClass::ClassName(AndroidClassSlot slot) {
    switch (slot) {
        case AndroidClassSlot::None: return kCommonClassName;
        case AndroidClassSlot::GameActHelper: return "com.varnok.game.GameActHelper";
        case AndroidClassSlot::BaseActivityHelper: return "com.varnok.common.BaseActivityHelper";
        case AndroidClassSlot::UserAppHelper: return "com.varnok.common.UserAppHelper";
        case AndroidClassSlot::AdsManagerTemplate: return "com.varnok.ad.AdsManagerTemplate";
        case AndroidClassSlot::Cocos2dxAdsViewHelper: return "com.varnok.game.feed.Cocos2dxAdsViewHelper";
        case AndroidClassSlot::FeedAdsGameHelper: return "com.varnok.game.feed.FeedAdsGameHelper";
        case AndroidClassSlot::AdsManager: return "com.varnok.ad.AdsManager";
        case AndroidClassSlot::ShareHelper: return "com.varnok.game.helper.ShareHelper";
    }
    // Reached only by a value that is no enumerator, as the cases cover all nine.
    return kCommonClassName;
}

const Engine::AndroidObject& AndroidClass::GameCommonActHelper_javaClass() {
    if (!m_GameCommonActHelper) m_GameCommonActHelper.emplace(kCommonClassName);
    return *m_GameCommonActHelper;
}

const Engine::AndroidObject& AndroidClass::Get(AndroidClassSlot slot) {
    // Flipping the switch discards nothing: handles already made stay stored and are used again
    // when it flips back.
    if (ZelSDKManager::useCommonGameActHelper || slot == AndroidClassSlot::None) return GameCommonActHelper_javaClass();
    // Element 0 stays empty because None was answered above. A new slot also needs a larger array.
    auto& field = javaClasses_[static_cast<size_t>(slot)];
    if (!field) field.emplace(ClassName(slot));
    return *field;
}

// Ignores the switch, so a slot can report false while Get answers it with the common handle.
bool AndroidClass::HasHandle(AndroidClassSlot slot) {
    if (slot == AndroidClassSlot::None) return m_GameCommonActHelper.has_value();
    return javaClasses_[static_cast<size_t>(slot)].has_value();
}

// References obtained from Get earlier are dangling after this.
void AndroidClass::ResetForTests() {
    m_GameCommonActHelper.reset();
    for (auto& h : javaClasses_) h.reset();
}

}  // namespace GameFramework
