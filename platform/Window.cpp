/*
 * Opens an SDL window with a software renderer, turns its mouse events into touch 0, paces frames
 * and plays mixer blocks through an SDL audio device. PollEvents drains SDL's queue and stores
 * presses and releases, then ApplyMouse injects at most one touch a call. PushMouse and PushClose
 * feed the same SDL queue, so scripted input takes the same path as real input. Window and
 * SoundOutput each hang a hook that captures this on the frame loop, so their destructors detach
 * before they release what the hook uses.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GF_WINDOW_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GF_WINDOW_LEAK_CHECK 1
#endif
#ifdef GF_WINDOW_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {

namespace WindowDetail {

// The display and sound libraries SDL loads keep allocations of their own until
// the process ends (and are unloaded before a leak check could name them): in a
// sanitizer build what they allocate while SDL starts is not counted as a leak.
class SystemLibraryAllocations {
public:
#ifdef GF_WINDOW_LEAK_CHECK
    // LeakSanitizer counts these calls per thread, so the scopes may nest, but each must end on
    // the thread that began it.
    SystemLibraryAllocations() { __lsan_disable(); }
    ~SystemLibraryAllocations() { __lsan_enable(); }
#else
    SystemLibraryAllocations() {}  // a scope all the same, so that no build calls it unused
    ~SystemLibraryAllocations() {}
#endif
    SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
    SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
};

constexpr double kFrameSeconds = 1.0 / 60.0;

// Standard error goes to /dev/null while it lives: the display and sound
// libraries SDL tries write their own complaints there when they find nothing,
// and the caller says it in one line instead. Only while SDL starts a subsystem,
// before the frame loop's threads run.
class QuietStderr {
public:
    // Descriptor 2 is duplicated before it is replaced, since the copy is the way back to the real
    // standard error. Both descriptors close on exec, so a started program does not inherit them.
    QuietStderr() : saved_(::fcntl(2, F_DUPFD_CLOEXEC, 0)), null_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {
        if (saved_ >= 0 && null_ >= 0) ::dup2(null_, 2);
    }
    ~QuietStderr() {
        // The restore must come before the close of saved_. It runs under the same condition as
        // the redirection, so a half-failed setup leaves standard error untouched.
        if (saved_ >= 0 && null_ >= 0) ::dup2(saved_, 2);
        if (saved_ >= 0) ::close(saved_);
        if (null_ >= 0) ::close(null_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
    int null_;
};

// Gives false with a reason that is never empty, because callers put it inside a longer message.
// On success error is left as it was.
bool InitSubSystem(uint32_t flags, std::string& error) {
    const QuietStderr quiet;
    const SystemLibraryAllocations untracked;
    // The runner keeps its own signal handling (quit moment, then the signal).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(flags) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "unknown SDL error";
    return false;
}

}  // namespace WindowDetail

// When the subsystem does not start, this returns before a Window exists: the destructor quits the
// video subsystem unconditionally and so may only run after a successful start.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    // Without a display SDL would fall back to its off-screen driver: a window needs
    // a real display unless SDL_VIDEODRIVER names the driver.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
    if (!WindowDetail::InitSubSystem(SDL_INIT_VIDEO, error)) {
        if (!SDL_getenv("SDL_VIDEODRIVER")) error = "no X11 or Wayland display (" + error + ")";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const WindowDetail::SystemLibraryAllocations untracked;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    // Without a window renderer_ stays null, so the one test below covers both failures. The error
    // text is copied before the destructor makes further SDL calls.
    if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes what was made
    }
    // The size is read back from the renderer, as the system need not grant the one asked for.
    w->FollowSize();
    return w;
}

// Goes in reverse order of creation: first the hook, which would poll a dead window, then the
// renderer, the window it draws to, and last the subsystem.
Window::~Window() {
    Detach();
    const WindowDetail::SystemLibraryAllocations untracked;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Counts the renderer's pixels, which may differ from the window units of mouse events. Stays 0
// when SDL cannot tell.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Keeps the last good resolution when the query fails or gives an empty size, so that nobody
// divides by a zero screen.
void Window::FollowSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Screen::resolution.width = w;
    Screen::resolution.height = h;
}

void Window::Attach() {
    // A negative hook_ means not attached, so a second Attach adds no second hook.
    if (hook_ < 0) hook_ = EngineLoop::AddPhaseHook(Phase::Messages, [this] { PollEvents(); });
}

void Window::Detach() {
    if (hook_ >= 0) EngineLoop::RemovePhaseHook(hook_);
    hook_ = -1;
}

// Empties the whole queue but calls ApplyMouse once, so call this once a frame: a further call
// could deliver a further touch in the same frame.
void Window::PollEvents() {
    const uint32_t id = SDL_GetWindowID(window_);
    // A window point in the screen's pixels, origin at the lower left.
    auto toScreen = [this](int x, int y) {
        // Scales window units to pixels and flips y. With a 540 x 1170 window drawn at 1080 x 2340
        // the scale is 2, and window point (100, 200) becomes (200, 2340 - 400) = (200, 1940).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = static_cast<float>(width()) / static_cast<float>(ww > 0 ? ww : 1);
        const float sy = static_cast<float>(height()) / static_cast<float>(wh > 0 ? wh : 1);
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(height()) - static_cast<float>(y) * sy};
    };
    SDL_Event e;
    // The untracked scope covers only SDL's own call, so allocations made while handling the event
    // still count in a leak check.
    while ([&e] {
        const WindowDetail::SystemLibraryAllocations untracked;
        return SDL_PollEvent(&e) != 0;
    }()) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowSize();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID == id) mouse_ = toScreen(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.windowID != id || e.button.button != SDL_BUTTON_LEFT) break;
                const bool press = e.type == SDL_MOUSEBUTTONDOWN;
                mouse_ = toScreen(e.button.x, e.button.y);
                // An event that repeats the known state adds no edge, so the queue strictly
                // alternates between press and release, starting with a press.
                if (press == buttonDown_) break;
                buttonDown_ = press;
                // The position is kept with the edge because mouse_ may have moved on by the time
                // the edge is heard.
                edges_.push_back({press, mouse_});
                break;
            }
            default:
                break;
        }
    }
    ApplyMouse();
}

// Waiting edges go before moves. If a press and a release arrive in one poll, this call injects
// Began and the next one Ended, each at its own position. A mouse that moves with no button held
// injects nothing.
void Window::ApplyMouse() {
    Touch t;
    t.fingerId = 0;
    if (!edges_.empty()) {
        const MouseEdge edge = edges_.front();
        edges_.pop_front();
        t.phase = edge.press ? TouchPhase::Began : TouchPhase::Ended;
        t.position = edge.at;
        // Follows the edges delivered, not those read, so Moved and Stationary can only fall
        // between a delivered Began and its Ended.
        held_ = edge.press;
    } else if (held_) {
        t.position = mouse_;
        t.phase = mouse_ == heard_ ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
        return;
    }
    // The delta runs from the last injected position: from (200, 1940) to (210, 1930) it is (10,
    // -10). At Began heard_ still holds the end of the previous touch, so the delta is zero
    // instead.
    t.deltaPosition = t.phase == TouchPhase::Began ? Vector2{} : Vector2{t.position.x - heard_.x, t.position.y - heard_.y};
    heard_ = t.position;
    Input::InjectTouch(t);
}

// The inverse of toScreen in PollEvents: at scale 2, screen point (200, 1940) gives window point
// (100, 200). Rounding to whole window units can shift the point slightly. The touch is heard once
// PollEvents reads the events.
void Window::PushMouse(const Touch& touch) {
    if (touch.phase == TouchPhase::Stationary) return;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float w = static_cast<float>(width() > 0 ? width() : 1), h = static_cast<float>(height() > 0 ? height() : 1);
    const int x = static_cast<int>(std::lround(touch.position.x * static_cast<float>(ww) / w));
    const int y = static_cast<int>(std::lround((h - touch.position.y) * static_cast<float>(wh) / h));
    const uint32_t id = SDL_GetWindowID(window_);
    // Only Moved ends after the motion event. Began adds a press, and any other phase that gets
    // here adds a release.
    const bool held = touch.phase == TouchPhase::Moved;
    SDL_Event move{};
    move.motion.type = SDL_MOUSEMOTION;
    move.motion.windowID = id;
    move.motion.state = held ? SDL_BUTTON_LMASK : 0;
    move.motion.x = x;
    move.motion.y = y;
    SDL_PushEvent(&move);
    if (held) return;
    SDL_Event button{};
    button.button.type = touch.phase == TouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = touch.phase == TouchPhase::Began ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
}

void Window::PushClose() {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // PollEvents drops window events with another window's id, so the event must carry this one.
    e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
}

// Measures from the previous call, sleeps for what is left of 1/60 s and measures again, so the
// result includes the real length of the sleep. After 10 ms about 6.67 ms are left, which the cast
// cuts to a delay of 6 ms.
float Window::WaitNextFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastFrame_ == 0) {
        lastFrame_ = SDL_GetPerformanceCounter();
        return static_cast<float>(WindowDetail::kFrameSeconds);
    }
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / frequency;
    if (elapsed < WindowDetail::kFrameSeconds) {
        SDL_Delay(static_cast<uint32_t>((WindowDetail::kFrameSeconds - elapsed) * 1000.0));
        elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) / frequency;
    }
    lastFrame_ = SDL_GetPerformanceCounter();
    return static_cast<float>(elapsed);
}

void Window::Present() { SDL_RenderPresent(renderer_); }

// ----- SoundOutput -----

SoundOutput::SoundOutput() {
    std::string error;
    audioInit_ = WindowDetail::InitSubSystem(SDL_INIT_AUDIO, error);
    if (audioInit_) {
        SDL_AudioSpec want{};
        want.freq = AudioMixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = AudioMixer::kChannels;
        want.samples = 1024;
        SDL_AudioSpec have{};
        // Any other format the device wants SDL converts to.
        const WindowDetail::QuietStderr quiet;
        const WindowDetail::SystemLibraryAllocations untracked;
        // No callback is set in want, which SDL requires for a device fed by SDL_QueueAudio.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) error = SDL_GetError();
    }
    if (device_ == 0) {
        Debug::LogWarning("no sound: no audio device (" + error + "); the game goes on in silence");
        return;
    }
    // SDL opens a device paused, so nothing would play without this.
    SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
    Detach();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Queue(std::span<const float> samples) {
    if (device_ == 0 || samples.empty()) return;
    // At 48 kHz, stereo, 4-byte floats this is 384000 bytes a second, so a block is dropped once
    // more than 96000 bytes wait. The test comes before the block is added, so the queue can pass
    // the limit by one block.
    constexpr double bytesPerSecond = AudioMixer::kSampleRate * AudioMixer::kChannels * sizeof(float);
    if (static_cast<double>(SDL_GetQueuedAudioSize(device_)) > kMaxQueuedSeconds * bytesPerSecond) return;
    // SDL copies the samples, so the span need only live for this call.
    SDL_QueueAudio(device_, samples.data(), static_cast<uint32_t>(samples.size_bytes()));
}

uint32_t SoundOutput::queuedBytes() const { return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_); }

void SoundOutput::Attach() {
    if (hook_ < 0) hook_ = EngineLoop::AddPhaseHook(Phase::Render, [this] { Queue(AudioMixer::block()); });
}

void SoundOutput::Detach() {
    if (hook_ >= 0) EngineLoop::RemovePhaseHook(hook_);
    hook_ = -1;
}

}  // namespace Engine
