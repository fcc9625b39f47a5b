#pragma once
// Interface languages. The value of a language is also its column in a text row.
#include <cstdint>

namespace GameFramework {

enum class ELangType : int32_t {
    ZH_CN = 0, ZH_TW = 1, EN = 2, JA = 3, KO = 4, RU = 5, SP = 6, Fr = 7, Po = 8, Ge = 9,
    AR = 10, It = 11, Ma = 12, Vi = 13, In = 14, Th = 15, PL = 16, Tr = 17, Sv = 18, Ro = 19,
    Nl = 20, Nb = 21, Fi = 22, Hu = 23, Cs = 24,
};

// A set of languages: bit n stands for the language of value n; -1 is every language.
enum class LocalELangLibrary : int32_t {
    ZH_CN = 1 << 0, ZH_TW = 1 << 1, EN = 1 << 2, JA = 1 << 3, KO = 1 << 4, RU = 1 << 5, SP = 1 << 6,
    Fr = 1 << 7, Po = 1 << 8, Ge = 1 << 9, AR = 1 << 10, It = 1 << 11, Ma = 1 << 12, Vi = 1 << 13,
    In = 1 << 14, Th = 1 << 15, PL = 1 << 16, Tr = 1 << 17, Sv = 1 << 18, Ro = 1 << 19, Nl = 1 << 20,
    Nb = 1 << 21, Fi = 1 << 22, Hu = 1 << 23, Cs = 1 << 24,
};

}  // namespace GameFramework
