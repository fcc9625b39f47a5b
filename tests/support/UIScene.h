#pragma once
// A small UI scene for tests: a 1000 x 1000 screen, one overlay canvas (scale 1,
// so canvas units are pixels, its centre at (500, 500)) with a graphic raycaster,
// an event system, and helpers to place images and drive the pointer by frames.
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace TestSupport {

class UIScene {
public:
    UIScene() {
        saved_ = Engine::Screen::resolution;
        Engine::Screen::resolution = {1000, 1000, 160};
        canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        raycaster = canvas->AddComponent<Engine::GraphicRaycaster>();
        events = Engine::GameObject::Create("EventSystem");
        eventSystem = events->AddComponent<Engine::EventSystem>();
    }
    ~UIScene() { Engine::Screen::resolution = saved_; }
    UIScene(const UIScene&) = delete;
    UIScene& operator=(const UIScene&) = delete;

    // A child object with a rect of size w x h whose centre lies at screen (cx, cy).
    Engine::GameObject* Node(const std::string& name, Engine::GameObject* parent, float cx, float cy, float w, float h) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rt = static_cast<Engine::RectTransform*>(go->transform());
        rt->sizeDelta = {w, h};
        const Engine::Vector2 parentCentre = parent ? Centre(parent) : Engine::Vector2{500, 500};
        rt->anchoredPosition = {cx - parentCentre.x, cy - parentCentre.y};
        return go;
    }
    // The same with an image (a raycast target).
    Engine::GameObject* ImageNode(const std::string& name, Engine::GameObject* parent, float cx, float cy, float w,
                                  float h) {
        Engine::GameObject* go = Node(name, parent, cx, cy, w, h);
        go->AddComponent<Engine::Image>();
        return go;
    }
    static Engine::Vector2 Centre(Engine::GameObject* go) {
        const Engine::Rect r = static_cast<Engine::RectTransform*>(go->transform())->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }

    // Mouse frames: move the pointer, optionally press or release the left button.
    void MouseFrame(float x, float y, int button = 0, float wheel = 0) {
        Engine::Input::InjectMousePosition({x, y});
        if (button > 0) Engine::Input::InjectMouseButton(0, true);
        if (button < 0) Engine::Input::InjectMouseButton(0, false);
        if (wheel != 0) Engine::Input::InjectScroll(wheel);
        Engine::EngineLoop::Step();
    }
    void TouchFrame(float x, float y, Engine::TouchPhase phase, int finger = 0) {
        Engine::Input::InjectTouch(Engine::Touch{finger, {x, y}, {}, phase});
        Engine::EngineLoop::Step();
    }

    Engine::GameObject* canvas = nullptr;
    Engine::GraphicRaycaster* raycaster = nullptr;
    Engine::GameObject* events = nullptr;
    Engine::EventSystem* eventSystem = nullptr;

private:
    Engine::Resolution saved_;
};

}  // namespace TestSupport
