#pragma once
// What the runner sees of the start-up road: every log line (shown as it comes,
// all of them when verbose, otherwise warnings and errors), the error count and
// the last error, the stamps of the road's step lines, and per frame when each of
// the three resource modules began its initialisation and when the game's scene
// was loaded. At the end it says where a start-up stopped, or sums the road up.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace VantorApp {

class RoadWatch {
public:
    RoadWatch(bool verbose, bool stripMarkup);
    ~RoadWatch();
    RoadWatch(const RoadWatch&) = delete;
    RoadWatch& operator=(const RoadWatch&) = delete;

    // Takes the engine's log lines from here on (the runner turns the engine's own
    // standard-error sink off).
    void Install();
    // Main thread, at the end of every frame.
    void AfterFrame();

    // The window whose opening ends the start-up.
    static constexpr const char* kHomeScreen = "MainUI";

    // The home screen is open.
    static bool StartupDone();
    // Where a start-up that is not done stands: the start-game callback, a module of
    // the load scene, the game scene's load, a step of the game scene's entry (a
    // module, the config bundle) or the home screen.
    std::string WhereItStopped() const;
    // Main thread, once the start-up is done and before the quit moment: the values
    // the summary reports that the quit moment takes away.
    void TakeSnapshot();
    // The summary lines: the step lines with their stamps and own texts, then the
    // line "done: ...".
    std::vector<std::string> Summary() const;

    // Main thread, when the start-up is done: the launch count the runner stored and
    // whether the home screen is open, for the summary.
    void StartupFinished(int launch);

    int Errors() const;
    std::string LastError() const;

    // "[stamp]" and the own text of a tagged log line (markup stripped); false when
    // the line has no stamp.
    static bool SplitLine(std::string_view line, std::string_view& stamp, std::string_view& own);

private:
    struct Step {
        std::string stamp;
        std::string text;
    };
    void OnLine(const std::string& text, Engine::LogType type);

    bool verbose_;
    bool strip_;
    int callbackId_ = 0;
    mutable std::mutex mutex_;
    int errors_ = 0;
    std::string lastError_;
    Step initApp_, startGame_, modulesDone_, gameStarted_, homeShown_;
    int launch_ = 0;
    bool homeOpen_ = false;

    // Main-thread values.
    int64_t begunFrames_[3] = {0, 0, 0};
    int64_t sceneFrame_ = 0;
    struct Snapshot {
        std::string platform, game, scene, configBundle, procedureRow;
        bool releaseBundles = false, sdk = false, lifecycle = false, homeOpen = false;
        size_t tables = 0, modulesStarted = 0;
        int launch = 0;
    } snapshot_;
};

}  // namespace VantorApp
