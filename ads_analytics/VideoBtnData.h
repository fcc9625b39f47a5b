#pragma once
// One row of the rewarded-video button table, keyed by id.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "ads_analytics/ReportManager.h"
#include "data/config/BaseConfig.h"

namespace GameFramework {

struct VideoBtnData : BaseConfig {
    int32_t id = 0;
    // The purpose of the video, handed to the ads facade when it is shown.
    GameFramework::VideFlag VideFlag = GameFramework::VideFlag::Flag1;
    // When the button shows (a number of the buttons' show rule).
    int32_t showType = 0;
    // Sound played on a click (-1: none).
    int32_t AudioId = 0;
    // Parameters and label of the funnel reports.
    std::string Video_param1;
    std::string Video_param2;
    std::string ReportLable;

    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(VideoBtnData, (BaseConfig),
                      (id, VideFlag, showType, AudioId, Video_param1, Video_param2, ReportLable))

}  // namespace GameFramework
