/*
 * Fills the debugger's information pages with figures of the device, the engine and the running
 * game. On entry a page lets the base class reset the window and then adds its title or buttons;
 * after that the base's timed update calls DrawInformation, which appends the rows anew. Values
 * come partly from the SystemInfo profile and partly from live engine calls, and are turned into
 * text by small helpers before AddRow copies them. The quality page differs: it builds its buttons
 * in the constructor, keeps them through each entry and can change the engine's quality level.
 */
#include "debugger/info/InformationPages.h"

#include "core/settings/AppSetting.h"
#include "core/util/Utility.h"
#include "core/util/UtilityText.h"
#include "data/userdata/GlobalData.h"
#include "debugger/info/InformationWindowKalm.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Profiler.h"
#include "platform/Scene.h"
#include "platform/SystemProfile.h"
#include "platform/Time.h"
#include "sdk/AppInfoManager.h"

namespace GameFramework {

namespace InformationPagesDetail {

using Utility::Text;
using namespace InfoText;

// Takes 64 bits so that plain int figures and larger counts can share it; an int widens without
// loss.
std::string Int(int64_t v) { return std::to_string(v); }
std::string V2(const Engine::ProfileVector2& v) { return Vector2(v.x, v.y); }
std::string V3(const Engine::ProfileVector3& v) { return Vector3(v.x, v.y, v.z); }
// The overload for the engine's own vector type, as live input calls and Euler angles return it;
// the one above takes the profile's type.
std::string V3(const Engine::Vector3& v) { return Vector3(v.x, v.y, v.z); }
std::string Res(const Engine::ProfileResolution& r) {
    // For 1920, 1080 and 60 this reads "1920 x 1080 @ 60Hz".
    return Text::Format("{0} x {1} @ {2}Hz", r.width, r.height, r.refreshRate);
}
// "{0} px / {1} in / {2} cm" of a screen length; the converter refuses while no DPI is set.
std::string Length(int pixels) {
    // The whole pixel count is printed and only the converters get the float. At 96 DPI, 960
    // pixels read "960 px / 10.00 in / 25.40 cm".
    const float px = static_cast<float>(pixels);
    return Text::Format("{0} px / {1:F2} in / {2:F2} cm", pixels, Utility::Converter::GetInchesFromPixels(px),
                        Utility::Converter::GetCentimetersFromPixels(px));
}
const char* PhaseName(Engine::TouchPhase p) {
    // No default label, so a compiler that checks enum switches can point out a phase that was
    // added but not named here.
    switch (p) {
        case Engine::TouchPhase::Began: return "Began";
        case Engine::TouchPhase::Moved: return "Moved";
        case Engine::TouchPhase::Stationary: return "Stationary";
        case Engine::TouchPhase::Ended: return "Ended";
        case Engine::TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a number outside the named phases, since each case returns.
    return "Began";
}
const char* ShadowmaskName(Engine::ShadowmaskMode m) {
    // A two-way choice: any mode other than Shadowmask is shown as DistanceShadowmask.
    return m == Engine::ShadowmaskMode::Shadowmask ? "Shadowmask" : "DistanceShadowmask";
}
const char* ShadowQualityName(Engine::ShadowQuality q) {
    switch (q) {
        case Engine::ShadowQuality::Disable: return "Disable";
        case Engine::ShadowQuality::HardOnly: return "HardOnly";
        case Engine::ShadowQuality::All: return "All";
    }
    // The fallback for a value outside the three cases.
    return "All";
}
const char* ShadowResolutionName(Engine::ShadowResolution r) {
    switch (r) {
        case Engine::ShadowResolution::Low: return "Low";
        case Engine::ShadowResolution::Medium: return "Medium";
        case Engine::ShadowResolution::High: return "High";
        case Engine::ShadowResolution::VeryHigh: return "VeryHigh";
    }
    // Out-of-range values read as Medium here, while the shadow quality above falls back to its
    // highest name.
    return "Medium";
}
bool IsMobile(Engine::RuntimePlatform p) {
    // Android and iPhone alone count as mobile; an editor or desktop platform gives false.
    return p == Engine::RuntimePlatform::Android || p == Engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace InformationPagesDetail

using namespace InformationPagesDetail;

const char* TimeScaleName(float scale) {
    // Zero and negative scales both count as a pause, and this test must come first, as the next
    // one would call them "Slower". So 0 gives "Pause", 0.5 "Slower", 2 "Faster" and exactly 1
    // "Normal".
    if (scale <= 0) return "Pause";
    if (scale < 1) return "Slower";
    if (scale > 1) return "Faster";
    return "Normal";
}

// ---- system

void SystemInfomationWindowKalm::OnEnter() {
    // The base goes first because its reset hides title and buttons; a title set before it would
    // disappear again. The other pages that override OnEnter keep this order.
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>System Information</b>");
}

void SystemInfomationWindowKalm::DrawInformation() {
    // Bound at each refresh, so the rows follow the profile as it stands at that moment.
    const Engine::DeviceFigures& d = Engine::SystemInfo::Profile().device;
    const AppInfoManager* app = AppInfoManager::Instance();
    // Without the SDK facade the row stays, with an empty value. The temporary string lives until
    // AddRow returns, and AddRow has copied it by then, so passing it as a view is fine.
    AddRow("Device Unique ID", app ? app->Dev_ID().value_or("") : std::string());
    AddRow("Device Name", d.deviceName);
    AddRow("Device Type", d.deviceType);
    AddRow("Device Model", d.deviceModel);
    AddRow("Processor Type", d.processorType);
    AddRow("Processor Count", Int(d.processorCount));
    AddRow("Processor Frequency", Int(d.processorFrequency) + " MHz");
    AddRow("System Memory Size", Int(d.systemMemorySize) + " MB");
    AddRow("Operating System Family", d.operatingSystemFamily);
    AddRow("Operating System", d.operatingSystem);
    AddRow("Battery Status", d.batteryStatus);
    // A negative level means that there is no reading. Otherwise the level is a fraction shown as
    // a whole percentage, so 0.85 reads as 85 percent.
    AddRow("Battery Level", d.batteryLevel < 0 ? std::string("Unavailable") : Text::Format("{0:P0}", d.batteryLevel));
    AddRow("Supports Audio", Bool(d.supportsAudio));
    AddRow("Supports Location Service", Bool(d.supportsLocationService));
    AddRow("Supports Accelerometer", Bool(d.supportsAccelerometer));
    AddRow("Supports Gyroscope", Bool(d.supportsGyroscope));
    AddRow("Supports Vibration", Bool(d.supportsVibration));
}

// ---- environment

void EnvironmentInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Environment Information</b>");
}

void EnvironmentInformationWindowKalm::DrawInformation() {
    const Engine::EnvironmentFigures& e = Engine::SystemInfo::Profile().environment;
    // Read once and used for two rows, the platform's name and the mobile flag, so the two agree.
    const Engine::RuntimePlatform platform = Engine::Application::platform();
    AddRow("Product Name", e.productName);
    AddRow("Company Name", e.companyName);
    AddRow("Game Identifier", Engine::Application::identifier());
    AddRow("正式包：", Bool(GlobalData::IsReleaseVersion()));
    AddRow("资源是否加密：", "是");
    AddRow("发布渠道：", ToString(AppSetting::ReleasePlatform()));
    AddRow("Application Version", Engine::Application::version());
    AddRow("Vantor Version", e.engineVersion);
    AddRow("Platform", Engine::PlatformName(platform));
    AddRow("System Language", e.systemLanguage);
    AddRow("Cloud Project Id", e.cloudProjectId);
    AddRow("Build Guid", e.buildGUID);
    AddRow("Target Frame Rate", Int(Engine::Application::targetFrameRate()));
    AddRow("Internet Reachability", e.internetReachability);
    AddRow("Background Loading Priority", e.backgroundLoadingPriority);
    AddRow("Is Playing", Bool(Engine::Application::isPlaying()));
    AddRow("Splash Screen Is Finished", Bool(e.splashScreenIsFinished));
    AddRow("Run In Background", Bool(Engine::Application::runInBackground()));
    AddRow("Install Name", e.installerName);
    AddRow("Install Mode", e.installMode);
    AddRow("Sandbox Type", e.sandboxType);
    // Worked out here from the platform, unlike the console flag below, which comes from the
    // profile.
    AddRow("Is Mobile Platform", Bool(IsMobile(platform)));
    AddRow("Is Console Platform", Bool(e.isConsolePlatform));
    AddRow("Is Editor", Bool(Engine::Application::isEditor()));
    AddRow("Is Focused", Bool(e.isFocused));
    AddRow("Is Batch Mode", Bool(e.isBatchMode));
}

// ---- screen

void ScreenInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Screen Information</b>");
}

void ScreenInformationWindowKalm::DrawInformation() {
    const Engine::ScreenFigures& s = Engine::SystemInfo::Profile().screen;
    AddRow("Current Resolution", Res(s.currentResolution));
    // Length throws while no DPI is set. The exception leaves this method and is caught in the
    // base's OnUpdate, so then the whole page is not applied, and not just the two size rows.
    AddRow("Screen Width", Length(Engine::Screen::width()));
    AddRow("Screen Height", Length(Engine::Screen::height()));
    AddRow("Screen DPI", F2(Engine::Screen::dpi()));
    AddRow("Screen Orientation", s.orientation);
    AddRow("Is Full Screen", Bool(s.fullScreen));
    AddRow("Full Screen Mode", s.fullScreenMode);
    // Kept in a local because it is tested twice and may be printed. The values -1 and -2 have
    // names, and others appear as numbers: 30 reads "30".
    const int sleep = Engine::Screen::sleepTimeout;
    AddRow("Sleep Timeout", sleep == -1 ? std::string("Never Sleep") : sleep == -2 ? std::string("System Setting") : Int(sleep));
    AddRow("Brightness", F2(s.brightness));
    AddRow("Cursor Visible", Bool(s.cursorVisible));
    AddRow("Cursor Lock State", s.cursorLockState);
    AddRow("Auto Landscape Left", Bool(s.autorotateToLandscapeLeft));
    AddRow("Auto Landscape Right", Bool(s.autorotateToLandscapeRight));
    AddRow("Auto Portrait", Bool(s.autorotateToPortrait));
    AddRow("Auto Portrait Upside Down", Bool(s.autorotateToPortraitUpsideDown));
    AddRow("Safe Area", Rect(s.safeArea.x, s.safeArea.y, s.safeArea.width, s.safeArea.height));
    std::vector<std::string> items;
    for (const Engine::ProfileRect& r : s.cutouts) items.push_back(Rect(r.x, r.y, r.width, r.height));
    // Without cutouts the joined text is empty, but it is still a given value, so AddRow writes
    // its line feed and the rows below stay level.
    AddRow("Cutouts", Join(items));
    // The list is used again for the resolutions; without clearing it the cutouts would show up in
    // that row too.
    items.clear();
    for (const Engine::ProfileResolution& r : s.resolutions) items.push_back(Res(r));
    AddRow("Support Resolutions", Join(items));
}

// ---- graphics

void GraphicsInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Graphics Information</b>");
}

void GraphicsInformationWindowKalm::DrawInformation() {
    // All rows of this page come from this one group of figures, with no live engine calls among
    // them.
    const Engine::GraphicsFigures& g = Engine::SystemInfo::Profile().graphics;
    AddRow("Device ID", Int(g.graphicsDeviceID));
    AddRow("Device Name", g.graphicsDeviceName);
    AddRow("Device Vendor ID", Int(g.graphicsDeviceVendorID));
    AddRow("Device Vendor", g.graphicsDeviceVendor);
    AddRow("Device Type", g.graphicsDeviceType);
    AddRow("Device Version", g.graphicsDeviceVersion);
    AddRow("Memory Size", Text::Format("{0} MB", g.graphicsMemorySize));
    AddRow("Multi Threaded", Bool(g.graphicsMultiThreaded));
    // The level packs major and minor version into one number, the minor one in the last digit: 45
    // gives 45 / 10 = 4 and 45 % 10 = 5, so "Shader Model 4.5".
    AddRow("Shader Level", Text::Format("Shader Model {0}.{1}", g.graphicsShaderLevel / 10, g.graphicsShaderLevel % 10));
    AddRow("Global Maximum LOD", Int(g.globalMaximumLOD));
    AddRow("Global Render Pipeline", g.renderPipeline);
    AddRow("Active Tier", g.activeTier);
    AddRow("Active Color Gamut", g.activeColorGamut);
    AddRow("Preserve Frame Buffer Alpha", Bool(g.preserveFramebufferAlpha));
    AddRow("NPOT Support", g.npotSupport);
    AddRow("Max Texture Size", Int(g.maxTextureSize));
    AddRow("Supported Render Target Count", Int(g.supportedRenderTargetCount));
    AddRow("Copy Texture Support", g.copyTextureSupport);
    AddRow("Uses Reversed ZBuffer", Bool(g.usesReversedZBuffer));
    AddRow("Max Cubemap Size", Int(g.maxCubemapSize));
    AddRow("Graphics UV Starts At Top", Bool(g.graphicsUVStartsAtTop));
    AddRow("Min Constant Buffer Offset Alignment", Bool(g.minConstantBufferOffsetAlignment));
    AddRow("Has Hidden Surface Removal On GPU", Bool(g.hasHiddenSurfaceRemovalOnGPU));
    AddRow("Has Dynamic Uniform Array Indexing In Fragment Shaders", Bool(g.hasDynamicUniformArrayIndexingInFragmentShaders));
    AddRow("Has Mip Max Level", Bool(g.hasMipMaxLevel));
    AddRow("Supports Sparse Textures", Bool(g.supportsSparseTextures));
    AddRow("Supports 3D Textures", Bool(g.supports3DTextures));
    AddRow("Supports Shadows", Bool(g.supportsShadows));
    AddRow("Supports Raw Shadow Depth Sampling", Bool(g.supportsRawShadowDepthSampling));
    AddRow("Supports Compute Shader", Bool(g.supportsComputeShaders));
    AddRow("Supports Instancing", Bool(g.supportsInstancing));
    AddRow("Supports 2D Array Textures", Bool(g.supports2DArrayTextures));
    AddRow("Supports Motion Vectors", Bool(g.supportsMotionVectors));
    AddRow("Supports Cubemap Array Textures", Bool(g.supportsCubemapArrayTextures));
    AddRow("Supports 3D Render Textures", Bool(g.supports3DRenderTextures));
    // Shown as a number and not as True or False; the multisampled textures row below does the
    // same.
    AddRow("Supports Texture Wrap Mirror Once", Int(g.supportsTextureWrapMirrorOnce));
    AddRow("Supports Graphics Fence", Bool(g.supportsGraphicsFence));
    AddRow("Supports Async Compute", Bool(g.supportsAsyncCompute));
    AddRow("Supports Multisampled Textures", Int(g.supportsMultisampledTextures));
    AddRow("Supports Async GPU Readback", Bool(g.supportsAsyncGPUReadback));
    AddRow("Supports 32bits Index Buffer", Bool(g.supports32bitsIndexBuffer));
    AddRow("Supports Hardware Quad Topology", Bool(g.supportsHardwareQuadTopology));
    AddRow("Supports Mip Streaming", Bool(g.supportsMipStreaming));
    AddRow("Supports Multisample Auto Resolve", Bool(g.supportsMultisampleAutoResolve));
    AddRow("Supports Separated Render Targets Blend", Bool(g.supportsSeparatedRenderTargetsBlend));
    AddRow("Supports Set Constant Buffer", Bool(g.supportsSetConstantBuffer));
}

// ---- input

void InputSummaryInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Input Summary Information</b>");
}

