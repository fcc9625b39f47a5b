/*
 * Describes a whole machine as plain structs of default values, grouped by subject and gathered in
 * SystemProfile. SystemInfo hands out one shared instance, refills it from JSON and switches the
 * few states that can change. The describe lists at the end give reflection the member names,
 * which are the keys looked up in the section. A member therefore has to appear both in its struct
 * and in its list, and renaming it changes the key that a profile must use.
 */
#pragma once
// The device's and the engine's figures that the headless engine cannot measure:
// device, environment, screen, graphics, input and sensors, time, quality, web
// player and profiler. Fixed values, the same on every machine, read from the
// "system" section of the device profile (members by name; missing ones keep the
// defaults below) and settable by tests. Enumerations are kept as the engine's
// member names. The sensors and the location service switch here.
#include <boost/describe.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// The small value types carry only default member initialisers and no constructors, so they stay
// aggregates and the defaults below can be written as brace lists in member order.
struct ProfileVector2 {
    float x = 0, y = 0;
};
struct ProfileVector3 {
    float x = 0, y = 0, z = 0;
};
// The default is the identity rotation: x, y and z are 0 and w is 1. With w at 0 as well it would
// be no rotation at all.
struct ProfileQuaternion {
    float x = 0, y = 0, z = 0, w = 1;
};
// Brace lists follow the order x, y, width, height, so {0, 0, 1080, 2340} starts at the origin and
// is 1080 wide.
struct ProfileRect {
    float x = 0, y = 0, width = 0, height = 0;
};
// These defaults also serve as the current resolution and as the one listed resolution in
// ScreenFigures. Changing them here leaves safeArea behind, as that spells out its own size.
struct ProfileResolution {
    int width = 1080, height = 2340, refreshRate = 60;
};

// The switches in SystemInfo do not consult the supports flags: StartLocation goes by
// LocationFigures::isEnabledByUser, and the gyroscope switch sets its flag whatever
// supportsGyroscope says. A test for a device without a sensor sets the flag here itself.
struct DeviceFigures {
    std::string deviceName = "stand-in phone";
    std::string deviceType = "Handheld";
    std::string deviceModel = "Vantor StandIn";
    std::string processorType = "ARM64 FP ASIMD AES";
    int processorCount = 8;
    int processorFrequency = 2400;  // MHz
    int systemMemorySize = 7680;    // MB
    std::string operatingSystemFamily = "Other";
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string batteryStatus = "Discharging";
    float batteryLevel = 0.8f;  // 0 to 1; below 0 when unknown
    bool supportsAudio = true;
    bool supportsLocationService = true;
    bool supportsAccelerometer = true;
    bool supportsGyroscope = true;
    bool supportsVibration = true;
};

// Values such as systemLanguage and internetReachability are enumeration members kept as text, so
// spelling and case matter and the compiler does not check them.
struct EnvironmentFigures {
    std::string productName = "PuzzleGame";
    std::string companyName = "Vantor";
    std::string identifier = "com.vantor.puzzle";
    std::string version = "1.0.0";
    std::string engineVersion = "1.0.0";
    std::string systemLanguage = "ChineseSimplified";
    std::string cloudProjectId;
    std::string buildGUID = "00000000000000000000000000000000";
    std::string internetReachability = "ReachableViaLocalAreaNetwork";
    std::string backgroundLoadingPriority = "BelowNormal";
    bool splashScreenIsFinished = true;
    std::string installerName = "com.android.vending";
    std::string installMode = "Store";
    std::string sandboxType = "NotSandboxed";
    bool isConsolePlatform = false;
    bool isFocused = true;
    bool isBatchMode = false;
    std::string absoluteURL;
};

// The figures are independent of one another. A test that turns the screen has to change
// orientation, currentResolution and safeArea together to keep them consistent.
struct ScreenFigures {
    ProfileResolution currentResolution;
    std::string orientation = "Portrait";
    bool fullScreen = true;
    std::string fullScreenMode = "FullScreenWindow";
    int sleepTimeout = -2;  // -1 never sleep, -2 the system's setting
    float brightness = 1;
    bool cursorVisible = true;
    std::string cursorLockState = "None";
    bool autorotateToLandscapeLeft = false;
    bool autorotateToLandscapeRight = false;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = false;
    // Covers the whole default resolution, which agrees with the empty cutouts list below. A
    // profile that adds a cutout would normally shrink this too.
    ProfileRect safeArea{0, 0, 1080, 2340};
    std::vector<ProfileRect> cutouts;
    // Starts with exactly one entry, equal to the default currentResolution, so a search for the
    // current mode in the list succeeds.
    std::vector<ProfileResolution> resolutions{ProfileResolution{}};
};

