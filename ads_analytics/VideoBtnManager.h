#pragma once
// The rewarded-video button table: rows by id, in the order they were added, and
// whether it is loaded. The first lookup loads it from the configuration table
// "VideoBtnConfig" of the loaded config bundle; a game may instead hand it a
// finished table, which it then shares with the game (the same map, not a copy:
// rows the game adds or changes later are what the lookups see). Marking it not
// loaded keeps the rows until the next lookup, which replaces them with a new table
// read from "VideoBtnConfig" (the game's map itself is left as it is).
//
// Rows are shared: a button keeps the row it looked up alive and unchanged in place
// when the table is replaced. Main thread only; nothing throws.
#include <cstdint>
#include <memory>

#include "ads_analytics/VideoBtnData.h"
#include "data/config/ConfigDictionary.h"

namespace GameFramework {

class VideoBtnManager {
public:
    using Row = std::shared_ptr<VideoBtnData>;
    using VideoBtnTable = ConfigDictionary<int32_t, Row>;

    // The row of the id (loading the table first when it is not loaded), or null
    // with the release-log line "未找到视频按钮数据===[id]".
    static Row GetVideoBtnData(int32_t id);
    // Makes the given map the table, loaded. Null gives an empty table (an error
    // line says so).
    static void SetVideoBtnData(std::shared_ptr<VideoBtnTable> table);
    // Marks the table not loaded; its rows stay until the next lookup replaces them.
    static void InvalidateVideoBtnData() { loaded_ = false; }
    // Loads the table unless it is loaded. Without a config bundle (and with package
    // loading off) only the error line "videoBtn:配置文件AB资源为null": the table
    // stays as it was and not loaded. Otherwise "videoBtn:读取视频按钮数据", a new
    // table of the rows of "VideoBtnConfig" in their order (a repeated id keeps its
    // first row, with the error line "表[视频表]中有相同键(id)"), loaded even when the
    // configuration has no such table.
    static void LoadVideoBtnData();

    static bool IsLoaded() { return loaded_; }
    static void MarkLoaded() { loaded_ = true; }
    // The current rows.
    static const VideoBtnTable& Table() { return *table_; }
    // The current map, as shared with whoever handed it over.
    static const std::shared_ptr<VideoBtnTable>& SharedTable() { return table_; }

    // Start values: a new empty table, not loaded (tests).
    static void ResetForTests();

private:
    static inline std::shared_ptr<VideoBtnTable> table_ = std::make_shared<VideoBtnTable>();
    static inline bool loaded_ = false;
};

}  // namespace GameFramework
