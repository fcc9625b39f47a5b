#pragma once
// File names, the game scene's name and the cipher keys shared by several subsystems.
// The keys are read from the framework settings file, never written in code.
#include <string>

namespace GameFramework {

struct GameConst {
    static constexpr const char* UserDataFileName = "UserData.txt";
    static constexpr const char* MineGameMainScene = "MineGameMain";
    static constexpr int ReportIntervalTimes = 30;
    static constexpr const char* KeywordEncryption = "buildpackege";
    static constexpr const char* GameInfoFileName = "GADConfig";

    // XXTEA key of the login record, the downloaded domain table, enciphered files
    // and encrypted bundles.
    static std::string FileKey();
    // XXTEA key of the player data model files.
    static std::string GameDataKey();
    // Default XXTEA key of enciphered configuration files and config bundles.
    static std::string DefaultConfigKey();

    // Their names in the framework settings file.
    static constexpr const char* FileKeySetting = "GameConst.FileKey";
    static constexpr const char* GameDataKeySetting = "GameConst.GameDataKey";
    static constexpr const char* DefaultConfigKeySetting = "GameConst.DefaultConfigKey";
};

}  // namespace GameFramework
