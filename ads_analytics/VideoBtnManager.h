#pragma once
// The rewarded-video button table. For now: whether it is loaded, so that the next
// lookup reloads it from the configuration table.
namespace GameFramework {

class VideoBtnManager {
public:
    static bool IsLoaded() { return loaded_; }
    static void MarkLoaded() { loaded_ = true; }
    // Marks the table not loaded.
    static void InvalidateVideoBtnData() { loaded_ = false; }

private:
    static inline bool loaded_ = false;
};

}  // namespace GameFramework
