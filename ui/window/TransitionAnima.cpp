#include "ui/window/TransitionAnima.h"

#include "platform/Tween.h"

namespace GameFramework {

TransitionAnima* TransitionAnima::I() {
    if (!instance_) CreateView();
    return instance_.get();
}

void TransitionAnima::CreateView() {
    Engine::GameObject* view = Engine::GameObject::CreateWith<Engine::RectTransform>("TransitionAnimaView");
    Engine::Object::DontDestroyOnLoad(view);
    auto* self = view->AddComponent<TransitionAnima>();
    view->SetActive(true);
    instance_ = self;
    auto* canvas = view->AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;

    Engine::GameObject* img = Engine::GameObject::CreateWith<Engine::RectTransform>("imgObj");
    img->SetActive(false);
    img->transform()->SetParent(view->transform(), false);
    img->transform()->setLocalScale(Engine::Vector3::one());
    auto* rt = static_cast<Engine::RectTransform*>(img->transform());
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {4000, 4000};
    self->raycaster_ = img->AddComponent<Engine::GraphicRaycaster>();
    auto* image = img->AddComponent<Engine::Image>();
    image->color = Engine::Color(0, 0, 0, 0);
    self->image_ = image;
    img->SetActive(true);
    // Starting from None rather than Show or Hide lets the first request of either kind play its
    // fade instead of returning early.
    state_ = TransitionAnimaType::None;
}

void TransitionAnima::Hide(std::function<void()> done) {
    if (state_ == TransitionAnimaType::Hide) {
        if (done) done();
        return;
    }
    state_ = TransitionAnimaType::Hide;
    PlayFade(false, std::move(done));
}

void TransitionAnima::Show(std::function<void()> done) {
    if (state_ == TransitionAnimaType::Show) {
        if (done) done();
        return;
    }
    state_ = TransitionAnimaType::Show;
    PlayFade(true, std::move(done));
}

void TransitionAnima::PlayFade(bool show, std::function<void()> done) {
    Engine::Image* image = image_.get();
    Engine::GraphicRaycaster* raycaster = raycaster_.get();
    if (!image || !raycaster) return;
    raycaster->setEnabled(true);
    image->setEnabled(true);
    // The start colour is forced, whatever alpha the image had: a show runs from 1 to 0, a hide
    // from 0 to 1.
    image->color = Engine::Color(0, 0, 0, show ? 1.0f : 0.0f);
    Engine::Ref<Engine::Image> imageRef(image);
    Engine::Ref<Engine::GraphicRaycaster> raycasterRef(raycaster);
    Engine::Tweens::ColorTo(image, Engine::Color(0, 0, 0, show ? 0.0f : 1.0f), kFadeSeconds)
        .SetUpdate(true)
        .OnComplete([show, done = std::move(done), imageRef, raycasterRef] {
            if (done) done();
            // After a hide both components stay enabled, which keeps the screen black. After a
            // show they are switched off, so the invisible image neither draws nor takes part in
            // raycasts.
            if (!show) return;
            if (raycasterRef) raycasterRef->setEnabled(false);
            if (imageRef) imageRef->setEnabled(false);
        });
}

void TransitionAnima::ResetForTests() {
    instance_ = nullptr;
    state_ = TransitionAnimaType::None;
}

}  // namespace GameFramework