void InputSummaryInformationWindowKalm::DrawInformation() {
    // The profile supplies most rows here; the mouse position and the scroll delta are asked from
    // the live input.
    const Engine::InputFigures& i = Engine::SystemInfo::Profile().input;
    AddRow("Back Button Leaves App", Bool(i.backButtonLeavesApp));
    AddRow("Device Orientation", i.deviceOrientation);
    AddRow("Mouse Present", Bool(i.mousePresent));
    AddRow("Mouse Position", V3(Engine::Input::mousePosition()));
    // The engine gives the scroll as a single number. It is placed in the y part to keep the form
    // of a vector, so a delta of 1 reads "(0.00, 1.00)".
    AddRow("Mouse Scroll Delta", Vector2(0, Engine::Input::mouseScrollDelta()));
    AddRow("Any Key", Bool(i.anyKey));
    AddRow("Any Key Down", Bool(i.anyKeyDown));
    // An empty text is not the same as no value: it still writes a line feed to the value column,
    // which a left-out argument would not do.
    AddRow("Input String", "");
    AddRow("IME Is Selected", Bool(i.imeIsSelected));
    AddRow("IME Composition Mode", i.imeCompositionMode);
    AddRow("Compensate Sensors", Bool(i.compensateSensors));
    AddRow("Composition Cursor Position", V2(i.compositionCursorPos));
    AddRow("Composition String", i.compositionString);
}

void InputTouchInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Input Touch Information</b>");
}

void InputTouchInformationWindowKalm::DrawInformation() {
    const Engine::InputFigures& i = Engine::SystemInfo::Profile().input;
    AddRow("Touch Supported", Bool(Engine::Input::touchSupported()));
    AddRow("Touch Pressure Supported", Bool(i.touchPressureSupported));
    AddRow("Stylus Touch Supported", Bool(i.stylusTouchSupported));
    AddRow("Simulate Mouse With Touches", Bool(i.simulateMouseWithTouches));
    AddRow("Multi Touch Enabled", Bool(Engine::Input::multiTouchEnabled()));
    AddRow("Touch Count", Int(Engine::Input::touchCount()));
    // Each touch becomes one item with position, movement, position again, pressure and phase,
    // such as "(10.00, 20.00), (0.00, 0.00), (10.00, 20.00), 1, Began". Commas already part the
    // fields, so the items are joined with semicolons.
    std::vector<std::string> items;
    // The stand-in's touches carry no raw position or pressure: the position and
    // full pressure stand for them.
    for (const Engine::Touch& t : Engine::Input::touches())
        items.push_back(Text::Format("{0}, {1}, {2}, {3}, {4}", Vector2(t.position.x, t.position.y),
                                     Vector2(t.deltaPosition.x, t.deltaPosition.y), Vector2(t.position.x, t.position.y),
                                     Float(1.0f), PhaseName(t.phase)));
    // With no touches the row stays with an empty value.
    AddRow("Touches", Join(items));
}

void InputLocationInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    // Without a window there is nothing to hold a title or buttons, and the calls below would go
    // through a null pointer.
    if (!windowKalm) return;
    windowKalm->SetTitle("<b>Input Location Information</b>");
    // The buttons are added at each entry because the reset in the base has just hidden the
    // earlier ones. The actions capture nothing, so they do not depend on this page object.
    windowKalm->AddButton("Enable", [] { Engine::SystemInfo::StartLocation(10, 10); });
    windowKalm->AddButton("Disable", [] { Engine::SystemInfo::StopLocation(); });
}

void InputLocationInformationWindowKalm::DrawInformation() {
    const Engine::LocationFigures& l = Engine::SystemInfo::Profile().location;
    AddRow("Is Enabled By User", Bool(l.isEnabledByUser));
    AddRow("Status", l.status);
    // Position and accuracy are listed only in this state; in others the page ends after two rows.
    // As the rows are built anew at each refresh, they appear by themselves once the status
    // changes.
    if (l.status != "Running") return;
    AddRow("Horizontal Accuracy", Float(l.horizontalAccuracy));
    AddRow("Vertical Accuracy", Float(l.verticalAccuracy));
    AddRow("Longitude", Float(l.longitude));
    AddRow("Latitude", Float(l.latitude));
    AddRow("Altitude", Float(l.altitude));
    // Printed as a double, because a float is too coarse for large time values: near 1700000000
    // its neighbours lie 128 apart.
    AddRow("Timestamp", Double(l.timestamp));
}

