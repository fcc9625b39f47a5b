/*
 * Ties the numeric value of a language to its name, its flag bit and its column in a table row.
 * The name array and the two member-pointer arrays are parallel and indexed by that same value, so
 * a language added or moved in one has to change in the others and in the enum.
 */
#include "ui/lang/LangData.h"

namespace GameFramework {
namespace {

constexpr std::array<const char*, kLangCount> kNames = {
    "ZH_CN", "ZH_TW", "EN", "JA", "KO", "RU", "SP", "Fr", "Po", "Ge", "AR", "It", "Ma",
    "Vi",    "In",    "Th", "PL", "Tr", "Sv", "Ro", "Nl", "Nb", "Fi", "Hu", "Cs"};

}  // namespace

// Lets Text(lang) pick a field by number: entry 3 is ja, matching JA = 3. Text does not check the
// index, so callers test ValidLang first.
const std::array<LangData::Column, kLangCount> LangData::kColumns = {
    &LangData::zh_cn, &LangData::zh_tw, &LangData::en, &LangData::ja, &LangData::ko, &LangData::ru, &LangData::sp,
    &LangData::fr,    &LangData::po,    &LangData::ge, &LangData::ar, &LangData::It, &LangData::Ma, &LangData::Vi,
    &LangData::In,    &LangData::Th,    &LangData::PL, &LangData::Tr, &LangData::Sv, &LangData::Ro, &LangData::Nl,
    &LangData::Nb,    &LangData::Fi,    &LangData::Hu, &LangData::Cs};
const std::array<ImageData::Column, kLangCount> ImageData::kColumns = {
    &ImageData::zh_cn, &ImageData::zh_tw, &ImageData::en, &ImageData::ja, &ImageData::ko, &ImageData::ru, &ImageData::sp,
    &ImageData::fr,    &ImageData::po,    &ImageData::ge, &ImageData::ar, &ImageData::It, &ImageData::Ma, &ImageData::Vi,
    &ImageData::In,    &ImageData::Th,    &ImageData::PL, &ImageData::Tr, &ImageData::Sv, &ImageData::Ro, &ImageData::Nl,
    &ImageData::Nb,    &ImageData::Fi,    &ImageData::Hu, &ImageData::Cs};

std::string LangName(ELangType lang) {
    const int v = static_cast<int>(lang);
    return ValidLang(v) ? kNames[static_cast<size_t>(v)] : std::to_string(v);
}

std::string LibraryName(LocalELangLibrary library) {
    const uint32_t bits = static_cast<uint32_t>(library);
    // Shifting out the 25 language bits leaves something only when a higher bit is set. The signed
    // cast makes a full set print as "-1".
    if (bits == 0 || (bits >> kLangCount) != 0) return std::to_string(static_cast<int32_t>(library));
    std::string out;
    for (int i = 0; i < kLangCount; ++i) {
        // Bits are read from lowest to highest, so 5 (1 + 4) gives "ZH_CN, EN".
        if (!(bits & (1u << i))) continue;
        if (!out.empty()) out += ", ";
        out += kNames[static_cast<size_t>(i)];
    }
    return out;
}

int32_t LangFlag(ELangType lang) {
    const int v = static_cast<int>(lang);
    // The range test comes before the shift because shifting by a negative or too large count is
    // undefined. EN, value 2, gives 4.
    return ValidLang(v) ? static_cast<int32_t>(1u << v) : 0;
}

}  // namespace GameFramework
