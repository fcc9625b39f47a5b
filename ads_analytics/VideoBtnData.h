#pragma once
// One row of the rewarded-video button table, keyed by id. In the configuration
// table "VideoBtnConfig" the keys are the field names and the enumerations their
// numbers.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "ads_analytics/IZelVideoBtn.h"
#include "ads_analytics/ReportManager.h"
#include "data/config/BaseConfig.h"

namespace GameFramework {

struct VideoBtnData : BaseConfig {
    int32_t id = 0;
    // The purpose of the video, handed to the ads facade when it is shown.
    GameFramework::VideFlag VideFlag = GameFramework::VideFlag::Flag1;
    // When the button shows.
    BtnShowType showType = BtnShowType::Condition;
    // Sound played on a click (-1: none, for the UI button).
    int32_t AudioId = 0;
    // Parameters and label of the funnel reports; the label also names the
    // per-game success label event.
    std::string Video_param1;
    std::string Video_param2;
    std::string ReportLable;

    GameFramework::VideFlag videFlag() const { return VideFlag; }
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(VideoBtnData, (BaseConfig),
                      (id, VideFlag, showType, AudioId, Video_param1, Video_param2, ReportLable))

}  // namespace GameFramework
