#pragma once
// The debugger's information pages: what the engine, the device and the app report
// (system, environment, screen, graphics, input and sensors, scenes, paths, time,
// quality, web player, profiler), each a page over an information window. The
// location, gyroscope and compass pages add "Enable" and "Disable" at every entry;
// the quality page has a window of its own whose level buttons it makes once.
#include <memory>
#include <string>
#include <vector>

#include "debugger/info/BaseInformationWindowKalm.h"

namespace GameFramework {

class ToggleBtn;

#define GF_INFORMATION_PAGE(Name)                                                      \
    class Name : public BaseInformationWindowKalm {                                    \
    public:                                                                            \
        explicit Name(IInformationWindow* window) : BaseInformationWindowKalm(window) {} \
        void OnEnter() override;                                                       \
                                                                                       \
    protected:                                                                         \
        void DrawInformation() override;                                               \
    };

GF_INFORMATION_PAGE(SystemInfomationWindowKalm)
GF_INFORMATION_PAGE(EnvironmentInformationWindowKalm)
GF_INFORMATION_PAGE(ScreenInformationWindowKalm)
GF_INFORMATION_PAGE(GraphicsInformationWindowKalm)
GF_INFORMATION_PAGE(InputSummaryInformationWindowKalm)
GF_INFORMATION_PAGE(InputTouchInformationWindowKalm)
GF_INFORMATION_PAGE(InputLocationInformationWindowKalm)
GF_INFORMATION_PAGE(InputAccelerationInformationWindowKalm)
GF_INFORMATION_PAGE(InputGyroscopeInformationWindowKalm)
GF_INFORMATION_PAGE(InputCompassInformationWindowKalm)
GF_INFORMATION_PAGE(SceneInformationWindowKalm)
GF_INFORMATION_PAGE(PathInformationWindowKalm)
GF_INFORMATION_PAGE(TimeInformationWindowKalm)
GF_INFORMATION_PAGE(WebPlayerInformationWindowKalm)
GF_INFORMATION_PAGE(ProfilerInformationWindowKalm)

#undef GF_INFORMATION_PAGE

// The quality page: on its own window, "ApplyExpensiveChanges" and one button per
// quality level, made once; entering the page leaves them (and sets no title).
class QualityInformationWindowKalm : public BaseInformationWindowKalm {
public:
    explicit QualityInformationWindowKalm(IInformationWindow* window);
    ~QualityInformationWindowKalm() override;

    // Marks the level's toggle (its button not clickable), the others clickable, and
    // switches the engine to the level when it is another one.
    void SelectQualityLevel(int level);
    bool applyExpensive() const { return applyExpensiveChanges; }
    ToggleBtn* applyToggle() const { return applyExpensiveChangesToggle.get(); }
    const std::vector<std::unique_ptr<ToggleBtn>>& levelToggles() const { return qualityLevelToggles; }

protected:
    void DrawInformation() override;

private:
    void SetApplyExpensiveChanges(bool on) { applyExpensiveChanges = on; }

    bool applyExpensiveChanges = false;
    std::unique_ptr<ToggleBtn> applyExpensiveChangesToggle;
    std::vector<std::unique_ptr<ToggleBtn>> qualityLevelToggles;
};

// The "Time Scale" row's word: "Pause" at 0 or less, "Slower" below 1, "Faster"
// above 1, else "Normal".
const char* TimeScaleName(float scale);

}  // namespace GameFramework
