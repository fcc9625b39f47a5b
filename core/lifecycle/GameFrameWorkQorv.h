#pragma once
// The app-lifecycle object: one persistent scene component that turns the engine's
// app moments (focus, pause) and the game's pause requests into one pause state
// announced on the event bus, records the engine main thread, decides once per game
// start whether this device sends net-status reports, and holds the downloaded table
// of test domains. Main thread only, except MainThreadId (read by the logger).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/MainThread.h"
#include "core/lifecycle/DomainData.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace GameFramework {

enum class PauseState : int { Normal = 0, Pause = 1 };
// In rising priority.
enum class PauseSource : int { AppFocus = 0, AppPause = 1, ActiveTriggerPause = 2 };
const char* PauseSourceName(PauseSource source);

// What the lifecycle object asks of the folders above it; each folder installs its
// slots when it registers. An empty slot answers as a device without that folder.
struct LifecycleHooks {
    // The device's net-report bucket (-1 when never drawn) and its store, which also
    // saves the user store.
    static inline std::function<int()> NetReportBucket;
    static inline std::function<void(int)> StoreNetReportBucket;
    // An online configuration parameter of the platform (empty when unknown).
    static inline std::function<std::string(const std::string&)> OnlineParam;
    // Release build; the platform allows the debug log; starts the remote log
    // collector and writes its start line.
    static inline std::function<bool()> IsReleaseVersion;
    static inline std::function<bool()> IsSupportLog;
    static inline std::function<void()> LogRemoteInitInfo;
    // The domain table's address, deciphered; empty when none is set or it is refused.
    static inline std::function<std::string()> DomainTableAddress;
    // Deciphers downloaded table bytes into text, then parses and checks that text;
    // each throws with the reason.
    static inline std::function<std::string(std::span<const uint8_t>)> DecipherDomainTable;
    static inline std::function<DomainData(const std::string&)> ParseDomainTable;
};

class GameFrameWorkQorv : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "GameFrameWorkQorv";
    // Settings of the domain table download (framework settings file).
    static constexpr const char* kDomainTimeoutSetting = "DomainTable.TimeoutSeconds";
    static constexpr const char* kDomainMaxBytesSetting = "DomainTable.MaxBytes";
    static constexpr int kDefaultDomainTimeoutSeconds = 10;
    static constexpr uint64_t kDefaultDomainMaxBytes = uint64_t{1} << 20;

    // The component, found on the scene object "GameFrameWorkQorv" or created there
    // (the object survives scene loads).
    static GameFrameWorkQorv* Instance();
    // Release-log line, IsInit, the main thread's id, and (in the mini-game native
    // mode, outside release builds or when the platform allows the log) the remote
    // log collector.
    static void Init();

    void SetPause(bool pause, PauseSource source);
    void SetFocus(bool focus);
    void SendPauseMessage() const;
    // Draws the device's bucket once per installation and compares it with the
    // online threshold "net_status_game_statistic_filter" (20 when empty, 0 when
    // unparseable); a bucket at least the threshold clears IsSkipNetReport.
    void InitNetReportSampling();

    // Starts the routine that downloads the domain table on the instance.
    static void LoadDomainTable();
    // The loaded table's value (DomainData::GetValue); the kind also as its number.
    static std::string GetDomainValue(const std::string& gameName, DType kind, const std::string& businessName);
    static std::string GetDomainValue(const std::string& gameName, int dType, const std::string& businessName);

    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

    PauseState CurPauseState = PauseState::Normal;
    PauseSource CurPauseSource = PauseSource::AppFocus;
    bool IsInit = false;
    bool IsFocus = true;
    DomainData domainData;

    static inline std::atomic<int>& MainThreadId = MainThread::Id;
    // The net-status reports stay off while set.
    static inline bool IsSkipNetReport = true;
    // Domain table downloads started (read by the SDK layer's tests).
    static inline int DomainTableRequests = 0;

    // Forgets the instance, the main thread and the flags (tests only).
    static void ResetForTests();

private:
    Engine::Routine ReadDomainConfig(std::string address);
    static inline GameFrameWorkQorv* instance_ = nullptr;
};

}  // namespace GameFramework
