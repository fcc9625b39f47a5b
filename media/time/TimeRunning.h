#pragma once
// The app-focus flag the loop and frame timers read at every advance; the time
// module keeps it as TimeModule::IsTimeRunning ("GF_GameFocus").
namespace GameFramework {
namespace TimeRunning {

inline bool IsTimeRunning = true;

}  // namespace TimeRunning
}  // namespace GameFramework
