/*
 * Tests a name against an allow-list of characters, so path separators never pass.
 */
#include "core/settings/PathComponent.h"

namespace GameFramework {

bool IsSafePathComponent(std::string_view name) {
    // The loop below accepts dots, so "." and ".." need their own refusal.
    if (name.empty() || name.size() > kMaxComponentLength || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace GameFramework
