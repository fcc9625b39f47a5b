/*
 * Keeps the one shared set of figures and changes it in place, so callers holding a reference from
 * Profile() see later loads and resets.
 */
#include "platform/SystemProfile.h"

#include "platform/JsonUtility.h"

namespace Engine {

SystemProfile& SystemInfo::Profile() {
    static SystemProfile profile;
    return profile;
}

// Filling a fresh profile first drops whatever an earlier load or a test had set.
void SystemInfo::Load(const boost::json::object& section) {
    SystemProfile fresh;
    JsonUtility::FillFromObject(section, fresh);
    Profile() = std::move(fresh);
}

void SystemInfo::ResetForTests() { Profile() = SystemProfile{}; }

// The request is recorded even when the start fails.
void SystemInfo::StartLocation(float desiredAccuracyInMeters, float updateDistanceInMeters) {
    LocationFigures& l = Profile().location;
    l.desiredAccuracy = desiredAccuracyInMeters;
    l.updateDistance = updateDistanceInMeters;
    l.status = l.isEnabledByUser ? "Running" : "Failed";
}

void SystemInfo::StopLocation() { Profile().location.status = "Stopped"; }

std::string SystemInfo::QualityLevelName(int level) {
    const auto& names = Profile().quality.names;
    return level >= 0 && static_cast<size_t>(level) < names.size() ? names[static_cast<size_t>(level)] : std::string();
}

}  // namespace Engine
