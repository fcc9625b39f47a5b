// The desktop window and the sound output, on SDL's own stand-ins for a display
// (the off-screen video driver) and for a sound card (the disk audio driver, which
// writes what it plays to a file).
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

namespace WindowGlueTest {

using Engine::TouchPhase;
using Engine::Vector2;

// Holds one real window for each test. Tests put mouse events in SDL's queue with Move and Button,
// then Frame reads them and returns the touches the input layer made of them.
class WindowTest : public TestSupport::EngineTest {
public:
    void SetUp() override {
        // The base fixture is set up first. The driver variable must be in place before
        // Window::Open, because SDL chooses its video driver when the video part starts.
        EngineTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window_ = Engine::Window::Open("test", Engine::Window::kDefaultWidth, Engine::Window::kDefaultHeight, error);
        // A failed assertion here makes gtest skip the test body, so the tests can use window_
        // without a null check.
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        // The window goes before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        window_.reset();
        EngineTest::TearDown();
    }

    // What a person's mouse sends, in window points (origin at the upper left).
    void Move(int x, int y, bool held) {
        // SDL_PushEvent copies the event into SDL's queue, so a local is enough. Nothing reaches
        // the input layer until the window next polls.
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        // A motion event carries the buttons held during it as a mask, so a drag has to say that
        // the left button is down.
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void Button(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = WindowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Events have to name the window they belong to. The id is reached through the renderer, which
    // leads back to its SDL window.
    uint32_t WindowId() const { return SDL_GetWindowID(SDL_RenderGetWindow(window_->renderer())); }

    // The touches of one frame after the window's events are read.
    std::vector<Engine::Touch> Frame() {
        // Polling comes before BeginFrame, so that events pushed just before this call count for
        // this frame and not the next.
        window_->PollEvents();
        Engine::Input::BeginFrame();
        return Engine::Input::touches();
    }

    std::unique_ptr<Engine::Window> window_;
};

struct Expected {
    TouchPhase phase;
    // Mouse events count y downwards and touches count it upwards. In a window 1170 high, a mouse
    // y of 200 is expected as 970.
    Vector2 at;  // screen point (origin at the lower left)
};

struct MouseCase {
    const char* name;
    // Per frame: what the mouse sends, then the touch expected (none: nullopt).
    std::vector<std::pair<std::function<void(WindowTest&)>, std::optional<Expected>>> frames;
};

// The frames of a case build on each other: a press in one frame decides what the next one
// expects. Two moves in one frame give a single Moved touch at the last point, and a release
// brings its own position. A press and release in one frame are spread over two, so that a reader
// of touches sees both Began and Ended.
TEST_F(WindowTest, TheLeftButtonAndTheMouseAreTouchZero) {
    constexpr float H = Engine::Window::kDefaultHeight;
    auto nothing = [](WindowTest&) {};
    const std::vector<MouseCase> cases = {
        {"a press, a drag, a frame held still and a release",
         {{[](WindowTest& t) { t.Move(100, 200, false); t.Button(100, 200, true); }, Expected{TouchPhase::Began, {100, H - 200}}},
          {[](WindowTest& t) { t.Move(105, 195, true); t.Move(110, 190, true); }, Expected{TouchPhase::Moved, {110, H - 190}}},
          {nothing, Expected{TouchPhase::Stationary, {110, H - 190}}},
          {[](WindowTest& t) { t.Button(120, 180, false); }, Expected{TouchPhase::Ended, {120, H - 180}}},
          {nothing, std::nullopt}}},
        {"a click within one frame is heard in two",
         {{[](WindowTest& t) { t.Button(50, 60, true); t.Button(50, 60, false); }, Expected{TouchPhase::Began, {50, H - 60}}},
          {nothing, Expected{TouchPhase::Ended, {50, H - 60}}},
          {nothing, std::nullopt}}},
        {"the right button and a move without a press are no touch",
         {{[](WindowTest& t) { t.Button(10, 10, true, SDL_BUTTON_RIGHT); t.Move(20, 20, false); }, std::nullopt},
          {[](WindowTest& t) { t.Button(20, 20, false, SDL_BUTTON_RIGHT); }, std::nullopt}}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            // The step only queues events; Frame below turns them into touches.
            c.frames[f].first(*this);
            const auto touches = Frame();
            const auto& want = c.frames[f].second;
            // This has to be fatal, since touches[0] is read below. An expected nullopt means an
            // empty list, not a touch with some idle phase.
            ASSERT_EQ(touches.size(), want ? 1u : 0u);
            if (!want) continue;
            EXPECT_EQ(touches[0].fingerId, 0);
            EXPECT_EQ(touches[0].phase, want->phase);
            EXPECT_FLOAT_EQ(touches[0].position.x, want->at.x);
            EXPECT_FLOAT_EQ(touches[0].position.y, want->at.y);
        }
    }
}

// A script's touches pushed as mouse events come back as the same touches, and the
// window's events are read before the input phase of the frame they precede.
TEST_F(WindowTest, PushedMouseEventsComeBackAsTheTouchesOnTheFrameLoop) {
    // Once attached, the window is polled by the engine loop itself, so this test calls Step and
    // never Frame.
    window_->Attach();
    const std::vector<Expected> script = {{TouchPhase::Began, {100, 900}},
                                          {TouchPhase::Moved, {140, 860}},
                                          {TouchPhase::Stationary, {140, 860}},
                                          {TouchPhase::Ended, {150, 850}}};
    for (const Expected& s : script) {
        // PushMouse takes a touch in screen points with y upwards, and the same point must come
        // back. The trip through window points therefore has to cancel out, for example 900 to 270
        // and back at a height of 1170.
        window_->PushMouse(Engine::Touch{0, s.at, {}, s.phase});
        Engine::EngineLoop::Step();
        ASSERT_EQ(Engine::Input::touchCount(), 1);
        const Engine::Touch t = Engine::Input::GetTouch(0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_FLOAT_EQ(t.position.x, s.at.x);
        EXPECT_FLOAT_EQ(t.position.y, s.at.y);
    }
    // Still the frame of the release: its x of 150 against 140 in the frame before gives 10. The
    // Ended touch is gone only after the next Step.
    EXPECT_FLOAT_EQ(Engine::Input::GetTouch(0).deltaPosition.x, 10);
    Engine::EngineLoop::Step();
    EXPECT_EQ(Engine::Input::touchCount(), 0);
}

TEST_F(WindowTest, TheScreenSizeFollowsTheWindow) {
    EXPECT_EQ(Engine::Screen::width(), 540);
    EXPECT_EQ(Engine::Screen::height(), 1170);
    SDL_SetWindowSize(SDL_RenderGetWindow(window_->renderer()), 300, 650);
    // The new size reaches Screen when the window reads its events, so a frame has to pass before
    // it is checked.
    Frame();
    EXPECT_EQ(Engine::Screen::width(), 300);
    EXPECT_EQ(Engine::Screen::height(), 650);
    // Mouse points follow the new size.
    Button(30, 50, true);
    const auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    // 650 - 50 = 600. A conversion still using the old height of 1170 would give 1120.
    EXPECT_FLOAT_EQ(touches[0].position.y, 600);
}

TEST_F(WindowTest, TheCloseButtonOrAQuitEventAsksTheRunToEnd) {
    // Reads whatever events opening the window produced, showing that none of them counts as a
    // request to close.
    Frame();
    EXPECT_FALSE(window_->closeRequested());
    window_->PushClose();
    Frame();
    EXPECT_TRUE(window_->closeRequested());

    // The first window has already been asked to close, so the quit event needs a new one to prove
    // anything. The explicit reset destroys the old window before the next is opened; assignment
    // alone would have both alive for a moment.
    window_.reset();
    std::string error;
    window_ = Engine::Window::Open("test", 100, 100, error);
    ASSERT_TRUE(window_) << error;
    // SDL_QUIT concerns the whole application and carries no window id, unlike the mouse events
    // above.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_TRUE(window_->closeRequested());
}

// Uses no fixture, since no window ever opens. WindowTest sets the driver variable again in its
// own SetUp, so the bad name does not reach those tests.
TEST(WindowOpen, WithoutAVideoDriverGivesTheReason) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(Engine::Window::Open("test", 100, 100, error));
    EXPECT_FALSE(error.empty());
}

// ----- Sound -----

class SoundOutputTest : public TestSupport::EngineTest {
protected:
    std::string diskFile() const { return (root_.path() / "played.raw").string(); }
    // Has to run before SoundOutput::open, as SDL reads these variables when it starts audio and
    // opens the device. The delay is the pause in milliseconds between buffers: 0 writes as fast
    // as possible, 1000 makes a very slow sound card.
    void UseDiskDevice(int delayMs) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", diskFile().c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
    }
    // Waits (a few seconds at most) until the device has taken everything queued.
    static void Drain(const Engine::SoundOutput& out) {
        // At most 500 waits of 10 ms, about 5 seconds. Running out of time is not reported here,
        // so callers check queuedBytes themselves.
        for (int i = 0; i < 500 && out.queuedBytes() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

TEST_F(SoundOutputTest, TheBlocksPlayOnTheDeviceAsTheyAre) {
    UseDiskDevice(0);
    std::vector<float> block(2 * 4800);
    // A pattern between -1.0 and 0.99 that cannot be taken for silence: sample 0 is -1.0, sample 1
    // is -0.63, sample 6 is (222 % 200) / 100 - 1 = -0.78.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>((i * 37) % 200) / 100.0f - 1.0f;
    {
        // The output lives only in this block, so it is gone before the file is read below.
        Engine::SoundOutput out;
        ASSERT_TRUE(out.open());
        out.Queue(block);
        Drain(out);
        EXPECT_EQ(out.queuedBytes(), 0u);
    }
    // The device played silence before and after; the block lies within, unchanged.
    const std::string played = TestSupport::ReadFile(diskFile());
    // Compared as raw bytes, 9600 floats or 38400 bytes, so any change of volume, format or
    // channel order would make the search fail.
    const std::string bytes(reinterpret_cast<const char*>(block.data()), block.size() * sizeof(float));
    EXPECT_NE(played.find(bytes), std::string::npos) << played.size() << " bytes played";
}

TEST_F(SoundOutputTest, ARunFasterThanRealTimeKeepsAQuarterSecondQueued) {
    UseDiskDevice(1000);  // the device takes a buffer a second
    Engine::SoundOutput out;
    ASSERT_TRUE(out.open());
    const std::vector<float> block(2 * 4800, 0.5f);  // 0.1 s
    // Two seconds of sound offered almost at once to a device that hardly takes any, so the limit
    // must hold the queue down.
    for (int i = 0; i < 20; ++i) out.Queue(block);
    // Bytes to seconds: rate times 2 channels times 4 bytes a sample. At 48000 Hz one block of
    // 38400 bytes is 0.1 s.
    const double seconds = static_cast<double>(out.queuedBytes()) / (Engine::AudioMixer::kSampleRate * 2 * sizeof(float));
    // The queue may pass the limit by up to one block, and 1e-9 allows for rounding. The lower
    // bound shows that blocks are not simply all dropped.
    EXPECT_LE(seconds, Engine::SoundOutput::kMaxQueuedSeconds + 0.1 + 1e-9);
    EXPECT_GE(seconds, Engine::SoundOutput::kMaxQueuedSeconds - 0.1);
}

TEST_F(SoundOutputTest, WithoutADeviceOneWarningThenSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before open, so that a warning written there is counted too. Attaching and
    // three frames must add no second one.
    Engine::LogCapture log;
    Engine::SoundOutput out;
    EXPECT_FALSE(out.open());
    out.Attach();
    Engine::EngineLoop::RunFrames(3);
    const auto warnings = log.Lines(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 tests only the start of the line. The text between the parentheses is
    // the reason, which is left unchecked.
    EXPECT_EQ(warnings[0].rfind("no sound: no audio device (", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("); the game goes on in silence"), std::string::npos) << warnings[0];
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    EXPECT_EQ(out.queuedBytes(), 0u);
}

// Attached, each frame's mix goes to the device: a clip played on the mixer is heard
// as mixed, frame after frame; detached, nothing more is queued.
TEST_F(SoundOutputTest, AttachedItPlaysEachFramesMix) {
    UseDiskDevice(0);
    std::vector<float> samples(2 * 4800);
    // The ramp repeats every 97 samples, which does not divide a frame's 1600. The three blocks
    // start at ramp positions 0, 48 and 96 and so differ, which lets the search below tell them
    // apart.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
    std::string error;
    // Stereo at the mixer's own rate, so the mix can be compared with the samples directly. The
    // clip holds 9600 samples and three frames use 4800, so it does not run out.
    const auto clip = Engine::AudioClip::Create("ramp", 2, Engine::AudioMixer::kSampleRate, samples, error);
    ASSERT_TRUE(clip) << error;
    std::vector<float> mixed;
    {
        Engine::SoundOutput out;
        ASSERT_TRUE(out.open());
        out.Attach();
        Engine::AudioVoice voice;
        voice.Start(clip, 0, "test");
        for (int f = 0; f < 3; ++f) {
            Engine::EngineLoop::Step();
            const auto block = Engine::AudioMixer::block();
            mixed.insert(mixed.end(), block.begin(), block.end());
        }
        // Detached first, then drained: with the queue empty, anything the next Step queued would
        // show up in the check after it.
        out.Detach();
        Drain(out);
        Engine::EngineLoop::Step();
        EXPECT_EQ(out.queuedBytes(), 0u);
    }
    // A frame of 1/60 s at 48000 Hz is 800 sample pairs, hence 1600 floats.
    ASSERT_EQ(mixed.size(), 3u * 1600u);
    EXPECT_EQ(mixed[1], samples[1]);
    // Each frame's block is played whole and in order; the device may pad silence
    // between two blocks when a frame comes late (a slow build).
    const std::string played = TestSupport::ReadFile(diskFile());
    size_t at = 0;
    for (size_t frame = 0; frame < 3; ++frame) {
        const std::string bytes(reinterpret_cast<const char*>(mixed.data() + frame * 1600u), 1600u * sizeof(float));
        // Each search starts where the last block ended, so blocks out of order fail while silence
        // between them is allowed. The assertion must come before at is advanced, as adding to
        // npos would wrap round.
        at = played.find(bytes, at);
        ASSERT_NE(at, std::string::npos) << "frame " << frame << ": " << played.size() << " bytes played";
        at += bytes.size();
    }
}

}  // namespace WindowGlueTest
