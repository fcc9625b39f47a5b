#pragma once
// The framework's static settings: build constants, the release platform and its
// flags, the running game's name and mode, switches read by other subsystems, the
// folder paths derived from the engine's folders (computed at every read) and the
// project settings.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/settings/ProjectSetting.h"
#include "platform/Routine.h"

namespace GameFramework {

enum class EReleasePlatform : int32_t {
    None = 0,
    RPAndroid = 1,
    RPGoogle = 2,
    RPIOS = 3,
    RPWebGL = 4,
    RPWebGL_WX = 5,
    RPWebGL_DY = 6,
};
const char* ToString(EReleasePlatform p);

enum class MineGameModel : int32_t { None = 0, LevelModel = 1, InterminableModel = 2, PVPModel = 3, Customize = 4 };
const char* ToString(MineGameModel m);

class AppSetting {
public:
    // Build constants.
    static constexpr int BundleOffset = 512;
    static constexpr int GameFrameRate = 60;
    static constexpr const char* ExtName = ".vantor3d";
    static constexpr const char* FirstPackName = "firstpack.vantor3d";
    static constexpr const char* UIAtlasDir = "UIAtlas/";
    static constexpr const char* ConfigBundleDir = "Data/Config/";
    static constexpr const char* ABFiles = "ABFiles.txt";

    // Settings with accessors.
    static EReleasePlatform EPlatformType() { return ePlatformType_; }
    static void SetEPlatformType(EReleasePlatform p) { ePlatformType_ = p; }
    // The platform this build is released for (Android; tests may set another).
    static EReleasePlatform ReleasePlatform() { return releasePlatform_; }
    static void SetReleasePlatform(EReleasePlatform p) { releasePlatform_ = p; }
    static bool IsReleaseAB() { return isReleaseAB_; }
    static void SetIsReleaseAB(bool v) { isReleaseAB_ = v; }
    static bool IsMiniGamePlayer() { return isMiniGamePlayer_; }
    static void SetIsMiniGamePlayer(bool v) { isMiniGamePlayer_ = v; }
    // The stored game name; when none is stored, the second-last piece of the
    // engine's data-folder path is stored and returned.
    static std::string MineGameName();
    static void SetMineGameName(std::string name) { mineGameName_ = std::move(name); }
    static const std::string& GameCode() { return gameCode_; }
    static void SetGameCode(std::string v) { gameCode_ = std::move(v); }
    static MineGameModel mineGameModel() { return mineGameModel_; }
    static void SetMineGameModel(MineGameModel m) { mineGameModel_ = m; }
    static const std::string& mineGameModelName() { return mineGameModelName_; }
    static void SetMineGameModelName(std::string n) { mineGameModelName_ = std::move(n); }
    static bool UseNewRes() { return useNewRes_; }
    static void SetUseNewRes(bool v) { useNewRes_ = v; }
    static bool IsGameColletion() { return isGameColletion_; }
    static void SetIsGameColletion(bool v) { isGameColletion_ = v; }
    static bool AutoSaveData() { return autoSaveData_; }
    static void SetAutoSaveData(bool v) { autoSaveData_ = v; }
    static bool IsSmallPackage() { return isSmallPackage_; }
    static void SetIsSmallPackage(bool v) { isSmallPackage_ = v; }
    static bool UNT() { return unt_; }
    static void SetUNT(bool v) { unt_ = v; }

    // Public fields.
    static inline bool IsIgnoreSDK = false;
    static inline bool IsVersionPackage = false;
    static inline std::string Webgl_dy_RemoteURL;  // empty stands for "no remote root"
    static inline std::string DynamicABFile;
    static inline std::map<std::string, std::string> DynamicABFileList;
    static inline bool IsPortrait = false;
    static inline bool isHeightCtrWidthFixedWidth = true;
    static inline bool IsBangs = false;
    static inline float BangsPixel = 0;
    static inline std::string appBuildTestApkVer;
    static inline std::shared_ptr<ProjectSetting> PSetting;

    // Derived values.
    static std::string PlatformName();
    static std::string DataPath();
    static std::string PersistentDataPath();
    static std::string PersistentDataURL();
    static std::string StreamingAssetsPath();
    static std::string ABStreamingAssetsPath();
    static std::string StreamingAssetsURL();
    static std::string ExportResBaseDir();
    static bool IsXYXNativeMode();
    static bool IsDYResMode_Web();
    static bool IsXYXEnvironment();

    // Number and date texts: the invariant culture on the mini-game player, else
    // "en-US". Both write numbers the same way here; the name is kept for readers.
    static void SetCultureBasedOnSetting();
    static const std::string& CultureName() { return cultureName_; }
    // The process culture by its name (a game scene's entry sets it).
    static void SetCultureName(std::string name) { cultureName_ = std::move(name); }

    // Reads "ProjectSetting.json" once (a routine; the caller picks the host).
    static Engine::Routine LoadProjectSetting();
    static bool projectSettingLoaded() { return projectSettingLoaded_; }

    // Back to the start values (tests).
    static void ResetForTests();

private:
    static std::string GameFolder();

    static inline EReleasePlatform ePlatformType_ = EReleasePlatform::None;
    static inline EReleasePlatform releasePlatform_ = EReleasePlatform::RPAndroid;
    static inline bool isReleaseAB_ = false;
    static inline bool isMiniGamePlayer_ = false;
    static inline std::string mineGameName_;
    static inline std::string gameCode_;
    static inline MineGameModel mineGameModel_ = MineGameModel::None;
    static inline std::string mineGameModelName_ = "None";
    static inline bool useNewRes_ = false;
    static inline bool isGameColletion_ = false;
    static inline bool autoSaveData_ = false;
    static inline bool isSmallPackage_ = false;
    static inline bool unt_ = false;
    static inline bool projectSettingLoaded_ = false;
    static inline bool xyxLogged_ = false;
    static inline bool dyResLogged_ = false;
    static inline std::string cultureName_;
};

}  // namespace GameFramework
