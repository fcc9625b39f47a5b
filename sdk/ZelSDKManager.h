#pragma once
// The root of the SDK layer: one component on the persistent scene object
// "ZelSDKManager", which carries the SDK facades as further components. It starts
// the SDK layer, holds the routing switches, receives the Android library's
// callbacks by name, keeps the table of SDK-dependent functions, and watches each
// frame for the back key and the five-tap gesture of the test mode.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/events/ObjectArray.h"
#include "core/log/CLog.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "sdk/SDKOpenFunction.h"

namespace GameFramework {

class ISDK;

class ZelSDKManager : public Engine::Behaviour {
public:
    static constexpr const char* adsObjName = "ZelSDKManager";
    // Class switch of the Android call table; nothing in the system clears it.
    static inline bool useCommonGameActHelper = true;
    // When true the no-video toast is suppressed; every InitSDK sets it false.
    static inline bool CloseAdsTips = false;
    // The key read from the back-pressed payload.
    static inline std::string VideoCallBackCode = "code";

    // The facades, added by InitZelSDK in this order; the folders that own them
    // install how each is added (AddSdkQorvComponent of the facade).
    enum class Facade { AdsManager, ReportManager, AppInfoManager, AppUserManager, SDKToolManager };
    // Returns the step it replaces.
    static std::function<void(ZelSDKManager&)> SetFacadeStep(Facade facade, std::function<void(ZelSDKManager&)> add);
    // What a later InitSDK asks of the ads and analytics facades (their listeners,
    // the ads report switch), the video-button table's reload, and the native ads'
    // re-layout: installed by the folder above.
    struct Hooks {
        std::function<void()> repeatedInitSDK;
        std::function<void()> invalidateVideoBtnData;
        std::function<void()> notifyScreenSizeChanged;
        // Sets a rewarded-video button (a button whose object carries one) to Active
        // or ActiveNotClick; other buttons are left alone.
        std::function<void(Engine::Button& button, bool isReady)> setVideoButtonState;
        // The draw-video entry's action (the ads facade's ShowDrawVideoStatic).
        std::function<void()> showDrawVideo;
    };
    static Hooks& AdsAnalyticsHooks();

    // The single manager, created on first use with its object (found or made,
    // kept across scene loads).
    static ZelSDKManager* Instance();
    // Whether a manager exists, without making one.
    static bool HasInstance();
    // The other-platform SDK when a manager exists and has one set.
    static ISDK* CurrentOtherPlatformSdk();

    // Starts the SDK layer; a later call only resets a few settings of the facades.
    static void InitSDK();
    // Adds the facades in order and starts the routine "InitSDKOpenFunction".
    void InitZelSDK();
    // Adds T to the persistent object unless it is there; without the object,
    // "ZelSDKManager对象未找到" in the error log and nothing added.
    template <class T>
    T* AddSdkQorvComponent() {
        Engine::GameObject* go = m_SdkObject.get();
        if (!go) {
            CLog::Error("ZelSDKManager对象未找到");
            return nullptr;
        }
        if (T* there = go->GetComponent<T>()) return there;
        return go->AddComponent<T>();
    }
    // Replaces the start-game action. A start asked for before (the last
    // "showVantorGame" name) runs it at once.
    void AdddStartGameAction(std::function<void(const std::string&)> action);

    bool IsIgnoreBackKey() const { return isIgnoreBackKey_; }
    void SetIsIgnoreBackKey(bool on) { isIgnoreBackKey_ = on; }

    static bool IsIgnoreSDK();
    static bool IsXYXNativeMode();
    // Stores the other-platform SDK (not owned) and logs "设置其他渠道SDK：" with its
    // text form.
    void OtherPlatformSdk(ISDK* sdk);

    // Back-pressed listeners; returns an id for RemoveBackPressed.
    int AddBackPressed(std::function<void(const std::string&)> listener);
    void RemoveBackPressed(int id);

    // Destroys the object and forgets the manager; the next Instance makes a new one.
    void Shutdown();

