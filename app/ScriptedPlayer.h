#pragma once
// A player that plays the puzzle game by injected touches only, one frame at a
// time: it waits for the home screen and taps start, waits out each level's
// entrance, drags every piece onto its slots by the camera's projection, slides over
// every bubble, closes a rating prompt that opens, and counts the wins. It writes
// "saved progress K, starting level K+1" when its first level starts, "level N
// won: P pieces, B bubbles, F frames" once each win has been saved and "rating
// prompt closed" once its tap has closed the prompt, each line flushed at once.
// Its touches are injected as touch 0, or go to a touch sink (a window turns them
// into mouse events). Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Engine {
class Camera;
class GameObject;
struct Touch;
}

namespace VantorApp {

class ScriptedPlayer {
public:
    using Print = std::function<void(const std::string&)>;
    using TouchSink = std::function<void(const Engine::Touch&)>;

    ScriptedPlayer(int levels, Print print, TouchSink touch = {});

    // Before every frame: what it sees decides the next frame's touches.
    void BeforeFrame();
    // It has won the levels it was asked for.
    bool Done() const { return wins_ >= levels_; }
    int Wins() const { return wins_; }

private:
    enum class Stage { Home, WaitLevel, Entrance, Pieces, Settle, Bubbles, WaitWin };
    void Touch(const Engine::Vector2& at, int phase);
    bool TapHomeStart();
    void PlanPieces();
    void PlanBubbles();
    bool RunPlan();
    // Taps the rating prompt's close button over two frames while it is open; true
    // when it used this frame's touch.
    bool CloseRatingPrompt();

    int levels_;
    Print print_;
    TouchSink touch_;
    Stage stage_ = Stage::Home;
    int wins_ = 0;
    int waitFrames_ = 0;
    int progressAtStart_ = -1;
    int levelFrames_ = 0;
    int pieces_ = 0;
    int bubbles_ = 0;
    int controllerSeen_ = 0;
    // The instance id of the level last played (an address could be reused by the next).
    int levelId_ = 0;
    // The touches still to inject, one per frame: a position and a phase.
    struct Step {
        Engine::Vector2 at;
        int phase;
    };
    std::vector<Step> plan_;
    size_t planAt_ = 0;
    bool closeTapPressed_ = false;
    bool closeTapReleased_ = false;
    Engine::Vector2 closeTapAt_{};
};

}  // namespace VantorApp