struct GraphicsFigures {
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName = "Stand-in GPU";
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVendor = "Vantor";
    std::string graphicsDeviceType = "OpenGLES3";
    std::string graphicsDeviceVersion = "OpenGL ES 3.2";
    int graphicsMemorySize = 2048;  // MB
    bool graphicsMultiThreaded = true;
    int graphicsShaderLevel = 50;
    // The largest value a 32-bit signed int can hold; adding to it would overflow.
    int globalMaximumLOD = 2147483647;
    std::string renderPipeline;
    std::string activeTier = "Tier3";
    std::string activeColorGamut = "sRGB";
    bool preserveFramebufferAlpha = false;
    std::string npotSupport = "Full";
    int maxTextureSize = 8192;
    int supportedRenderTargetCount = 8;
    // Several flag names in one string, separated by a comma and a space, unlike the single-name
    // enumerations around it.
    std::string copyTextureSupport = "Basic, Copy3D, DifferentTypes, TextureToRT, RTToTexture";
    bool usesReversedZBuffer = true;
    int maxCubemapSize = 8192;
    bool graphicsUVStartsAtTop = false;
    bool minConstantBufferOffsetAlignment = false;
    bool hasHiddenSurfaceRemovalOnGPU = true;
    bool hasDynamicUniformArrayIndexingInFragmentShaders = true;
    bool hasMipMaxLevel = true;
    bool supportsSparseTextures = false;
    bool supports3DTextures = true;
    bool supportsShadows = true;
    bool supportsRawShadowDepthSampling = true;
    bool supportsComputeShaders = true;
    bool supportsInstancing = true;
    bool supports2DArrayTextures = true;
    bool supportsMotionVectors = true;
    bool supportsCubemapArrayTextures = true;
    bool supports3DRenderTextures = true;
    // An int among bools, as is supportsMultisampledTextures below, so a profile gives a number
    // here and not true or false.
    int supportsTextureWrapMirrorOnce = 1;
    bool supportsGraphicsFence = true;
    bool supportsAsyncCompute = false;
    int supportsMultisampledTextures = 1;
    bool supportsAsyncGPUReadback = true;
    bool supports32bitsIndexBuffer = true;
    bool supportsHardwareQuadTopology = false;
    bool supportsMipStreaming = true;
    bool supportsMultisampleAutoResolve = true;
    bool supportsSeparatedRenderTargetsBlend = true;
    bool supportsSetConstantBuffer = true;
};

// Fixed answers to input queries: nothing in SystemInfo updates them, so a key flag set by a test
// stays set until the test clears it or the profile is loaded or reset.
struct InputFigures {
    bool backButtonLeavesApp = false;
    // Separate from ScreenFigures::orientation, though both start as "Portrait"; changing one does
    // not change the other.
    std::string deviceOrientation = "Portrait";
    bool mousePresent = false;
    bool anyKey = false;
    bool anyKeyDown = false;
    bool imeIsSelected = false;
    std::string imeCompositionMode = "Auto";
    bool compensateSensors = true;
    ProfileVector2 compositionCursorPos;
    std::string compositionString;
    bool touchPressureSupported = true;
    bool stylusTouchSupported = false;
    bool simulateMouseWithTouches = true;
};

// The position and accuracies are constants. Starting or stopping the service changes the status
// and the request figures but never moves the position or the timestamp.
struct LocationFigures {
    // Read by StartLocation at the moment of the call. Clearing it afterwards does not change a
    // status that is already "Running".
    bool isEnabledByUser = true;
    // StartLocation goes straight to "Running" or "Failed" and StopLocation to "Stopped".
    // SystemInfo does not set "Initializing" itself, so that state has to come from the profile or
    // a test.
    std::string status = "Stopped";  // Stopped, Initializing, Running, Failed
    float horizontalAccuracy = 10, verticalAccuracy = 10;
    // Floats near 121 are about 0.000008 apart, so longitudes that differ by less than that can
    // compare equal.
    float longitude = 121.47f, latitude = 31.23f, altitude = 4;
    // A double, since a float holds whole numbers exactly only up to 16777216 and would lose
    // seconds in a large time stamp.
    double timestamp = 0;
    // What the last start asked for.
    float desiredAccuracy = 0, updateDistance = 0;
};

