/*
 * Plays a window's open or close animation as a coroutine that starts tweens and then waits for
 * their duration. The caller's time value sets both, so the routine ends about when the tweens do.
 */
#include "ui/window/UIUtils.h"

#include "core/log/CLog.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace GameFramework {

Engine::Routine UIUtils::ObjectAnim(Engine::Ref<Engine::GameObject> target, EUIAnim kind, float time) {
    if (kind == EUIAnim::None || !target) co_return;
    Engine::GameObject* go = target.get();
    switch (kind) {
        case EUIAnim::FadeIn:
        case EUIAnim::FadeOut: {
            const bool in = kind == EUIAnim::FadeIn;
            if (auto* group = go->GetComponent<Engine::CanvasGroup>()) {
                CLog::UILog("target[" + go->name() + "]找到了CanvasGroup，优先使用CanvasGroup控制UI渐隐");
                // The start value is set explicitly, so a group left at alpha 0.4 still fades in
                // from 0.
                Engine::Tweens::Fade(group, in ? 1.0f : 0.0f, time).From(in ? 0.0f : 1.0f);
            } else {
                const auto graphics = go->GetComponentsInChildren<Engine::Graphic>(false);
                // Both directions aim at alpha 0: a graphic with alpha 0.8 goes from 0.8 to 0 on
                // fade-out and, played backwards, from 0 to 0.8 on fade-in, which keeps its own
                // alpha as the end value.
                for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
                    Engine::Tweens::Fade(*it, 0.0f, time).SetBackwards(in);
            }
            break;
        }
        case EUIAnim::ScaleIn:
            Engine::Tweens::Scale(go->transform(), Engine::Vector3::zero(), time)
                .SetEase(Engine::Ease::OutBack)
                .SetBackwards(true);
            break;
        case EUIAnim::ScaleOut:
            Engine::Tweens::Scale(go->transform(), Engine::Vector3::zero(), time).SetEase(Engine::Ease::InBack);
            break;
        default:
            co_return;
    }
    // The tweens are not awaited themselves; this is a separate timer.
    co_await Engine::WaitForSeconds{time};
}

}  // namespace GameFramework
