#pragma once
// Platform identity, folders and the engine's settings sinks.
#include <string>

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
    std::string persistentDataPath, dataPath;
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

    // Back to the start values (tests).
    static void ResetForTests();

private:
    friend class EngineLoop;
    static inline ApplicationState s_{};
};

// Render, quality and physics settings that the framework sets; the stand-in keeps them.
struct QualitySettings {
    static inline int vSyncCount = 1;
    static inline int qualityLevel = 0;
    static inline int shadows = 2;  // 0 off, 1 hard only, 2 all
    static inline float shadowDistance = 40;
    static inline int antiAliasing = 0;
};

struct PhysicsSettings {
    static inline float gravityX = 0, gravityY = -9.81f, gravityZ = 0;
    static inline float sleepThreshold = 0.005f;
    static inline int defaultSolverIterations = 6;
    static inline bool autoSimulation = true;
};

struct Screen {
    static inline Resolution resolution{};
    static int width() { return resolution.width; }
    static int height() { return resolution.height; }
    static float dpi() { return resolution.dpi; }
    static inline int sleepTimeout = -2;  // -2: system setting, -1: never sleep
};

}  // namespace Engine
