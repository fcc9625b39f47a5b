#pragma once
// The tools facade of the SDK layer: one component on the SDK object, added after
// the ads, analytics, app-information and user facades. Every operation of the
// tools rows of the call table is a plain forward through the routing rule
// (SDKToolForwards); the facade adds the debug-build flag, the vibration and
// settings-page variants, the first frame's test-package toast, domain mode and
// asset-pack table read, the frame-rate and memory log, the pack states and
// downloads with their callbacks, and the sound-pool volume line (the other
// sound-pool operations, PreloadEffect to End, are plain forwards); the domains,
// CDN paths, server times and the debugger gate; and the platform requests
// answered later by callbacks by name: redeem codes, content checks, QR codes,
// the photo and camera permission, the file picker, local notifications, the
// launch intent and the real-name certification's answer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/DelegateList.h"
#include "core/lifecycle/DomainData.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "platform/Routine.h"
#include "sdk/FpsCounter.h"
#include "sdk/GameInfo.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"
#include "sdk/ToolRecords.h"
#include "sdk/Util.h"

namespace GameFramework {

// An event as its owner exposes it: listeners are added and removed, the owner
// raises it through the list.
template <class Sig>
class ListenerEvent {
public:
    using Handler = typename DelegateList<Sig>::Handler;
    explicit ListenerEvent(DelegateList<Sig>& list) : list_(list) {}
    ListenerEvent(const ListenerEvent&) = delete;
    ListenerEvent& operator=(const ListenerEvent&) = delete;
    void Add(const Handler& handler) { list_.Add(handler); }
    bool Remove(const Handler& handler) { return list_.Remove(handler); }

private:
    DelegateList<Sig>& list_;
};

// Which CDN domain the platform is asked for.
enum class CdnType { Old = 0, New = 1 };

class SDKToolManager : public SdkFacade<SDKToolManager>, public SDKToolForwards {
public:
    // The platform reports a debug build, read once at creation; true whenever the
    // SDK layer is switched off.
    bool IsDebugVer = false;
    std::optional<FpsCounter> m_fpsCounter;
    // The test-domain mode is on (decided at the first frame from "NetDType").
    bool IsActiveD = false;
    bool IntranetResult = false;
    bool IsIntranetCheckOver = false;
    // The intranet checks begun by IsIntranet or WebGLIsIntranet that have not ended.
    int m_intranetChecksRunning = 0;

    // ---- platform requests answered later. A content-check answer as the
    // platform writes it (JSON; a missing key keeps the default, an unset text is
    // null).
    struct SensitiveInfo {
        struct Data {
            SdkText riskDescription;
            SdkText riskresult;
            SdkText requestId;
            bool levelFlag = false;
        };
        SdkText code;
        SdkText msg;
        // None only when the answer wrote null for it.
        std::optional<Data> data = Data{};
    };
    // The content check's result handed to the caller.
    struct CheckSensitiveReult {
        bool IsOk = false;
        SdkText riskDescription;
        SdkText riskresult;
    };
    // The callbacks kept by the requests: a request replaces its kind's callback, an
    // answer keeps it (a later answer of the same kind reaches it too).
    std::function<void(const std::string&)> QRcodeCallback;
    std::function<void(const CheckSensitiveReult&)> CheckThirdSensitiveInfoCallBack;
    std::function<void(int32_t, int32_t)> ShowPhotoCameraAuthorizationCallback;
    // The redeem answers' listener lists (raised in the order of adding): the list
    // of activities (none unless the code is 1), a generated code, a verified code
    // (none unless the code is 1), a written-off code.
    DelegateList<void(int32_t, const std::optional<std::vector<CDKActivity>>&)> m_cdkActivityInfo;
    DelegateList<void(int32_t, const std::string&)> m_generateCdk;
    DelegateList<void(int32_t, const std::optional<CDKInfo>&)> m_verifyCdk;
    DelegateList<void(int32_t, const std::string&)> m_offCodeCdk;
    ListenerEvent<void(int32_t, const std::optional<std::vector<CDKActivity>>&)> CDKActivityInfo{m_cdkActivityInfo};
    ListenerEvent<void(int32_t, const std::string&)> GenerateCdk{m_generateCdk};
    ListenerEvent<void(int32_t, const std::optional<CDKInfo>&)> VerifyCdk{m_verifyCdk};
    ListenerEvent<void(int32_t, const std::string&)> OffCodeCdk{m_offCodeCdk};
    // The file picker's kept callback.
    std::function<void(const std::string&)> fileSelectorCallBack;
    // Seconds between two "gameInfo: FPS:" lines, and the unscaled time after which
    // the next is due.
    float debugInterval = 120;
    float debugWeekTime = 0;

    // Whether the debug-build flag holds: the facade's flag once it exists; before
    // that, as with the SDK switched off, true.
    static bool DebugVer();

