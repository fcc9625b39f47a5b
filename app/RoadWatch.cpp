/*
 * Follows a start-up through two sources: log lines caught by OnLine, and game state polled by
 * AfterFrame. StartupFinished records the launch count and the home screen's state, TakeSnapshot
 * copies them together with the live state, and Summary joins that snapshot with the kept log
 * steps into report lines, so they need to run in this order. WhereItStopped works apart from the
 * snapshot and looks at the live state to name the step that is still open. The mutex guards what
 * OnLine stores, because the log callback may arrive on another thread.
 */
#include "app/RoadWatch.h"

#include <cstdio>
#include <memory>

#include "core/fsm/ProcedureManager.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/startup/GameFrameworkLoad.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "game/MineGameMain.h"
#include "game/config/ConfigMgr.h"
#include "game/process/ProcessControl.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/queued/BundleNames.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "sdk/ZelSDKManager.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

namespace VantorApp {

using namespace GameFramework;

namespace {

constexpr const char* kNoStamp = "[-]";

std::string ActiveSceneName() {
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Cuts a full name down to what follows its last dot, so "A.B.Foo" gives "Foo"; a name without a
// dot stays whole.
std::string ModuleName(const GameFrameModule& module) {
    const std::string full = Engine::TypeRegistry::FullName(typeid(module));
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string StampOr(const std::string& stamp) { return stamp.empty() ? kNoStamp : stamp; }

// The home screen's window, open with its object.
bool HomeScreenOpen() {
    const auto ui = GameFrameEntry::HaveModule<UIModule>();
    const auto home = ui ? ui->GetUI(RoadWatch::kHomeScreen) : nullptr;
    // A window that is known but has no object yet, or is already disposed, does not count as
    // open.
    return home && home->isInstance && !home->IsDisposed();
}

}  // namespace

RoadWatch::RoadWatch(bool verbose, bool stripMarkup) : verbose_(verbose), strip_(stripMarkup) {}

RoadWatch::~RoadWatch() {
    // The callback captures this, so it must be gone before the object is.
    if (callbackId_) Engine::Debug::RemoveLogCallback(callbackId_);
}

void RoadWatch::Install() {
    callbackId_ = Engine::Debug::AddLogCallbackThreaded(
        [this](const std::string& text, const std::string&, Engine::LogType type) { OnLine(text, type); });
}

// Splits "[7][TAG:] text" into the stamp "[7]" and the own text "text", dropping the tag and at
// most one space. Both results are views into the line, and they are meaningful only when it
// returns true.
bool RoadWatch::SplitLine(std::string_view line, std::string_view& stamp, std::string_view& own) {
    if (!line.starts_with('[')) return false;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    stamp = line.substr(0, close + 1);
    std::string_view rest = line.substr(close + 1);
    // A tag in brackets follows the stamp: "[TAG:] text" or "[TAG:]text".
    if (rest.starts_with('[')) {
        const size_t tagEnd = rest.find(']');
        if (tagEnd == std::string_view::npos) return false;
        rest = rest.substr(tagEnd + 1);
    }
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    own = rest;
    return true;
}

void RoadWatch::OnLine(const std::string& raw, Engine::LogType type) {
    // The steps below are matched by exact text, so markup has to go first, even when the raw line
    // is the one printed.
    const std::string text = Engine::Debug::StripMarkup(raw);
    // Warnings and errors are printed even when not verbose.
    if (verbose_ || type != Engine::LogType::Log) {
        const char* level = Engine::IsErrorType(type) ? "E " : type == Engine::LogType::Warning ? "W " : "I ";
        const std::string& shown = strip_ ? text : raw;
        std::fprintf(stderr, "%s%s\n", level, shown.c_str());
    }
    std::lock_guard lock(mutex_);
    if (Engine::IsErrorType(type)) {
        ++errors_;
        lastError_ = text;
    }
    std::string_view stamp, own;
    // An unstamped line can only be the home screen's. The frame number stands in for its stamp,
    // and the first such line wins.
    if (!SplitLine(text, stamp, own)) {
        // The engine's own lines carry no stamp.
        if (text == "显示主UI" && homeShown_.text.empty())
            homeShown_ = {"[frame " + std::to_string(Engine::Time::frameCount()) + "]", text};
        return;
    }
    // Copies the views into strings, since they point into text, which ends with this call.
    auto keep = [&](Step& step) {
        step.stamp = std::string(stamp);
        step.text = std::string(own);
    };
    // The first InitAppInfo is kept, while for the steps below a later line replaces an earlier
    // one.
    if (own == "InitAppInfo" && initApp_.stamp.empty()) keep(initApp_);
    // The SDK manager's line of the start-game callback's payload.
    else if (own.starts_with("get callback data: ") && own.find("\"gameName\"") != std::string_view::npos)
        keep(startGame_);
    else if (own == "模块Initialize完成") keep(modulesDone_);
    else if (own == "开始游戏") keep(gameStarted_);
}

void RoadWatch::AfterFrame() {
    const int64_t frame = Engine::Time::frameCount();
    const std::shared_ptr<GameFrameModule> modules[3] = {GameFrameEntry::HaveModule<VersionMondule>(),
                                                          GameFrameEntry::HaveModule<AssetbundleModule>(),
                                                          GameFrameEntry::HaveModule<ResourcesModule>()};
    // A module counts as begun once its InitCallback is set. Only the first frame seen is stored,
    // and 0 means not seen yet, which Summary prints as "-".
    for (size_t i = 0; i < 3; ++i)
        if (!begunFrames_[i] && modules[i] && modules[i]->InitCallback) begunFrames_[i] = frame;
    if (!sceneFrame_ && ActiveSceneName() == GameFrameworkLoad::kGameSceneName) sceneFrame_ = frame;
}

bool RoadWatch::StartupDone() { return HomeScreenOpen(); }

// Call it before TakeSnapshot, which copies both values.
void RoadWatch::StartupFinished(int launch) {
    launch_ = launch;
    homeOpen_ = HomeScreenOpen();
}

// Tests the steps in start-up order and returns at the first one not complete, so each later test
// may rely on the earlier ones having passed.
std::string RoadWatch::WhereItStopped() const {
    if (!GameFrameEntry::HaveModule<VersionMondule>() && ActiveSceneName() == GameFrameworkLoad::kSceneName)
        return "the start-game callback \"showVantorGame\" (no game named yet)";
    auto firstUnfinished = []() -> std::string {
        // Pops from a local copy of the queue; null entries are skipped.
        for (auto all = GameFrameEntry::GetAllModule(); !all.empty(); all.pop())
            if (all.front() && !all.front()->IsInitialized) return ModuleName(*all.front());
        return {};
    };
    if (ActiveSceneName() != GameFrameworkLoad::kGameSceneName) {
        if (const std::string module = firstUnfinished(); !module.empty())
            return "module " + module + " (its initialisation has not completed)";
        return std::string("scene load \"") + GameFrameworkLoad::kGameSceneName + "\" (bundle " +
               BundleNames::OfScene(GameFrameworkLoad::kGameSceneName) + ")";
    }
    const MineGame::MineGameMain* entry = Engine::GameObject::FindObjectOfType<MineGame::MineGameMain>();
    if (!entry) return std::string("entry step: no MineGameMain in \"") + GameFrameworkLoad::kGameSceneName + "\"";
    // When every listed module is initialised but the entry still flags its module start as
    // running, the text says "module start" instead of a module's name.
    if (const std::string module = firstUnfinished(); !module.empty() || entry->isModuleInitRunning)
        return "entry step: module " + (module.empty() ? std::string("start") : module) +
               " (its initialisation has not completed)";
    if (!MineGame::ConfigMgr::Instance().IsInitialize)
        return std::string("entry step: config bundle \"") + MineGame::MineGameMain::kConfigBundle + "\" not loaded";
    if (!entry->isLogicStarted) return "entry step: tables read, the game logic not started";
    // This is what remains when all tests pass; the window itself is not checked here, so ask
    // StartupDone first.
    return std::string("the home screen (") + kHomeScreen + " not open)";
}

void RoadWatch::TakeSnapshot() {
    Snapshot& s = snapshot_;
    s.platform = Engine::PlatformName(Engine::Application::platform());
    s.releaseBundles = AppSetting::IsReleaseAB();
    s.sdk = ZelSDKManager::Instance() != nullptr;
    s.lifecycle = GameFrameWorkQorv::Instance()->IsInit;
    s.game = AppSetting::MineGameName();
    s.scene = ActiveSceneName();
    s.configBundle = MineGame::MineGameMain::kConfigBundle;
    // Counts the asset names in the configuration bundle, or 0 when there is no handle or no
    // bundle behind it.
    s.tables = ConfigRead::configRes && ConfigRead::configRes->assetBundle
                   ? ConfigRead::configRes->assetBundle->GetAllAssetNames().size()
                   : 0;
    // Counted afresh, so a second snapshot does not add to the first.
    s.modulesStarted = 0;
    for (auto all = GameFrameEntry::GetAllModule(); !all.empty(); all.pop())
        if (all.front() && all.front()->IsInitialized) ++s.modulesStarted;
    s.launch = launch_;
    const auto& row = MineGame::ProcessControl::I()->procedureConfig;
    s.procedureRow = row ? std::to_string(row->id) : std::string("none");
    s.homeOpen = homeOpen_;
}

std::vector<std::string> RoadWatch::Summary() const {
    std::lock_guard lock(mutex_);
    const Snapshot& s = snapshot_;
    // A step that was never logged has an empty stamp; its line then shows "[-]" and the fallback
    // text.
    auto own = [](const Step& step, const char* fallback) { return step.stamp.empty() ? std::string(fallback) : step.text; };
    std::vector<std::string> lines;
    std::string layers;
    if (s.sdk && s.lifecycle) {
        layers = "SDK layer and lifecycle object up";
    } else {
        layers = std::string(s.sdk ? "SDK layer up" : "no SDK layer") + ", " +
                 (s.lifecycle ? "lifecycle object up" : "lifecycle object not initialised");
    }
    lines.push_back(StampOr(initApp_.stamp) + " " + own(initApp_, "InitAppInfo") + ": " + s.platform + ", " +
                    (s.releaseBundles ? "release bundles" : "plain bundles") + ", " + layers);
    auto frame = [](int64_t f) { return f ? std::to_string(f) : std::string("-"); };
    lines.push_back(StampOr(startGame_.stamp) + " showVantorGame \"" + s.game + "\"; the three resource modules begun at frames " +
                    frame(begunFrames_[0]) + ", " + frame(begunFrames_[1]) + ", " + frame(begunFrames_[2]));
    lines.push_back(StampOr(modulesDone_.stamp) + " " + own(modulesDone_, "模块Initialize完成") + ": \"" +
                    GameFrameworkLoad::kGameSceneName + "\" requested from its scene bundle " +
                    BundleNames::OfScene(GameFrameworkLoad::kGameSceneName) + ", loaded at frame " + frame(sceneFrame_));
    lines.push_back(StampOr(gameStarted_.stamp) + " " + own(gameStarted_, "开始游戏") + ": " + std::to_string(s.tables) +
                    " tables, procedure row " + s.procedureRow + "; config bundle " + s.configBundle + ", " +
                    std::to_string(s.modulesStarted) + " modules started");
    // The stamp comes from the log and the open state from the snapshot, so a line can carry a
    // frame number and still say "not open".
    lines.push_back(StampOr(homeShown_.stamp) + " 显示主UI: " + kHomeScreen +
                    (s.homeOpen ? " open" : " not open"));
    lines.push_back("done: game \"" + s.game + "\", scene \"" + s.scene + "\", " + std::to_string(errors_) +
                    (errors_ == 1 ? " error" : " errors") + ", launch " + std::to_string(s.launch));
    return lines;
}

int RoadWatch::Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

std::string RoadWatch::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

}  // namespace VantorApp
