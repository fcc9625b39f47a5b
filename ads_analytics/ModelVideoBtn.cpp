/*
 * Keeps a scene object's button in step with the platform's word on whether a video is ready, and
 * turns a pointer release into a click. FollowPlatform subscribes and sets the first state by
 * asking the SDK; later messages reach OnVideoButtonStatus, which maps their text to a BtnState.
 * The handler unsubscribes itself when it finds the object gone.
 */
#include "ads_analytics/ModelVideoBtn.h"

#include <any>
#include <string>

#include "core/events/MsgDispatcher.h"
#include "platform/Log.h"

namespace GameFramework {

namespace ModelVideoBtnStatus {
constexpr const char* kMessage = "VideoButtonStatus";

// The status text of the message's first argument; none when there is no text.
const std::string* StatusOf(const ObjectArray* args) {
    if (!args || args->empty()) return nullptr;
    // The pointer form of any_cast gives null for another type, so such a message is ignored
    // instead of throwing.
    return std::any_cast<std::string>(&args->front());
}
}  // namespace ModelVideoBtnStatus

void ModelVideoBtn::OnMouseUpAsButton() {
    if (!UseThisMousDwon) return;
    Engine::Debug::Log("点击OnMouseDown");
    Click(nullptr);
}

void ModelVideoBtn::FollowPlatform() {
    MsgDispatcher::AddEventListener(ModelVideoBtnStatus::kMessage,
                                    MsgDispatcher::EventHandler(this, &ModelVideoBtn::OnVideoButtonStatus));
    SetButtonState(SDKExtension::IsOpen(SDKOpenFunction::VideoIsReady, true) ? BtnState::Active
                                                                              : BtnState::ActiveNotClick);
}

void ModelVideoBtn::OnVideoButtonStatus(ObjectArray* args) {
    if (destroyed() || !gameObject()) {
        MsgDispatcher::RemoveEventListener(ModelVideoBtnStatus::kMessage,
                                           MsgDispatcher::EventHandler(this, &ModelVideoBtn::OnVideoButtonStatus));
        return;
    }
    const std::string* status = ModelVideoBtnStatus::StatusOf(args);
    if (!status) return;
    // Text other than these three leaves the state unchanged.
    if (*status == "0") {
        SetButtonState(BtnState::Hide);
    } else if (*status == "1") {
        SetButtonState(BtnState::ActiveNotClick);
        SetGay(true);
    } else if (*status == "2") {
        SetButtonState(BtnState::Active);
    }
}

void ModelVideoBtn::OnDestroy() {
    // The subscription is made on the first frame, so a button that never started has nothing to
    // remove.
    if (started())
        MsgDispatcher::RemoveEventListener(ModelVideoBtnStatus::kMessage,
                                           MsgDispatcher::EventHandler(this, &ModelVideoBtn::OnVideoButtonStatus));
    VideoBtnBase::OnDestroy();
}

}  // namespace GameFramework
