#pragma once
// Keys of the user key-value store (UserData.txt). GlobalData fixes the slot and
// default of each; the store itself takes any key.
namespace GameFramework {

struct UserDataKey {
    static constexpr const char* MusicGameVolume = "MusicGameVolume";
    static constexpr const char* SoundGameVolume = "SoundGameVolume";
    static constexpr const char* Vibration = "GF_Vibration";
    static constexpr const char* MineGameMainGame = "GF_MineGameMainGame";
    static constexpr const char* FirstStart = "GF_FirstStart";
    static constexpr const char* Day = "Day";
    static constexpr const char* CommonGold = "GF_CommonGold";
    static constexpr const char* IsShowEvaluate = "GF_IsShowEvaluate";
    static constexpr const char* LastShowEvaluateUIDay = "GF_LastShowEvaluateUIDay";
    static constexpr const char* ShowEvaluateUICount = "GF_ShowEvaluateUICount";
    static constexpr const char* ClickUserProtocol = "GF_ClickUserProtocol";
    static constexpr const char* IDFA_Touchtime = "GF_IDFATouchtime";
    static constexpr const char* Notice_Touchtime = "GF_NoticeTouchtime";
    static constexpr const char* NoticeCount = "GF_NoticeCount";
    static constexpr const char* IDFAIsOpen = "GF_IDFAIsOpen";
    static constexpr const char* IDFAReceiveAward = "GF_ReceiveAward";
    // One record: the login user id in the text slot, the local-data-synchronised
    // flag in the int slot.
    static constexpr const char* LoginUserID = "GF_LoginUserID";
    static constexpr const char* NetReportUserRatio = "GF_NetReport_UserRatio";
};

}  // namespace GameFramework
