#include "core/settings/FrameworkTexts.h"

namespace GameFramework {

std::string FrameworkTexts::Get(const std::string& key) { return Query ? Query(key) : key; }

void FrameworkTexts::ResetForTests() { IsChinaPhone = true; }

}  // namespace GameFramework
