/*
 * Supplies the keys that senders and listeners share when they talk through MsgDispatcher. Each
 * constant is a compile-time C string that converts to the string_view the bus methods take, and
 * the bus finds handlers by comparing the text, not the constant's address. A literal with the
 * same characters therefore reaches the same handlers, while one changed character names a
 * separate message. Nothing here registers or sends anything.
 */
#pragma once
// The framework's own message names on the event bus. Several values differ from
// their constant's name (GameFocus is "GF_GameFocus"): the value is what travels.
namespace GameFramework {

// Static constexpr members are implicitly inline, so the header can be included in many source
// files without a separate definition. Keep the values distinct: two constants with equal text
// would share one handler list.
struct GlobalEventType {
    static constexpr const char* VideoButtonStatus = "VideoButtonStatus";
    static constexpr const char* ApplicationWillResignActive = "GF_ApplicationWillResignActive";
    static constexpr const char* ShowAdsVideo = "GF_ShowAdsVideo";
    static constexpr const char* AdsPlayCallBack = "GF_AdsPlayCallBack";
    static constexpr const char* ShowInterst = "GF_ShowInterst";
    static constexpr const char* GlobalVolumeChange = "GlobalVolumeChange";
    static constexpr const char* GamePause = "GamePause";
    // A separate key from GamePause: sending "GamePause" does not run handlers registered under
    // "GF_NewGamePause", nor the reverse.
    static constexpr const char* NewGamePause = "GF_NewGamePause";
    static constexpr const char* GameFocus = "GF_GameFocus";
    static constexpr const char* PreLoadStart = "PreLoadStart";
    static constexpr const char* AudioPlayStart = "AudioPlayStart";
    static constexpr const char* AudioPlayEnd = "AudioPlayEnd";
    static constexpr const char* SceneLoadOver = "SceneLoadOver";
    static constexpr const char* EnterGame = "EnterGame";
    static constexpr const char* ReadyExitGame = "ReadyExitGame";
    static constexpr const char* MineGameExitLogic = "MineGameExitLogic";
    static constexpr const char* ExitGame = "ExitGame";
    static constexpr const char* BackGameCollection = "BackGameCollection";
    static constexpr const char* AndroidBackKey = "AndroidBackKey";
    static constexpr const char* AppChangeTestMode = "AppChangeTestMode";
    static constexpr const char* OpenUI = "OpenUI";
    static constexpr const char* CloseUI = "CloseUI";
    static constexpr const char* GameEnterNewDay = "GameEnterNewDay";
    static constexpr const char* CutoverLoginSuccess = "GF_CutoverLoginSuccess";
    // Here the constant's own name carries the prefix, so name and value agree; GMWindowShow below
    // has it in the value only.
    static constexpr const char* GF_UIButtonClick = "GF_UIButtonClick";
    static constexpr const char* GF_CloseBefore = "GF_CloseBefore";
    static constexpr const char* GF_LoadUIOver = "GF_LoadUIOver";
    static constexpr const char* GF_VisibleUI = "GF_VisibleUI";
    static constexpr const char* GF_ResLoadError = "GF_ResLoadError";
    static constexpr const char* GF_InitFinish = "GF_InitFinish";
    static constexpr const char* GMWindowShow = "GF_GMWindowShow";
    static constexpr const char* GF_CertificationCallback = "GF_CertificationCallback";
    static constexpr const char* HttpWebRequestError = "GF_HttpWebRequestError";
    static constexpr const char* HttpServerErrorCode = "GF_HttpServerErrorCode";
    static constexpr const char* HttpServerSuccess = "GF_HttpServerSuccess";
    static constexpr const char* ReceiveServerTime = "GF_ReceiveServerTime";
    static constexpr const char* ReceiveLogin = "GF_ReceiveLogin";
    // Names match as a whole, never by prefix: a send of "GF_ReceiveLogin" does not reach handlers
    // of "GF_ReceiveLoginOut".
    static constexpr const char* ReceiveLoginOut = "GF_ReceiveLoginOut";
    static constexpr const char* ReceiveGameDataVer = "GF_ReceiveGameDataVer";
    static constexpr const char* LoginSynDataOver = "GF_LoginSynDataOver";
    static constexpr const char* ReceiveDataUploaded = "GF_ReceiveDataUploaded";
    static constexpr const char* ReceiveGetOtherGameData = "GF_ReceiveGetOtherGameData";
    static constexpr const char* ReceiveUserAttachment = "GF_ReceiveUserAttachment";
    static constexpr const char* ServerBindOver = "GF_ServerBindOver";
    // The lower-case b is part of the key, since lookup is case-sensitive.
    static constexpr const char* LoginForcedbind = "GF_LoginForcedbind";
};

}  // namespace GameFramework
