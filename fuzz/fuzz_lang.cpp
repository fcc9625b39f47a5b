// Fuzz target: the framework's keyed texts read from an arbitrary
// "Config/GFLanguageConfig" text, looked up in every language, and the language
// module's formatted lookup of arbitrary table texts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/Application.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangModule.h"

namespace {

// The static's initializer runs once, on the first call, creating the folder and setting the data
// path before anything is written there. The process id in the name keeps parallel runs apart.
const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("fuzz_lang_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "Resources/Config");
        Engine::Application::setDataPath(d.string());
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        // The inner block closes the stream, so the whole text is on disk before the lookups
        // below. Truncating stops a longer earlier input from leaving its tail behind.
        std::ofstream out(DataDir() / "Resources/Config/GFLanguageConfig.json", std::ios::binary | std::ios::trunc);
        out << text;
    }
    GameFrameWorkLang::ResetForTests();
    // One number serves as both language and key in the last lookup, so key 3 is asked for only in
    // language 3.
    for (int lang = -1; lang <= 25; ++lang) {
        LangModule::LangTypeStatic = static_cast<ELangType>(lang);
        (void)GameFrameWorkLang::Get(std::string("GF.SaveDataError"));
        (void)GameFrameWorkLang::Get(text.substr(0, 16));
        (void)GameFrameWorkLang::Get(static_cast<GameFrameWorkLangKey>(lang));
    }

    LangModule module;
    module.Init({});
    auto map = std::make_unique<LangModule::LangMap>();
    auto row = std::make_unique<LangData>();
    row->id = "k";
    // Five bytes split into two for zh_cn and three for en; the cut ignores character boundaries,
    // so it can fall inside a UTF-8 sequence.
    const size_t half = text.size() / 2;
    row->zh_cn = text.substr(0, half);
    row->en = text.substr(half);
    map->emplace("k", std::move(row));
    // This key is present but has no row, a different case from a missing key; the last lookup
    // asks for it.
    map->emplace("null", nullptr);
    module.SetLangData(std::move(map));
    // The row has text for the first two languages and was given none for Cs.
    for (ELangType lang : {ELangType::ZH_CN, ELangType::EN, ELangType::Cs, static_cast<ELangType>(-5)}) {
        (void)module.GetFormat("k", lang, {"a", "b", text});
        (void)module.GetFormat(text, lang, {"a"});
    }
    (void)module.GetFormat("null", {"x"});
    return 0;
}
