#pragma once
// Platform identity, folders and the engine's settings sinks.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace Engine {

enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
    WeixinMiniGamePlayer = 50,
};

// The platform's member name, e.g. "Android", "WeixinMiniGamePlayer".
const char* PlatformName(RuntimePlatform p);

struct Resolution {
    int width = 1080, height = 1920;
    float dpi = 440;
};

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isPlaying = true;
    std::string persistentDataPath, dataPath, temporaryCachePath;
    std::string version = "1.0.0";
    std::string identifier = "com.vantor.puzzle";
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool quitRequested = false;
};

class Application {
public:
    static RuntimePlatform platform() { return s_.platform; }
    static void setPlatform(RuntimePlatform p) { s_.platform = p; }
    static bool isEditor() { return s_.platform == RuntimePlatform::OSXEditor || s_.platform == RuntimePlatform::WindowsEditor || s_.platform == RuntimePlatform::LinuxEditor; }
    static bool isPlaying() { return s_.isPlaying; }
    static void setIsPlaying(bool v) { s_.isPlaying = v; }

    // Folders, without a trailing "/". The data folder is the packaged app; on
    // Android the streaming-assets folder is "jar:file://<data>!/assets".
    static const std::string& persistentDataPath() { return s_.persistentDataPath; }
    static const std::string& dataPath() { return s_.dataPath; }
    static std::string streamingAssetsPath();
    static void setPersistentDataPath(std::string p) { s_.persistentDataPath = std::move(p); }
    static void setDataPath(std::string p) { s_.dataPath = std::move(p); }
    // The app's temporary cache folder; empty unless set.
    static const std::string& temporaryCachePath() { return s_.temporaryCachePath; }
    static void setTemporaryCachePath(std::string p) { s_.temporaryCachePath = std::move(p); }

    static const std::string& version() { return s_.version; }
    static const std::string& identifier() { return s_.identifier; }
    static void setVersion(std::string v) { s_.version = std::move(v); }
    static void setIdentifier(std::string v) { s_.identifier = std::move(v); }

    static int targetFrameRate() { return s_.targetFrameRate; }
    static void setTargetFrameRate(int v) { s_.targetFrameRate = v; }
    static bool runInBackground() { return s_.runInBackground; }
    static void setRunInBackground(bool v) { s_.runInBackground = v; }

    // Quit requested by code (the frame loop stops after the current frame).
    static void Quit() { s_.quitRequested = true; }
    static bool quitRequested() { return s_.quitRequested; }

    // Back to the start values, the quality and physics settings with them (tests).
    static void ResetForTests();

private:
    friend class EngineLoop;
    static inline ApplicationState s_{};
};

// Render and quality settings that the framework sets; the stand-in keeps them.
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowmaskMode { Shadowmask = 0, DistanceShadowmask = 1 };

struct QualityState {
    int qualityLevel = 0;
    // Whether the last level switch asked for the expensive changes (anti-aliasing
    // and the like) to be applied at once.
    bool lastSwitchAppliedExpensiveChanges = false;
    int levelSwitches = 0;
    int vSyncCount = 1;
    int pixelLightCount = 4;
    ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 40;
    float shadowNearPlaneOffset = 2;
    int antiAliasing = 0;
};

class QualitySettings {
public:
    // The stand-in's quality levels, 0 to levelCount() - 1.
    static constexpr int levelCount() { return 6; }
    static int qualityLevel() { return s_.qualityLevel; }
    // Switches the level (clamped into the level range); with applyExpensiveChanges
    // false the expensive changes wait for a later moment.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool lastSwitchAppliedExpensiveChanges() { return s_.lastSwitchAppliedExpensiveChanges; }
    static int levelSwitches() { return s_.levelSwitches; }

    static int vSyncCount() { return s_.vSyncCount; }
    static void setVSyncCount(int v) { s_.vSyncCount = v; }
    static int pixelLightCount() { return s_.pixelLightCount; }
    static void setPixelLightCount(int v) { s_.pixelLightCount = v; }
    static ShadowmaskMode shadowmaskMode() { return s_.shadowmaskMode; }
    static void setShadowmaskMode(ShadowmaskMode v) { s_.shadowmaskMode = v; }
    static ShadowQuality shadows() { return s_.shadows; }
    static void setShadows(ShadowQuality v) { s_.shadows = v; }
    static ShadowResolution shadowResolution() { return s_.shadowResolution; }
    static void setShadowResolution(ShadowResolution v) { s_.shadowResolution = v; }
    static float shadowDistance() { return s_.shadowDistance; }
    static void setShadowDistance(float v) { s_.shadowDistance = v; }
    static float shadowNearPlaneOffset() { return s_.shadowNearPlaneOffset; }
    static void setShadowNearPlaneOffset(float v) { s_.shadowNearPlaneOffset = v; }
    static int antiAliasing() { return s_.antiAliasing; }
    static void setAntiAliasing(int v) { s_.antiAliasing = v; }

    static void ResetForTests() { s_ = QualityState{}; }

private:
    static inline QualityState s_{};
};

// Physics settings that the framework sets; the stand-in keeps them.
struct PhysicsState {
    Vector3 gravity{0, -9.81f, 0};
    float sleepThreshold = 0.005f;
    int defaultSolverIterations = 6;
    bool autoSimulation = true;
    // Bit b of row a: layers a and b do not collide (kept symmetric).
    std::array<uint32_t, 32> ignoredLayers{};
};

class PhysicsSettings {
public:
    static Vector3 gravity() { return s_.gravity; }
    static void setGravity(Vector3 v) { s_.gravity = v; }
    static float sleepThreshold() { return s_.sleepThreshold; }
    static void setSleepThreshold(float v) { s_.sleepThreshold = v; }
    static int defaultSolverIterations() { return s_.defaultSolverIterations; }
    static void setDefaultSolverIterations(int v) { s_.defaultSolverIterations = v; }
    static bool autoSimulation() { return s_.autoSimulation; }
    static void setAutoSimulation(bool v) { s_.autoSimulation = v; }
    // The layer collision matrix of the 32 physics layers (every pair collides at
    // first). A layer outside 0..31 is an error line and changes nothing; asking
    // about one answers false.
    static constexpr int kLayerCount = 32;
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static void ResetForTests() { s_ = PhysicsState{}; }

private:
    static inline PhysicsState s_{};
};

struct Screen {
    static inline Resolution resolution{};
    static int width() { return resolution.width; }
    static int height() { return resolution.height; }
    static float dpi() { return resolution.dpi; }
    static inline int sleepTimeout = -2;  // -2: system setting, -1: never sleep
};

}  // namespace Engine