// No title of its own: the reset hides the one of the page shown before.
void InputAccelerationInformationWindowKalm::OnEnter() { BaseInformationWindowKalm::OnEnter(); }

void InputAccelerationInformationWindowKalm::DrawInformation() {
    const Engine::AccelerationFigures& a = Engine::SystemInfo::Profile().acceleration;
    AddRow("Acceleration", V3(a.acceleration));
    // The count comes from the same list as the row below, so the two agree within a refresh.
    AddRow("Acceleration Event Count", Int(static_cast<int64_t>(a.events.size())));
    // One item per event, the vector and then its time step, such as "(0.00, -1.00, 0.00), 0.02";
    // Join puts "; " between events.
    std::vector<std::string> items;
    for (const Engine::AccelerationEvent& e : a.events)
        items.push_back(Text::Format("{0}, {1}", V3(e.acceleration), Float(e.deltaTime)));
    AddRow("Acceleration Events", Join(items));
}

void InputGyroscopeInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (!windowKalm) return;
    windowKalm->SetTitle("<b>Input Gyroscope Information</b>");
    // The button only switches the sensor. The page shows the result at its next refresh, when it
    // reads the enabled flag again.
    windowKalm->AddButton("Enable", [] { Engine::SystemInfo::SetGyroscopeEnabled(true); });
    windowKalm->AddButton("Disable", [] { Engine::SystemInfo::SetGyroscopeEnabled(false); });
}

void InputGyroscopeInformationWindowKalm::DrawInformation() {
    const Engine::GyroscopeFigures& g = Engine::SystemInfo::Profile().gyroscope;
    AddRow("Enabled", Bool(g.enabled));
    // While the sensor is off its readings are left out, and the page shows a single row.
    if (!g.enabled) return;
    AddRow("Update Interval", Float(g.updateInterval));
    // The attitude is a quaternion of four parts, rebuilt as the engine's type to get three angles
    // from it. The order is x, y, z, w, so (0, 0, 0, 1) means no rotation and gives zero angles.
    const Engine::Quaternion q(g.attitude.x, g.attitude.y, g.attitude.z, g.attitude.w);
    AddRow("Attitude", V3(q.eulerAngles()));
    AddRow("Gravity", V3(g.gravity));
    AddRow("Rotation Rate", V3(g.rotationRate));
    AddRow("Rotation Rate Unbiased", V3(g.rotationRateUnbiased));
    AddRow("User Acceleration", V3(g.userAcceleration));
}

void InputCompassInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (!windowKalm) return;
    windowKalm->SetTitle("<b>Input Compass Information</b>");
    // Works like the gyroscope buttons: added again at each entry, with the effect seen at the
    // next refresh.
    windowKalm->AddButton("Enable", [] { Engine::SystemInfo::SetCompassEnabled(true); });
    windowKalm->AddButton("Disable", [] { Engine::SystemInfo::SetCompassEnabled(false); });
}

