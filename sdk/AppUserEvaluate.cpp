// The user facade's rating gate and its three ways of opening the rating prompt,
// and the rewarded-review procedure.
#include <exception>
#include <stdexcept>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/util/StringTools.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkReports.h"

namespace GameFramework {

namespace {

constexpr const char* kVariantParam = "pingjia2020";

// The online parameter naming the prompt's variant; none without the facade.
SdkText EvaluateVariant() {
    // Goes through the reporting lookup, so each call here also counts as one analytics report
    // when the report hook is set.
    const AppInfoManager* info = AppInfoManager::Instance();
    return info ? info->GetOnlineConfigParams(std::string(kVariantParam)) : SdkText();
}

// The function's cached state; closed without the SDK manager.
bool FunctionOpen(SDKOpenFunction function) { return ZelSDKManager::Instance() && SDKExtension::IsOpen(function); }

// Returns false so that a failed test can log its reason and leave in one statement.
bool Refuse(const char* line) {
    CLog::SDKLog(line);
    return false;
}

// Hands the view (owned from here on) to the prompt window; without the window the
// view is destroyed and nothing opens.
bool OpenWindow(const SdkText& variant, Engine::GameObject* view, std::function<void()> closeBackCall) {
    if (!EvaluateHooks::Show) {
        if (view) Engine::Object::Destroy(view);
        CLog::Warning("显示评价失败：评价界面未注册");
        return false;
    }
    EvaluateHooks::Show(variant.value_or(std::string()), view, std::move(closeBackCall));
    return true;
}

}  // namespace

// The tests run in a fixed order and the first failure decides the log line. The variant is looked
// up before any of them, so even a call refused for lack of network asks for the parameter.
// Passing does not mark the prompt as shown.
bool AppUserManager::IsCanShowEvaluate() const {
    using D = SdkDefine::EvaluateDefine;
    const SdkText variant = EvaluateVariant();
    const SDKToolManager* tools = SDKToolManager::Instance();
    if (!tools || tools->GetNetworkingStateStatic() == 0) return Refuse("显示评价失败----网络未打开");
    // OnUserChoice sets this flag to 1, whatever the star count.
    if (GlobalData::IsShowEvaluate() == 1) return Refuse("显示评价失败----已经弹出了评价");
    // Must come before the day comparison, which then uses the day as it stands after the check.
    // With the last prompt on day 5, day 5 is refused and day 6 passes.
    GlobalData::CheckNewDay();
    if (GlobalData::LastShowEvaluateUIDay() >= GlobalData::Day()) return Refuse("显示评价失败----今天已经弹出了评价了");
    if (!FunctionOpen(SDKOpenFunction::ShowEvaluate)) return Refuse("显示评价失败----评价开关被关闭");
    // A missing parameter equals none of the variant texts, so it passes this test and the
    // rewarded one at the end.
    if (variant == D::EvaluateType0) return Refuse("显示评价失败----pingjia2020在线参数为0");
    if (!FunctionOpen(SDKOpenFunction::DesignMode)) return Refuse("显示评价失败----开了审核");
    // The running time may equal the threshold: with FirstEvaluateTimes at 300, a reading of 300
    // passes and 299 does not.
    const float running = static_cast<float>(tools->GetDurationTimeStatic());
    const bool reached = running >= FirstEvaluateTimes;
    CLog::SDKLog(StringTools::Format("App运行时长为[{0}],设置的评价第一次显示时间为[{1}] 是否显示评价[{2}]", running,
                                     FirstEvaluateTimes, reached));
    if (!reached) return Refuse("显示评价失败----时长还未达到");
    // The two rewarded variants are handled by IDriveEvaluateProcedure::OpenWithVariant, so the
    // ordinary prompt refuses them even after every other test has passed.
    if (variant == D::EvaluateType3p4 || variant == D::EvaluateType3p5) {
        CLog::SDKLog("使用激励评价");
        return Refuse("显示激励评价失败----该用户是自然量用户");
    }
    return true;
}

// The template name is "Evaluate" followed by the group's name. Here a missing template means no
// prompt, unlike in the two other forms, which can open the window without a view. The variant is
// looked up again after the gate.
bool AppUserManager::ShowEvaluate_M(DomainGroup domainGroup, std::function<void()> CloseBackCall) {
    if (!IsCanShowEvaluate()) return false;
    Engine::GameObject* templ = Engine::Resources::LoadTemplate(std::string("Evaluate") + DomainGroupName(domainGroup));
    Engine::GameObject* view = templ ? Engine::GameObject::Instantiate(templ) : nullptr;
    if (!view) {
        Engine::Debug::LogWarning(
            StringTools::Format("显示评价失败：请导入对应域名[{0}]的相应评价资源", DomainGroupName(domainGroup)));
        return false;
    }
    return OpenWindow(EvaluateVariant(), view, std::move(CloseBackCall));
}

bool AppUserManager::ShowEvaluate_M(std::function<void()> CloseBackCall) {
    if (!IsCanShowEvaluate()) return false;
    Engine::GameObject* view = nullptr;
    try {
        if (const auto collection = ResourceCollection::Load()) {
            std::string templateName;
            // With no group or no resource name, the view stays null and the line below logs an
            // empty template name.
            if (collection->domainGroup != DomainGroup::None && !collection->Evaluate.empty()) {
                Engine::GameObject* templ = Engine::Resources::LoadTemplate(collection->Evaluate);
                // Jumps to the handler below, which turns it into a warning; the window is then
                // still opened, without a view.
                if (!templ) throw std::runtime_error("未找到评价资源[" + collection->Evaluate + "]");
                view = Engine::GameObject::Instantiate(templ);
                templateName = templ->name();
            }
            CLog::SDKLog(StringTools::Format("评价采取域名[{0}]的资源[{1}]", DomainGroupName(collection->domainGroup),
                                             templateName));
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("线上评价异常：") + e.what());
    }
    return OpenWindow(EvaluateVariant(), view, std::move(CloseBackCall));
}

// The variant is read before the gate, which reads it again, so a refused call also makes two
// lookups. A null prefab opens the window without a view.
bool AppUserManager::ShowEvaluate_M(Engine::GameObject* EvaluatePrefab, std::function<void()> CloseBackCall) {
    const SdkText variant = EvaluateVariant();
    if (!IsCanShowEvaluate()) return false;
    // The window gets an instance, so the destroy in OpenWindow never touches the caller's prefab.
    Engine::GameObject* view = EvaluatePrefab ? Engine::GameObject::Instantiate(EvaluatePrefab) : nullptr;
    return OpenWindow(variant, view, std::move(CloseBackCall));
}

// Any other variant keeps the style and threshold already set, and the window opens all the same.
void IDriveEvaluateProcedure::OpenWithVariant(const std::string& variant) {
    using D = SdkDefine::EvaluateDefine;
    if (variant == D::EvaluateType3p4) {
        evaluateStyle = EvaluateStyle::new3Point4;
        starThreshold = 4;
    } else if (variant == D::EvaluateType3p5) {
        evaluateStyle = EvaluateStyle::new3Point5;
        starThreshold = 5;
    }
    OpenDirveEvaluateUI();
}

// Only the first choice counts. The flag is set before anything else runs, so a repeated call from
// the steps below returns at once.
void IDriveEvaluateProcedure::OnUserChoice(int32_t stars) {
    if (hasChosen) return;
    hasChosen = true;
    if (SdkReports::ReportEvent) SdkReports::ReportEvent("jilihaoping", std::to_string(stars) + "X", 0);
    // With a threshold of 4, a choice of 4 earns the reward and 3 does not. The reward routine
    // starts even when there is no user facade to open the rating.
    if (stars >= starThreshold) {
        if (const AppUserManager* user = AppUserManager::Instance()) user->ShowEvaluate();
        UpdateManager::Instance().StartCoroutine(WaitAndSendReward());
    }
    CloseDirveEvaluateUI();
    // Set for low ratings too, which closes IsCanShowEvaluate from then on; the save has to follow
    // it to include the flag.
    GlobalData::SetIsShowEvaluate(1);
    UserDataPrefs::OnSave();
}

namespace {
// The procedure's token is taken with the call, so the routine never reads a
// procedure that is gone.
Engine::Routine SendRewardLater(std::weak_ptr<const bool> alive, IDriveEvaluateProcedure* procedure) {
    co_await Engine::WaitForSecondsRealtime{IDriveEvaluateProcedure::kRewardDelaySeconds};
    // The procedure may be destroyed during the wait; the token is therefore tested after it, and
    // the reward is dropped if the token has expired.
    if (!alive.expired()) procedure->SendReward();
}
}  // namespace

Engine::Routine IDriveEvaluateProcedure::WaitAndSendReward() {
    // The weak token is copied into the routine's own frame and does not prolong the procedure's
    // life.
    return SendRewardLater(alive_, this);
}

}  // namespace GameFramework