    void Update() override;
    void CheckTestMode();

    // The Android library's callbacks by name.
    bool OnMessage(const std::string& method, const std::string& arg) override;
    void onBackPressedCallback(const std::string& data);
    void onBackPressedCallbackIOS(const std::string& data) { onBackPressedCallback(data); }
    void showVantorGame(const std::string& data);
    void notifyScreenSizeChanged(const std::string& data);
    void applicationWillResignActive(const std::string& data);
    void isRequestLocationInEeaOrUnknownCallback(const std::string& data);

    // The table of SDK-dependent functions.
    bool GetSDKOpenFunctionState(SDKOpenFunction function, bool IsRefresh);
    // The state rule of a function, always computed afresh (closed until its rule
    // is installed with SetStateRule).
    bool GetState(SDKOpenFunction function);
    // Installs the state rule of a function and returns the one it replaces.
    static std::function<bool()> SetStateRule(SDKOpenFunction function, std::function<bool()> rule);
    void SetSDKFunctionState(SDKOpenFunction function, bool state);
    // Shows or hides every live bound button of the function by its cached state.
    void ReshsdkFunctionBtnState(SDKOpenFunction function);
    // The click actions, registered at the end of the first frame; returns the one
    // it replaces.
    static std::function<void()> SetFunctionAction(SDKOpenFunction function, std::function<void()> action);
    // Installs the state rules and click actions of the SDK layer's own facades.
    static void InstallFunctionTable();
    // Binds the buttons: each gets the function's click action (once the actions
    // exist) and shows or hides by the function's state; destroyed buttons are
    // dropped. The arguments are not used.
    void BindFunctionBtn(SDKOpenFunction function, const std::vector<Engine::Button*>& buttons, const ObjectArray& Args);
    // Drops destroyed buttons from the function's list, from the last to the first.
    void CheckNull(SDKOpenFunction function);
    // With rewarded video open, ChangeVideoBtnState with whether a video is ready.
    void CheckVideoIsReady();
    // With rewarded video open: stores the state of VideoIsReady and sets every
    // rewarded-video button of the AdsVideo list to Active or ActiveNotClick.
    void ChangeVideoBtnState(bool IsReady);
    void SetButtonGay(Engine::Button* button, bool gray) {
        (void)button;
        (void)gray;
    }
    // The click actions of the table.
    void AdsVideoFunction();
    void ShowShareFunction() {}
    void ShowLoginFunction();
    void FeedbackFunction();
    void GDPRUserFunction();
    void ShowPolicyFunction();
    void ShowUserProtocolFunction();
    void ShowGameBanHaoFunction();
    void ShowOppoGameCenter();
    void DrawVideo();
    void OpenPrivacyRecall();

    Engine::Ref<Engine::GameObject> m_SdkObject;
    ISDK* otherPlatformSdk = nullptr;
    // Where exceptions caught by the crash-report hook go: 0 the agent and the
    // platform's exception report, 1 the platform only, 3 the agent only, 2 neither.
    int useBugSystemType = 3;
    std::function<void(const std::string&)> StartGame;
    bool IsInstance = false;
    std::map<SDKOpenFunction, bool> dicFunctionState;
    std::map<SDKOpenFunction, std::vector<Engine::Ref<Engine::Button>>> dicFunctionBtns;
    std::map<SDKOpenFunction, std::function<void()>> dicFunctionAction;
    float touchPointY = 0;
    float minTouchPoint = 100;
    float maxTouchPoint = 0;
    int EffectiveClick = 0;
    float ClearTimer = 0;

    void Awake() override;

    // Forgets the manager, its object, the hooks' facade steps stay (tests).
    static void ResetForTests();

private:
    Engine::Routine InitSDKOpenFunction();

    bool isIgnoreBackKey_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> onBackPressed_;
    int nextListenerId_ = 1;
    std::optional<std::string> pendingGameName_;
};

}  // namespace GameFramework