void InputCompassInformationWindowKalm::DrawInformation() {
    const Engine::CompassFigures& c = Engine::SystemInfo::Profile().compass;
    AddRow("Enabled", Bool(c.enabled));
    // As on the gyroscope page, a disabled sensor ends the page after its first row.
    if (!c.enabled) return;
    AddRow("Heading Accuracy", Float(c.headingAccuracy));
    AddRow("Magnetic Heading", Float(c.magneticHeading));
    AddRow("Raw Vector", V3(c.rawVector));
    // Kept as a double for the same reason as the location's timestamp.
    AddRow("Timestamp", Double(c.timestamp));
    AddRow("True Heading", Float(c.trueHeading));
}

// ---- other

void SceneInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Scene Information</b>");
}

void SceneInformationWindowKalm::DrawInformation() {
    AddRow("Scene Count", Int(Engine::SceneManager::sceneCount()));
    AddRow("Scene Count In Build Settings", Int(Engine::SceneManager::sceneCountInBuildSettings()));
    // The pointer may be null, so the rows that read the scene have a fallback: an empty name,
    // index -1, False, or a root count of 0. The number of rows is therefore the same with and
    // without a scene.
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    AddRow("Active Scene Name", scene ? scene->name() : std::string());
    // The stand-in's scenes have no file: the path stays empty, as for a scene made in code.
    AddRow("Active Scene Path", "");
    AddRow("Active Scene Build Index", Int(scene ? scene->buildIndex() : -1));
    AddRow("Active Scene Is Dirty", Bool(false));
    // The pointer is tested first, and && then skips the call on a null scene.
    AddRow("Active Scene Is Loaded", Bool(scene && scene->isLoaded()));
    AddRow("Active Scene Is Valid", Bool(scene != nullptr));
    AddRow("Active Scene Root Count", Int(scene ? scene->rootCount() : 0));
}

void PathInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Path Information</b>");
}

void PathInformationWindowKalm::DrawInformation() {
    // These paths are asked from the application at each refresh and shown unshortened.
    AddRow("Data Path", Engine::Application::dataPath());
    AddRow("Persistent Data Path", Engine::Application::persistentDataPath());
    AddRow("Streaming Assets Path", Engine::Application::streamingAssetsPath());
    AddRow("Temporary Cache Path", Engine::Application::temporaryCachePath());
    // The stand-in writes its log to the standard error stream, not to a file.
    AddRow("Console Log Path", "");
}

void TimeInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Time Information</b>");
}

void TimeInformationWindowKalm::DrawInformation() {
    using Engine::Time;
    const Engine::TimeFigures& t = Engine::SystemInfo::Profile().time;
    // The number is followed by its word in brackets, so half speed reads "0.5 [Slower]".
    AddRow("Time Scale", Text::Format("{0} [{1}]", Time::timeScale(), TimeScaleName(Time::timeScale())));
    // The clocks are narrowed to float before printing, which leaves about seven digits: 12345.678
    // reads 12345.68. In a long session the last decimals are lost.
    AddRow("Realtime Since Startup", Float(static_cast<float>(Time::realtimeSinceStartup())));
    AddRow("Time Since Level Load", Float(static_cast<float>(Time::time())));
    AddRow("Time", Float(static_cast<float>(Time::time())));
    AddRow("Fixed Time", Float(static_cast<float>(Time::fixedTime())));
    // This clock runs on during a pause, but the page does not: refreshes are timed by the scaled
    // clock, so the shown figure stands still until the scale is above zero again.
    AddRow("Unscaled Time", Float(static_cast<float>(Time::unscaledTime())));
    AddRow("Fixed Unscaled Time", Float(static_cast<float>(Time::fixedTime())));
    AddRow("Delta Time", Float(Time::deltaTime()));
    AddRow("Fixed Delta Time", Float(Time::fixedDeltaTime()));
    AddRow("Unscaled Delta Time", Float(Time::unscaledDeltaTime()));
    AddRow("Fixed Unscaled Delta Time", Float(Time::fixedDeltaTime()));
    AddRow("Smooth Delta Time", Float(Time::deltaTime()));
    AddRow("Maximum Delta Time", Float(Time::maximumDeltaTime()));
    AddRow("Maximum Particle Delta Time", Float(t.maximumParticleDeltaTime));
    AddRow("Frame Count", Int(Time::frameCount()));
    AddRow("Rendered Frame Count", Int(Time::frameCount()));
    AddRow("Capture Framerate", Int(t.captureFramerate));
    AddRow("Capture Delta Time", Float(t.captureDeltaTime));
    AddRow("In Fixed Time Step", Bool(Time::inFixedTimeStep()));
}

void WebPlayerInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Web Player Information</b>");
}

void WebPlayerInformationWindowKalm::DrawInformation() {
    // The page's only row, taken from the same environment figures as the environment page.
    AddRow("Absolute URL", Engine::SystemInfo::Profile().environment.absoluteURL);
}

void ProfilerInformationWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    if (windowKalm) windowKalm->SetTitle("<b>Profiler Information</b>");
}

void ProfilerInformationWindowKalm::DrawInformation() {
    const Engine::ProfilerFigures& p = Engine::SystemInfo::Profile().profiler;
    AddRow("Supported", Bool(p.supported));
    AddRow("Enabled", Bool(p.enabled));
    // The log file is named only while the binary log is on; otherwise the value is the plain word
    // "False".
    AddRow("Enable Binary Log", p.enableBinaryLog ? Text::Format("True, {0}", p.logFile) : std::string("False"));
    AddRow("Area Count", Int(p.areaCount));
    // The sizes are byte counts, and FormatBytes picks the unit for each row on its own: 3145728
    // reads "3.00 MB", while a neighbouring row may be in KB.
    AddRow("Max Used Memory", FormatBytes(p.maxUsedMemory));
    AddRow("Qorv Used Size", FormatBytes(p.monoUsedSize));
    AddRow("Qorv Heap Size", FormatBytes(p.monoHeapSize));
    AddRow("Used Heap Size", FormatBytes(p.usedHeapSize));
    // This total and the next are asked from the live profiler, whereas the sizes around them come
    // from the profile.
    AddRow("Total Allocated Memory", FormatBytes(Engine::Profiler::GetTotalAllocatedMemoryLong()));
    AddRow("Total Reserved Memory", FormatBytes(Engine::Profiler::GetTotalReservedMemoryLong()));
    AddRow("Total Unused Reserved Memory", FormatBytes(p.totalUnusedReservedMemory));
    AddRow("Allocated Memory For Graphics Driver", FormatBytes(p.allocatedMemoryForGraphicsDriver));
    AddRow("Temp Allocator Size", FormatBytes(p.tempAllocatorSize));
}

// ---- quality

QualityInformationWindowKalm::QualityInformationWindowKalm(IInformationWindow* window)
    : BaseInformationWindowKalm(window) {
    // The buttons are made once, with the page, so they exist before the first entry. Without a
    // window there are no toggles, and the loop in SelectQualityLevel has nothing to do.
    if (windowKalm) {
        // The button gets no action of its own; the toggle is given the button, starts switched
        // off and reports changes through the callback. The callback holds this page's pointer, so
        // it must not be called after the page is gone.
        applyExpensiveChangesToggle = std::make_unique<ToggleBtn>(
            windowKalm->AddButton("ApplyExpensiveChanges", nullptr), false, "",
            [this](bool on) { SetApplyExpensiveChanges(on); });
        // Toggles are added in level order, so a toggle's place in the list is its quality level.
        // SelectQualityLevel relies on this when it compares the index with the level.
        for (int level = 0; level < Engine::QualitySettings::levelCount(); ++level) {
            qualityLevelToggles.push_back(std::make_unique<ToggleBtn>(
                windowKalm->AddButton(Engine::SystemInfo::QualityLevelName(level), nullptr), false, "",
                [this, level](bool on) {
                    // Only switching on selects a level. SelectQualityLevel switches the other
                    // toggles off, and such a change must not select the level being left.
                    if (on) SelectQualityLevel(level);
                }));
        }
        // Marks the level already in force. It equals the engine's current level, so nothing is
        // applied here.
        SelectQualityLevel(Engine::QualitySettings::qualityLevel());
    }
    // The base would otherwise reset the window on entry and hide the buttons, which no later code
    // here adds again.
    autoResetOnEnter = false;
}

// Defined here, where ToggleBtn is a complete type, because the unique pointers need that to
// delete their toggles.
QualityInformationWindowKalm::~QualityInformationWindowKalm() = default;

// Makes the toggles act as a group with one choice, then passes the level to the engine. With four
// levels and level 2 chosen, toggles 0, 1 and 3 are off and can be clicked, and toggle 2 is on and
// cannot.
void QualityInformationWindowKalm::SelectQualityLevel(int level) {
    for (size_t j = 0; j < qualityLevelToggles.size(); ++j) {
        ToggleBtn* toggle = qualityLevelToggles[j].get();
        const bool chosen = static_cast<int>(j) == level;
        // The chosen button is locked, so a click cannot switch it off and leave the group without
        // a choice. A toggle without a button skips this step.
        if (Engine::Button* button = toggle->btn()) button->interactable = !chosen;
        toggle->SetIsOn(chosen);
    }
    // The engine is called only for a real change, so marking the current level does not apply it
    // again. The flag of the expensive changes toggle goes along with the call.
    if (level != Engine::QualitySettings::qualityLevel())
        Engine::QualitySettings::SetQualityLevel(level, applyExpensiveChanges);
}

