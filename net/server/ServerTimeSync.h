#pragma once
// A clock that follows the game server: it asks the server for its time at start
// and every 10 seconds of unscaled time, and reads as the last server time plus
// the real time passed since that reply arrived. Until the first reply it runs on
// the phone's own UTC clock and says so. Start it with OnInitWithURL (which
// initialises the game-server client), then OnInit. Times are milliseconds since
// 1970-01-01 UTC. Main thread only.
//
//   ServerTimeSync& clock = ServerTimeSync::Instance();
//   clock.OnInitWithURL(baseUrl);
//   clock.OnInit();
//   bool isServer = false;
//   const int64_t now = clock.GetServerTime(isServer);
#include <cstdint>
#include <memory>
#include <string>

#include "core/events/ObjectArray.h"

namespace GameFramework {

class ServerTimeSync {
public:
    static constexpr float kCheckInterval = 10.0f;

    static ServerTimeSync& Instance();

    // Initialises the game-server client with the base address (no verifier).
    void OnInitWithURL(const std::string& baseUrl);
    // Starts the clock and its requests; only the first call counts. Without an
    // initialised client nothing is sent ("请先初始化HttpManager").
    void OnInit();
    // Stops the requests and the listening for good.
    void OnDispose();
    // Asks the server for its time.
    void SyncServerTime();
    // Takes the phone's UTC clock as the base, then asks the server.
    void InitTimeByLocalTimestamp();
    // Registers (on) or removes (off) the per-frame step.
    void EnableUpdate(bool on);
    // The server's time now; isServer tells whether a server reply is behind it.
    int64_t GetServerTime(bool& isServer);

    // Counts the unscaled frame time and asks again once the interval has passed.
    void Update();
    // "GF_ReceiveServerTime": the server's time (int64 milliseconds) first.
    void OnReceiveServerTime(ObjectArray* args);

    // The phone's UTC now in whole milliseconds.
    static int64_t GetLocalUnixMilliseconds();

    bool IsReceived() const { return received_; }
    bool IsInit() const { return initialised_; }
    int HandleId() const { return handleId_; }
    static int64_t BaseTime() { return baseTime_; }
    static int64_t LocalReference() { return localReference_; }

    // A new instance and clock (tests).
    static void ResetForTests();

private:
    // The engine's real time since start-up, in milliseconds.
    static int64_t RealtimeMilliseconds();

    static inline std::unique_ptr<ServerTimeSync> instance_;
    static inline int64_t baseTime_ = 0;
    static inline int64_t localReference_ = 0;

    float checkInterval_ = kCheckInterval;
    float elapsed_ = 0;
    int handleId_ = -1;
    bool received_ = false;
    bool initialised_ = false;
    bool listening_ = false;
};

}  // namespace GameFramework