// One sample of the accelerometer with the time it covers. The default vector is the same as the
// steady reading in AccelerationFigures.
struct AccelerationEvent {
    ProfileVector3 acceleration{0, -1, 0};
    float deltaTime = 0.016f;
};

// The steady reading and the list of samples are not linked. The list starts empty while
// acceleration already has a value, so code that averages the samples must handle a count of zero.
struct AccelerationFigures {
    ProfileVector3 acceleration{0, -1, 0};
    std::vector<AccelerationEvent> events;
};

// At rest the defaults agree with the accelerometer: gravity (0, -1, 0) plus userAcceleration (0,
// 0, 0) gives its acceleration (0, -1, 0). A test that simulates movement should keep that sum in
// step.
struct GyroscopeFigures {
    // Changed by SystemInfo::SetGyroscopeEnabled, which leaves the other figures as they are, so
    // the readings hold their values while the sensor is off.
    bool enabled = false;
    float updateInterval = 0.0167f;
    ProfileQuaternion attitude;
    ProfileVector3 gravity{0, -1, 0};
    ProfileVector3 rotationRate;
    ProfileVector3 rotationRateUnbiased;
    ProfileVector3 userAcceleration;
};

// The headings and the raw vector are stored separately and none is computed from another. The
// defaults differ by 90 - 85 = 5 between magnetic and true heading, so a test can tell which of
// the two was used.
struct CompassFigures {
    bool enabled = false;
    float headingAccuracy = 5;
    float magneticHeading = 90;
    ProfileVector3 rawVector{20, -10, 40};
    double timestamp = 0;
    float trueHeading = 85;
};

// The capture rate and the capture step are two separate figures here; setting one does not derive
// the other.
struct TimeFigures {
    float maximumParticleDeltaTime = 0.03f;
    int captureFramerate = 0;
    float captureDeltaTime = 0;
};

// The size of names decides which levels exist: with the six defaults,
// SystemInfo::QualityLevelName accepts 0 ("Very Low") to 5 ("Ultra").
struct QualityFigures {
    // One name per quality level, in level order.
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    std::string activeColorSpace = "Linear";
    std::string desiredColorSpace = "Linear";
    int maxQueuedFrames = 2;
    int masterTextureLimit = 0;
    std::string anisotropicFiltering = "Enable";
    bool softParticles = false;
    bool softVegetation = true;
    bool realtimeReflectionProbes = true;
    bool billboardsFaceCameraPosition = true;
    float resolutionScalingFixedDPIFactor = 1;
    bool streamingMipmapsActive = false;
    bool streamingMipmapsAddAllCameras = true;
    float streamingMipmapsMemoryBudget = 512;
    int streamingMipmapsRenderersPerFrame = 512;
    int streamingMipmapsMaxLevelReduction = 2;
    int streamingMipmapsMaxFileIORequests = 1024;
    std::string shadowProjection = "StableFit";
    int shadowCascades = 2;
    float shadowCascade2Split = 0.333f;
    // The three split points rise from x to z; a replacement should keep that order, since each
    // cascade begins where the one before it ends.
    ProfileVector3 shadowCascade4Split{0.067f, 0.2f, 0.467f};
    std::string skinWeights = "FourBones";
    float lodBias = 1;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 256;
    int asyncUploadTimeSlice = 2;   // ms
    int asyncUploadBufferSize = 16;  // MB
    bool asyncUploadPersistentBuffer = true;
};