void QualityInformationWindowKalm::DrawInformation() {
    using Engine::QualitySettings;
    const Engine::QualityFigures& q = Engine::SystemInfo::Profile().quality;
    // The heading passes a blank as its value, so the value column gets a line too and the rows
    // below keep level with their names.
    AddRow("<b>Quality Level</b>", " ");
    AddRow("Current Quality Level", Engine::SystemInfo::QualityLevelName(QualitySettings::qualityLevel()));
    // Both columns hold text by now, so each gets one line feed and the gap is equally high in
    // both.
    AddBlankLine();
    AddRow("<b>Rendering Information</b>", " ");
    AddRow("Active Color Space", q.activeColorSpace);
    AddRow("Desired Color Space", q.desiredColorSpace);
    AddRow("Max Queued Frames", Int(q.maxQueuedFrames));
    AddRow("Pixel Light Count", Int(QualitySettings::pixelLightCount()));
    AddRow("Master Texture Limit", Int(q.masterTextureLimit));
    AddRow("Anisotropic Filtering", q.anisotropicFiltering);
    AddRow("Anti Aliasing", Int(QualitySettings::antiAliasing()));
    AddRow("Soft Particles", Bool(q.softParticles));
    AddRow("Soft Vegetation", Bool(q.softVegetation));
    AddRow("Realtime Reflection Probes", Bool(q.realtimeReflectionProbes));
    AddRow("Billboards Face Camera Position", Bool(q.billboardsFaceCameraPosition));
    AddRow("Resolution Scaling Fixed DPI Factor", Float(q.resolutionScalingFixedDPIFactor));
    AddRow("Texture Streaming Enabled", Bool(q.streamingMipmapsActive));
    AddRow("Texture Streaming Add All Cameras", Bool(q.streamingMipmapsAddAllCameras));
    AddRow("Texture Streaming Memory Budget", Float(q.streamingMipmapsMemoryBudget));
    AddRow("Texture Streaming Renderers Per Frame", Int(q.streamingMipmapsRenderersPerFrame));
    AddRow("Texture Streaming Max Level Reduction", Int(q.streamingMipmapsMaxLevelReduction));
    AddRow("Texture Streaming Max File IO Requests", Int(q.streamingMipmapsMaxFileIORequests));
    AddBlankLine();
    AddRow("<b>Shadows Information</b>", " ");
    // The three shadow settings are live enum values and need the name helpers above; the
    // projection below already arrives as text.
    AddRow("Shadowmask Mode", ShadowmaskName(QualitySettings::shadowmaskMode()));
    AddRow("Shadow Quality", ShadowQualityName(QualitySettings::shadows()));
    AddRow("Shadow Resolution", ShadowResolutionName(QualitySettings::shadowResolution()));
    AddRow("Shadow Projection", q.shadowProjection);
    AddRow("Shadow Distance", Float(QualitySettings::shadowDistance()));
    AddRow("Shadow Near Plane Offset", Float(QualitySettings::shadowNearPlaneOffset()));
    AddRow("Shadow Cascades", Int(q.shadowCascades));
    AddRow("Shadow Cascade 2 Split", Float(q.shadowCascade2Split));
    // The four-cascade split has three parts, shown with two decimals, so a first part of 0.067
    // reads 0.07. The two-cascade split above is a single number.
    AddRow("Shadow Cascade 4 Split", V3(q.shadowCascade4Split));
    AddBlankLine();
    AddRow("<b>Other Information</b>", " ");
    AddRow("Skin Weights", q.skinWeights);
    AddRow("VSync Count", Int(QualitySettings::vSyncCount()));
    AddRow("LOD Bias", Float(q.lodBias));
    AddRow("Maximum LOD Level", Int(q.maximumLODLevel));
    AddRow("Particle Raycast Budget", Int(q.particleRaycastBudget));
    // The unit is added to the bare number here, so a slice of 2 reads "2 ms"; the buffer size
    // below gets "MB" in the same way.
    AddRow("Async Upload Time Slice", Text::Format("{0} ms", q.asyncUploadTimeSlice));
    AddRow("Async Upload Buffer Size", Text::Format("{0} MB", q.asyncUploadBufferSize));
    AddRow("Async Upload Persistent Buffer", Bool(q.asyncUploadPersistentBuffer));
}

}  // namespace GameFramework
