#pragma once
// The desktop window of the engine stand-in: an SDL2 window with an SDL renderer
// (the software one, so a window draws the same pixels as an off-screen target),
// its events read before each frame's input phase, and the sound output of the
// virtual mixer.
//
// The window's events:
//  - the left mouse button and the mouse are touch 0: the press is a began touch,
//    moves while pressed are moved (stationary when it held still), the release an
//    ended touch; one touch a frame, so a press and release within one frame are
//    heard in two;
//  - a size change sets the screen size the framework sees (Screen::resolution)
//    to the window's size in pixels;
//  - the close button (or a quit event) asks the run to end: closeRequested().
// Screen points have their origin at the lower left, window points at the upper
// left.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

#include "platform/Input.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Engine {

class Window {
public:
    // The phone's 1080 x 2340 aspect at half its size.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 1170;

    // Opens a resizable window of that size and sets Screen::resolution to it; null
    // with the reason in error when there is no display (or SDL cannot make one).
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the pending events: injects this frame's touch 0, follows the size,
    // notes a close. Hung on the frame loop by Attach; callable by hand.
    void PollEvents();
    // Hangs PollEvents on the frame loop (after the platform messages, before the
    // input is applied); Detach (or destruction) removes it.
    void Attach();
    void Detach();

    // The close button was pressed (or a quit event came).
    bool closeRequested() const { return closeRequested_; }

    // Pushes into SDL's queue the mouse events a person's mouse makes for that touch
    // at that screen point: began a move there and a press, moved a move with the
    // button held, ended a move and a release (stationary nothing). A script drives
    // the window this way as a person does.
    void PushMouse(const Touch& touch);
    // Pushes the close button's event into SDL's queue.
    void PushClose();

    // Waits for the next frame at 60 a second (not when the last frame took
    // longer) and gives the real seconds since the previous call (1/60 the first
    // time).
    float WaitNextFrame();

    SDL_Renderer* renderer() const { return renderer_; }
    // The drawing size in pixels.
    int width() const;
    int height() const;
    void Present();

private:
    Window() = default;
    void FollowSize();
    void ApplyMouse();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool closeRequested_ = false;
    int hook_ = -1;
    uint64_t lastFrame_ = 0;
    // Touch 0 from the mouse: presses and releases still to be heard (one a frame),
    // the held state and where the mouse is and was last heard.
    struct MouseEdge {
        bool press;
        Vector2 at;
    };
    std::deque<MouseEdge> edges_;
    bool held_ = false;        // as the touches heard so far say
    bool buttonDown_ = false;  // as the events say
    Vector2 mouse_;
    Vector2 heard_;
};

// Plays the virtual mixer's blocks through SDL audio at 48 kHz, stereo. Without
// an audio device one warning line, then silence: Queue does nothing.
class SoundOutput {
public:
    // More than this queued (a run faster than real time) drops the new block.
    static constexpr double kMaxQueuedSeconds = 0.25;

    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool open() const { return device_ != 0; }
    // Interleaved left and right samples (-1..1).
    void Queue(std::span<const float> samples);
    // Bytes waiting to be played.
    uint32_t queuedBytes() const;
    // Hangs Queue(AudioMixer::block()) on the frame loop's render phase (after the
    // frame's mix); Detach (or destruction) removes it.
    void Attach();
    void Detach();

private:
    uint32_t device_ = 0;
    bool audioInit_ = false;
    int hook_ = -1;
};

}  // namespace Engine