// Sizes are in bytes, written as a count of MiB shifted left by 20: 24ll << 20 is 24 * 1048576 =
// 25165824. The ll suffix makes the shift 64-bit, so a value of 2048 or more would not overflow an
// int.
struct ProfilerFigures {
    bool supported = true;
    bool enabled = false;
    bool enableBinaryLog = false;
    std::string logFile;
    int areaCount = 14;
    int64_t maxUsedMemory = 0;
    int64_t monoUsedSize = 24ll << 20;
    // Kept above monoUsedSize, because the used part cannot exceed the heap that holds it.
    int64_t monoHeapSize = 32ll << 20;
    int64_t usedHeapSize = 96ll << 20;
    int64_t totalUnusedReservedMemory = 64ll << 20;
    int64_t allocatedMemoryForGraphicsDriver = 48ll << 20;
    int64_t tempAllocatorSize = 4ll << 20;
};

// The member names are the group keys of the "system" section. Load and ResetForTests assign the
// whole struct at once, so each group has to stay default-constructible and assignable.
struct SystemProfile {
    DeviceFigures device;
    EnvironmentFigures environment;
    ScreenFigures screen;
    GraphicsFigures graphics;
    InputFigures input;
    LocationFigures location;
    AccelerationFigures acceleration;
    GyroscopeFigures gyroscope;
    CompassFigures compass;
    TimeFigures time;
    QualityFigures quality;
    ProfilerFigures profiler;
};

// Holds no state of its own; each member works on the instance behind Profile(). A reference to
// the profile or one of its groups survives Load and ResetForTests, as they assign in place, but
// references to elements of its vectors may not.
class SystemInfo {
public:
    // The figures in force (main thread); tests change them in place.
    static SystemProfile& Profile();
    // The defaults, then the members of the device profile's "system" section.
    static void Load(const boost::json::object& section);
    // Goes back to the defaults in this header, not to the section loaded earlier; a test that
    // needs those values has to call Load again.
    static void ResetForTests();

    // The location service: a start runs it (or fails it while the user has it
    // off), a stop stops it.
    static void StartLocation(float desiredAccuracyInMeters, float updateDistanceInMeters);
    // Sets "Stopped" whatever the status was, "Failed" included, and keeps the accuracy and
    // distance of the last start.
    static void StopLocation();
    // Flips the flag and nothing else, without checking that the device supports the sensor.
    static void SetGyroscopeEnabled(bool on) { Profile().gyroscope.enabled = on; }
    static void SetCompassEnabled(bool on) { Profile().compass.enabled = on; }
    // The name of a quality level ("" outside the levels).
    static std::string QualityLevelName(int level);
};

