#pragma once
// The rewarded-video button table (rows by id, in the order they were added) and
// whether it is loaded, so that the next lookup reloads it from the configuration
// table. A game may hand it a finished table.
#include <cstdint>
#include <utility>

#include "ads_analytics/VideoBtnData.h"
#include "data/config/ConfigDictionary.h"

namespace GameFramework {

class VideoBtnManager {
public:
    using VideoBtnTable = ConfigDictionary<int32_t, VideoBtnData>;

    static bool IsLoaded() { return loaded_; }
    static void MarkLoaded() { loaded_ = true; }
    // Marks the table not loaded; its rows stay until the next load replaces them.
    static void InvalidateVideoBtnData() { loaded_ = false; }
    // The given table becomes the table, loaded.
    static void SetVideoBtnData(VideoBtnTable table) {
        table_ = std::move(table);
        loaded_ = true;
    }
    // The current rows.
    static const VideoBtnTable& Table() { return table_; }

    // Start values: empty, not loaded (tests).
    static void ResetForTests() {
        table_.clear();
        loaded_ = false;
    }

private:
    static inline VideoBtnTable table_;
    static inline bool loaded_ = false;
};

}  // namespace GameFramework