    // VibrateStatic only while the stored vibration setting ("GF_Vibration") is nonzero.
    void VibrateStatic_Override(int64_t milliseconds, int32_t shakeLevel) const;
    void QvnGameStart_Override() const { QvnGameStart(); }
    // The platform's game home is this engine's (its answer is 1).
    bool IsGameHomeVantorEngine() const { return GetGameHomePageEngineStatic() == 1; }
    // On a Chinese phone an empty title becomes "更多设置".
    void StartSettingStatic_M(const SdkText& pageTitle) const;
    // Logs "调用代理层canShowOppoGameCenterStatic: 结果为:[..]" with the answer, also with
    // the SDK switched off.
    bool CanShowOppoGameCenterStatic() const;
    // Logs "CleanAllFileCache清除缓存", then the other-platform SDK's operation
    // whenever one is set (no SDK switch, no native mode, no Android call).
    void CleanAllFileCache() const;
    // Asks the engine to quit the application (no routing).
    void AppQuit() const;
    // The domain mode: "NetDType" neither empty nor "1" turns the test domains on.
    void InitConfig();

    // ---- domains, CDN paths and server time.
    // RD: in the mini-game native mode the framework's domain table, else the
    // platform's answer; TD and RTD: the test-domain table while the test-domain mode
    // is on, else empty (with a line saying how to turn it on).
    SdkText GetGameBizDomainStatic_Override(const std::string& gamename, DType dType, const std::string& businessName) const;
    // The platform's CDN domain: key "cdn-xjp" outside country code 100, else
    // "ostrelapposs" (Old) or "cdn-hz" (New); none, without asking, for another type.
    SdkText GetGameCDNDomainStatic_Override(CdnType cdnType) const;
    // domain/group/sub/game/platform of the team's CDN folder; a missing domain
    // leaves the path starting with "/".
    std::string GetGameNewCDNDomainByTeam(TeamType teamType) const;
    int64_t GetServerTimestamp() const { return GetServerTimeByServerTimeZoneStatic(); }
    // The platform's server-zone time less eight hours (0 stays 0); with UNT set,
    // the local clock.
    int64_t GetServerTimeByServerTimeZone() const;
    // The platform's server time; with UNT set, the local clock.
    int64_t GetServerTimeStaticZeroZone() const;

    // ---- the debugger gate. True at once in a debug build; otherwise after an
    // intranet check, by the online parameter "gm_tool_param": empty opens on the
    // test network, 1 opens anywhere, anything else keeps the gate shut. Each
    // opening switches logging on; in a release build it toasts and is reported.
    Engine::Task<bool> IsCanShowGM();
    // The intranet check outside the mini-game native mode: clears the flags and
    // ends at once (the platform's log permission decides).
    void IsIntranet();
    // The intranet check of the mini-game native mode: the test network's probe.
    Engine::Routine WebGLIsIntranet();
    // The end of an intranet check (also by name from the platform). It counts only
    // while a check begun by IsIntranet or WebGLIsIntranet runs; otherwise a
    // warning and the flags stay as they are.
    void checkTestModeCallback(const std::string& data);
    // Ends at the first frame at which the current intranet check is over.
    virtual Engine::Routine Await();
    // Logging on; in a release build the warning toast and the report.
    void OpenGMModules();
    // The probe's port (tests serve it elsewhere) and the framework setting naming
    // its host: a plain host name; empty (the default) sends nothing.
    static inline int ProbePort = 9001;
    static constexpr const char* kProbeHostSetting = "DebugGate.ProbeHost";

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- asset packs: the game information file "GADConfig" of the streaming
    // assets (one GameInfo per row), read once per run from the first frame on. A
    // game's pack is addressed by its GameName as the platform's module name.
    // The games whose pack download was started in this run, each with 2; a game
    // leaves when GetGameAssetState finds its pack's path.
    std::map<std::string, int32_t> downingGameAssets;
    // Game name -> its row (the first row of a name counts); none until the file has
    // been read without error.
    std::optional<std::map<std::string, GameInfo>> dicGameInfo;
    // True once the attempt to read the file has ended, with or without a table.
    static inline bool m_gameInfoReadOver = false;
    // Listeners of the platform's download answers: (module name, result code; 0 is
    // success) and (module name, bytes downloaded, total bytes).
    DelegateList<void(const std::string&, int32_t)> m_downloadGoogleAssetResultCallBack;
    DelegateList<void(const std::string&, int64_t, int64_t)> m_downloadGoogleAssetProgressCallBack;
    // The two events: Add and Remove a listener (Remove takes the last equal one).
    ListenerEvent<void(const std::string&, int32_t)> DownloadGoogleAssetResultCallBack{m_downloadGoogleAssetResultCallBack};
    ListenerEvent<void(const std::string&, int64_t, int64_t)> DownloadGoogleAssetProgressEvent{
        m_downloadGoogleAssetProgressCallBack};

