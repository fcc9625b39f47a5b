#pragma once
// Two shared overlays outside the window table, built on first use from the app's
// built-in templates under the layer node "UIStory": a confirm dialog (a content
// text with the two buttons "btnTrue" and "btnFalse", or the single button
// "btnReconnect") and a full-screen loading overlay. The three buttons keep fixed
// slots: a button missing from the template leaves its slot empty.
#include <array>
#include <functional>
#include <string>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/lang/GameFrameWorkLang.h"

namespace GameFramework {

class ConfirmTips {
public:
    static constexpr const char* kDialogTemplate = "UI/ConfirmUI";
    static constexpr const char* kOverlayTemplate = "UI/LoadingUI";
    enum Slot : size_t { True = 0, False = 1, Reconnect = 2 };
    // Pass an empty Callback{} for "no callback" (a bare nullptr could also be read
    // as a label key).
    using Callback = std::function<void()>;

    // Two buttons, labels from the language module's keys.
    static void ShowConfirm(const std::string& content, std::function<void()> onTrue, const std::string& trueKey,
                            const std::string& falseKey, std::function<void()> onFalse = nullptr);
    // Two buttons labelled with the framework texts of True and Fasle.
    static void ShowConfirm(const std::string& content, std::function<void()> onTrue,
                            std::function<void()> onFalse = nullptr);
    // Two buttons, labels from the framework texts.
    static void ShowConfirm(const std::string& content, std::function<void()> onTrue, GameFrameWorkLangKey trueKey,
                            GameFrameWorkLangKey falseKey, std::function<void()> onFalse = nullptr);
    // The third button alone.
    static void ShowConfirm(const std::string& content, GameFrameWorkLangKey labelKey, std::function<void()> callback);
    static void ShowConfirm(const std::string& content, const std::string& labelKey, std::function<void()> callback);
    static void CloseConfirm();
    static void ShowLoadingUI();
    static void CloseLoadingUI();

    // What a test reads of the shared instance (null before the first show).
    static Engine::GameObject* DialogObject();
    static Engine::GameObject* OverlayObject();
    static Engine::Button* Button(Slot slot);
    static Engine::Text* ContentText();
    static void ResetForTests();
};

}  // namespace GameFramework
