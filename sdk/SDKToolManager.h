#pragma once
// The tools facade of the SDK layer: one component on the SDK object, added after
// the ads, analytics, app-information and user facades. Every operation of the
// tools rows of the call table is a plain forward through the routing rule
// (SDKToolForwards); the facade adds the debug-build flag, the vibration and
// settings-page variants, the first frame's test-package toast and domain mode, and
// the frame-rate and memory log.
#include <map>
#include <optional>
#include <string>

#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "platform/Routine.h"
#include "sdk/FpsCounter.h"
#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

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

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- asset packs: the game information file "GADConfig" of the streaming
    // assets, a JSON array of {GameIndex, GameName, GPAssetPackType, GPAssetPackName},
    // read once per run (the first row of a name counts).
    // A routine that ends once the file has been read (or found missing or unreadable).
    Engine::Routine AwaitLoadGameInfo();
    // Disable when the file was not read or does not list the game.
    GPAssetPackType GetGameAssetType(const std::string& gameName) const;
    // The local folder of a downloaded pack as the platform reports it; empty when
    // the pack is not there, none while the SDK layer is switched off.
    std::optional<std::string> GetGoogleAssetPath(const std::string& moduleName) const;
    // The platform's answer for a pack folder (installed by the Android bridge).
    std::function<std::string(const std::string& moduleName)> GoogleAssetPathSource;
    bool gameInfoReadOver() const { return gameInfoReadOver_; }
    // Installs the queries the bundle layer asks (GamePackQueries): before the facade
    // exists they answer at once with no game information.
    static void InstallGamePackQueries();

private:
    // One "gameInfo: FPS:" line when due.
    void DebugGameProInfo();
    Engine::Routine LoadGameInfo();
    bool gameInfoReadStarted_ = false;
    bool gameInfoReadOver_ = false;
    std::map<std::string, GPAssetPackType> gameAssetTypes_;
};

}  // namespace GameFramework
