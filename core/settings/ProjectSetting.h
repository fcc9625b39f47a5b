#pragma once
// The record of "ProjectSetting.json" in the streaming-assets folder: the default
// language and the set of shipped languages.
#include <boost/describe.hpp>
#include <cstdint>

#include "core/settings/LangTypes.h"

namespace GameFramework {

struct ProjectSetting {
    int32_t langLibrary = 0;  // LocalELangLibrary bits, or -1 for every language
    int32_t defaultLang = 0;  // an ELangType value
    ELangType DefaultLang = ELangType::ZH_CN;
    LocalELangLibrary LangLibrary = static_cast<LocalELangLibrary>(0);

    // Checks the two raw values and copies them into DefaultLang and LangLibrary.
    [[nodiscard]] bool VerifyLangValue();
};

// Only the two file members are read from the file.
struct ProjectSettingFile {
    int32_t langLibrary = 0;
    int32_t defaultLang = 0;
};
BOOST_DESCRIBE_STRUCT(ProjectSettingFile, (), (langLibrary, defaultLang))

}  // namespace GameFramework
