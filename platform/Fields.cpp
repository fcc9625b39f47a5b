/*
 * Turns parsed JSON values into numbers, float arrays and tagged texts for the field readers. A
 * mismatch returns false with the reason in error; Numbers passes each element through Number.
 */
#include "platform/Fields.h"

#include <cmath>

namespace Engine::FieldKinds {

bool Number(const boost::json::value& v, double& out, std::string& error) {
    if (v.is_int64()) out = static_cast<double>(v.as_int64());
    else if (v.is_uint64()) out = static_cast<double>(v.as_uint64());
    else if (v.is_double()) out = v.as_double();
    else return error = "expected a number", false;
    // Checked after out is assigned, so out may hold an unusable value when this returns false.
    if (!std::isfinite(out)) return error = "expected a finite number", false;
    return true;
}

bool Numbers(const boost::json::value& v, float* out, size_t n, std::string& error) {
    if (!v.is_array() || v.as_array().size() != n)
        return error = "expected a list of " + std::to_string(n) + " numbers", false;
    for (size_t i = 0; i < n; ++i) {
        double d = 0;
        // A bad element stops here with the earlier ones already in out, so callers should read
        // into a temporary.
        if (!Number(v.as_array()[i], d, error)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool Tagged(const boost::json::value& v, const char* key, std::string& out, std::string& error) {
    const auto* o = v.if_object();
    const auto* text = o && o->size() == 1 ? o->if_contains(key) : nullptr;
    if (!text || !text->is_string()) return error = std::string("expected {\"") + key + "\":\"...\"}", false;
    out = std::string(text->as_string());
    return true;
}

}  // namespace Engine::FieldKinds