    // A routine that tests once per frame, from its start, whether the read has
    // ended (the bundle layer's version module waits on it).
    static Engine::Routine AwaitLoadGameInfo();
    // The game information table of a "GADConfig" text: the first row of a name wins
    // (a warning for each repeat), an unknown delivery kind counts as Disable (a
    // warning); none when the text is not a JSON array of objects.
    static std::optional<std::map<std::string, GameInfo>> ReadGameInfoTable(std::string_view text);
    // Disable when there is no table or it does not list the game.
    GPAssetPackType GetGameAssetType(const std::string& GameName) const;
    // 0: the pack is not on the phone and no download was started in this run; 1: the
    // game's content is there (no pack needed, or the pack's path is known); 2: a
    // download started in this run has not produced the pack yet.
    int32_t GetGameAssetState(const std::string& GameName);
    // Starts the pack download of a game that has a pack and does not have it yet.
    void DownGameAsset(const std::string& GameName);
    // The sound-pool volume through the routing rule; logs
    // "调用代理层getEffectsVolume: 结果为:[..]" with the answer, also with the SDK off.
    float GetEffectsVolume() const;

    // ---- platform requests (the plain ones are forwards: RedeemGetAllInfoStatic,
    // RedeemGetCodeStatic, RedeemVerifyCodeStatic, RedeemOffCodeStatic,
    // CheckSensitiveWord, CreateQRcodeSyncStatic, GameShowDelayNotify, ...).
    // Keeps the callback, then asks the platform's content check (etype, checkInfo,
    // scenestr).
    void CheckThirdSensitiveInfo_M(const SdkText& checkInfo, std::function<void(const CheckSensitiveReult&)> callBack,
                                   int32_t etype, const SdkText& scenestr);
    // Keeps the callback, then asks for the QR image; the answer is its path.
    void createQRcodeAsyncStatic_Override(const SdkText& content, int32_t widthPix, int32_t heightPix, int32_t padding,
                                          std::function<void(const std::string&)> callback);
    // Keeps the callback, then asks for the permission of that type; the answer is
    // (type, result).
    void ShowPhotoCameraAuthorizationStatic_Override(int32_t type, std::function<void(int32_t, int32_t)> Result);
    // Keeps the callback, then opens the platform's file picker; the answer is the path.
    void FileSelector(const SdkText& fileFormat, std::function<void(const std::string&)> callBack);
    // The plain forms only while notifications are allowed (never on Android).
    void CreateUserNotificationInfoStatic_Override(const SdkText& title, const SdkText& content, const SdkText& dateStr,
                                                   int32_t type) const;
    void CreateBadgeNumberNotificationInfoStatic_Override(const SdkText& dateStr) const;
    // Asks for the notification permission when it is missing.
    void CheckAllowedUserNotification() const;
    // The notification as one JSON object to GameShowDelayNotify.
    void CreateNotify(const NotifyData& notifyData) const;
    void ClearNotify(const SdkText& NotifyId) const { GameClearLocalNotify(NotifyId); }
    // The launch intent's three texts (all empty without an intent).
    NotifyParams GetNotifyParams() const;
    // The notification's JSON text.
    static std::string NotifyJson(const NotifyData& notifyData);
    // The content-check answer of a text; throws std::runtime_error when the text is
    // not a JSON object or a member has the wrong kind.
    static SensitiveInfo ReadSensitiveInfo(std::string_view text);

    // The platform callbacks of this facade, by name on the SDK object.
    void redeemGetAllInfoCallback(const std::string& data);
    void redeemGetCodeCallback(const std::string& data);
    void redeemVerifyCodeCallback(const std::string& data);
    void redeemOffCodeCallback(const std::string& data);
    void checkThirdSensitiveInfoCallback(const std::string& data);
    void checkThirdSensitiveInfoCallback_XYX(const std::string& data);
    // The form a mini-game platform layer calls directly.
    void checkThirdSensitiveInfoCallback_XYX(const SdkText& code, const SdkText& msg, bool levelFlag);
    void createQRcodeCallback(const std::string& data);
    void showPhotoCameraAuthorizationCallback(const std::string& data);
    void serverFileSelectorCallBack(const std::string& data);
    void certificationCallback(const std::string& data);
    void downloadGoogleAssetSuccessCallBack(const std::string& data);
    void downloadGoogleAssetFailCallBack(const std::string& data);
    void downloadGoogleAssetScheduleCallBack(const std::string& data);
    bool OnMessage(const std::string& method, const std::string& data) override;

    // Installs the queries the bundle layer asks (GamePackQueries): before the facade
    // exists they answer at once with no game information.
    static void InstallGamePackQueries();
    // The read counts as not ended again (tests; a new facade reads the file again).
    static void ResetForTests() { m_gameInfoReadOver = false; }

private:
    // The check's own end: applies the answer and counts the check as ended.
    void EndIntranetCheck(const std::string& data);
    // Mini-game environment: "code" 1 marks the test network; elsewhere the
    // platform's log permission does. The check is over either way.
    void ApplyIntranetAnswer(const std::string& data);
    // One "gameInfo: FPS:" line when due.
    void DebugGameProInfo();
    // Reads "GADConfig" into dicGameInfo, then marks the read as ended.
    Engine::Routine LoadGameInfo();
};

}  // namespace GameFramework