// Each list must name the members of its struct exactly. A misspelt name fails to compile, but a
// member left out compiles and is simply not seen by reflection. The empty parentheses state that
// the struct has no bases.
BOOST_DESCRIBE_STRUCT(ProfileVector2, (), (x, y))
BOOST_DESCRIBE_STRUCT(ProfileVector3, (), (x, y, z))
BOOST_DESCRIBE_STRUCT(ProfileQuaternion, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(ProfileRect, (), (x, y, width, height))
BOOST_DESCRIBE_STRUCT(ProfileResolution, (), (width, height, refreshRate))
BOOST_DESCRIBE_STRUCT(DeviceFigures, (),
                      (deviceName, deviceType, deviceModel, processorType, processorCount, processorFrequency,
                       systemMemorySize, operatingSystemFamily, operatingSystem, batteryStatus, batteryLevel,
                       supportsAudio, supportsLocationService, supportsAccelerometer, supportsGyroscope,
                       supportsVibration))
BOOST_DESCRIBE_STRUCT(EnvironmentFigures, (),
                      (productName, companyName, identifier, version, engineVersion, systemLanguage, cloudProjectId,
                       buildGUID, internetReachability, backgroundLoadingPriority, splashScreenIsFinished,
                       installerName, installMode, sandboxType, isConsolePlatform, isFocused, isBatchMode,
                       absoluteURL))
BOOST_DESCRIBE_STRUCT(ScreenFigures, (),
                      (currentResolution, orientation, fullScreen, fullScreenMode, sleepTimeout, brightness,
                       cursorVisible, cursorLockState, autorotateToLandscapeLeft, autorotateToLandscapeRight,
                       autorotateToPortrait, autorotateToPortraitUpsideDown, safeArea, cutouts, resolutions))
BOOST_DESCRIBE_STRUCT(GraphicsFigures, (),
                      (graphicsDeviceID, graphicsDeviceName, graphicsDeviceVendorID, graphicsDeviceVendor,
                       graphicsDeviceType, graphicsDeviceVersion, graphicsMemorySize, graphicsMultiThreaded,
                       graphicsShaderLevel, globalMaximumLOD, renderPipeline, activeTier, activeColorGamut,
                       preserveFramebufferAlpha, npotSupport, maxTextureSize, supportedRenderTargetCount,
                       copyTextureSupport, usesReversedZBuffer, maxCubemapSize, graphicsUVStartsAtTop,
                       minConstantBufferOffsetAlignment, hasHiddenSurfaceRemovalOnGPU,
                       hasDynamicUniformArrayIndexingInFragmentShaders, hasMipMaxLevel, supportsSparseTextures,
                       supports3DTextures, supportsShadows, supportsRawShadowDepthSampling, supportsComputeShaders,
                       supportsInstancing, supports2DArrayTextures, supportsMotionVectors,
                       supportsCubemapArrayTextures, supports3DRenderTextures, supportsTextureWrapMirrorOnce,
                       supportsGraphicsFence, supportsAsyncCompute, supportsMultisampledTextures,
                       supportsAsyncGPUReadback, supports32bitsIndexBuffer, supportsHardwareQuadTopology,
                       supportsMipStreaming, supportsMultisampleAutoResolve, supportsSeparatedRenderTargetsBlend,
                       supportsSetConstantBuffer))
BOOST_DESCRIBE_STRUCT(InputFigures, (),
                      (backButtonLeavesApp, deviceOrientation, mousePresent, anyKey, anyKeyDown, imeIsSelected,
                       imeCompositionMode, compensateSensors, compositionCursorPos, compositionString,
                       touchPressureSupported, stylusTouchSupported, simulateMouseWithTouches))
BOOST_DESCRIBE_STRUCT(LocationFigures, (),
                      (isEnabledByUser, status, horizontalAccuracy, verticalAccuracy, longitude, latitude, altitude,
                       timestamp, desiredAccuracy, updateDistance))
BOOST_DESCRIBE_STRUCT(AccelerationEvent, (), (acceleration, deltaTime))
BOOST_DESCRIBE_STRUCT(AccelerationFigures, (), (acceleration, events))
BOOST_DESCRIBE_STRUCT(GyroscopeFigures, (),
                      (enabled, updateInterval, attitude, gravity, rotationRate, rotationRateUnbiased,
                       userAcceleration))
BOOST_DESCRIBE_STRUCT(CompassFigures, (), (enabled, headingAccuracy, magneticHeading, rawVector, timestamp, trueHeading))
BOOST_DESCRIBE_STRUCT(TimeFigures, (), (maximumParticleDeltaTime, captureFramerate, captureDeltaTime))
BOOST_DESCRIBE_STRUCT(QualityFigures, (),
                      (names, activeColorSpace, desiredColorSpace, maxQueuedFrames, masterTextureLimit,
                       anisotropicFiltering, softParticles, softVegetation, realtimeReflectionProbes,
                       billboardsFaceCameraPosition, resolutionScalingFixedDPIFactor, streamingMipmapsActive,
                       streamingMipmapsAddAllCameras, streamingMipmapsMemoryBudget,
                       streamingMipmapsRenderersPerFrame, streamingMipmapsMaxLevelReduction,
                       streamingMipmapsMaxFileIORequests, shadowProjection, shadowCascades, shadowCascade2Split,
                       shadowCascade4Split, skinWeights, lodBias, maximumLODLevel, particleRaycastBudget,
                       asyncUploadTimeSlice, asyncUploadBufferSize, asyncUploadPersistentBuffer))
BOOST_DESCRIBE_STRUCT(ProfilerFigures, (),
                      (supported, enabled, enableBinaryLog, logFile, areaCount, maxUsedMemory, monoUsedSize,
                       monoHeapSize, usedHeapSize, totalUnusedReservedMemory, allocatedMemoryForGraphicsDriver,
                       tempAllocatorSize))
BOOST_DESCRIBE_STRUCT(SystemProfile, (),
                      (device, environment, screen, graphics, input, location, acceleration, gyroscope, compass, time,
                       quality, profiler))

}  // namespace Engine
