#pragma once
// The rows of the language tables: "LanguageConfig" (one text per language) and
// "MLanguageImageConfig" (one sprite and atlas pair per language). A row's fields
// follow the language order, so the text of language L is the L-th field after id.
#include <array>
#include <boost/describe.hpp>
#include <cstddef>
#include <string>
#include <vector>

#include "core/settings/LangTypes.h"
#include "data/config/BaseConfig.h"

namespace GameFramework {

inline constexpr int kLangCount = 25;

// The enum text of a language ("ZH_CN" ... "Cs"); the number for a value outside it.
std::string LangName(ELangType lang);
// The enum text of a language set: the names of its flags joined by ", "; the number
// when a bit has no language (-1 among them).
std::string LibraryName(LocalELangLibrary library);
// The flag of a language; 0 outside 0..24.
int32_t LangFlag(ELangType lang);
inline bool ValidLang(int lang) { return lang >= 0 && lang < kLangCount; }

#define GF_LANG_COLUMNS zh_cn, zh_tw, en, ja, ko, ru, sp, fr, po, ge, ar, It, Ma, Vi, In, Th, PL, Tr, Sv, Ro, Nl, Nb, Fi, Hu, Cs

struct LangData : BaseConfig {
    std::string id, GF_LANG_COLUMNS;
    ConfigKey UniqueID() const override { return id; }
    // The text of a language in 0..24.
    const std::string& Text(int lang) const { return this->*kColumns[static_cast<size_t>(lang)]; }
    std::string& Text(int lang) { return this->*kColumns[static_cast<size_t>(lang)]; }

private:
    using Column = std::string LangData::*;
    static const std::array<Column, kLangCount> kColumns;
};
BOOST_DESCRIBE_STRUCT(LangData, (BaseConfig), (id, GF_LANG_COLUMNS))

// Each language's array holds the sprite name at 0 and the atlas name at 1; an empty
// array stands for an absent one.
struct ImageData : BaseConfig {
    std::string id;
    std::vector<std::string> GF_LANG_COLUMNS;
    ConfigKey UniqueID() const override { return id; }
    const std::vector<std::string>& Pair(int lang) const { return this->*kColumns[static_cast<size_t>(lang)]; }
    std::vector<std::string>& Pair(int lang) { return this->*kColumns[static_cast<size_t>(lang)]; }

private:
    using Column = std::vector<std::string> ImageData::*;
    static const std::array<Column, kLangCount> kColumns;
};
BOOST_DESCRIBE_STRUCT(ImageData, (BaseConfig), (id, GF_LANG_COLUMNS))

}  // namespace GameFramework
