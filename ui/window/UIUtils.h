#pragma once
// UI utilities: the open and close animation of a window (a fade or a scale) and
// the pairing of a data list with a list of UI items.
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "ui/window/BaseUI.h"

namespace GameFramework {

class UIUtils {
public:
    // Starts the kind's tweens on the target and waits the time (scaled); ends at
    // once for None, Customize or no target. Fades use the tweens' default ease: a
    // canvas group on the target fades alone (from 0 to 1, or 1 to 0); otherwise each
    // graphic of the target and its active descendants fades to alpha 0, played
    // backwards for a fade-in. ScaleIn grows from zero to the current scale
    // (back-out, backwards); ScaleOut shrinks to zero (back-in).
    static Engine::Routine ObjectAnim(Engine::Ref<Engine::GameObject> target, EUIAnim kind, float time);

    // Item i gets data i (refresh, then its object is activated); items past the data
    // are deactivated; data past the items go to create.
    template <class TItem, class TData>
    static void RefreshList(const std::vector<TItem>& items, const std::vector<TData>& datas,
                            const std::function<void(const TItem&, const TData&)>& refresh,
                            const std::function<void(const TData&)>& create) {
        for (size_t i = 0; i < items.size(); ++i) {
            Engine::GameObject* go = items[i] ? items[i]->gameObject.get() : nullptr;
            if (i < datas.size()) {
                if (refresh) refresh(items[i], datas[i]);
                if (go) go->SetActive(true);
            } else if (go) {
                go->SetActive(false);
            }
        }
        for (size_t i = items.size(); i < datas.size(); ++i)
            if (create) create(datas[i]);
    }
};

}  // namespace GameFramework
