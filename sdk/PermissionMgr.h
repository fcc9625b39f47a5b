#pragma once
// Permission requests: a game defines which requests exist (app-tracking, push
// notices); each home-screen entry triggers a check, and among the defined requests
// whose rule is met the one of highest priority asks the platform. The thresholds
// come from the online parameters "IDFA_touchtime" and "Notice_touchtime" (a whole
// number of home entries, "_", a decimal number of seconds, e.g. 3_120) and from
// the user store.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GameFramework {

enum class PermissionType : int { Push = 0, IDFA = 1 };
std::string ToString(PermissionType type);

struct PermissionPriority {
    static constexpr int PushPriority = 10;
    static constexpr int IDFAPriority = 20;
};

class PermissionRequestBase {
public:
    virtual ~PermissionRequestBase() = default;
    virtual int GetPriority() const { return 0; }
    virtual bool IsCanRequestPermission(int openHomeUITimes, float gameTimes) = 0;
    virtual void RequestPermission() = 0;
    virtual void ActivelyRequestPermission() {}

    // Reads a thresholds text into needOpenUICount and needGameTimes; false, with
    // its log line, when the text has not exactly two pieces or a piece is not a
    // number (a first piece already read stays).
    bool ParsingParams(std::string_view text);
    // needOpenUICount, "_", needGameTimes in the shortest decimal form (60, 30.5).
    std::string ThresholdsText() const;

    int needOpenUICount = 2;
    float needGameTimes = 60;
    bool isNeedRequestPermission = false;
};

class IDFAPermissionRequest : public PermissionRequestBase {
public:
    IDFAPermissionRequest();
    int GetPriority() const override { return PermissionPriority::IDFAPriority; }
    bool IsCanRequestPermission(int openHomeUITimes, float gameTimes) override;
    void RequestPermission() override;
};

class PushPermissionRequest : public PermissionRequestBase {
public:
    PushPermissionRequest();
    int GetPriority() const override { return PermissionPriority::PushPriority; }
    bool IsCanRequestPermission(int openHomeUITimes, float gameTimes) override;
    void RequestPermission() override;
    void ActivelyRequestPermission() override;
};

class PermissionMgr {
public:
    // Builds and registers the request of the type once; a second definition is
    // logged and ignored.
    static void DefineRequestPermission(PermissionType type);
    // Lets the eligible request of highest priority ask (the earlier definition on
    // equal priorities); at most one asks.
    static void TriggerRequestPermission(int openHomeUITimes, float gameTimes);
    static void ActivelyRequestPermission(PermissionType type);
    // Forgets every request.
    static void ClearRequestPermission();
    static bool UserNotificationPermission();
    static bool IDFAPermission();

    static bool isDefinedPermission();
    // The defined requests in definition order.
    static const std::vector<std::pair<PermissionType, std::unique_ptr<PermissionRequestBase>>>& dicRequestPermission();
};

}  // namespace GameFramework
