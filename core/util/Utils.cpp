/*
 * Converts texts and numbers under range checks, and wraps common scene operations such as
 * parenting, cloning, lookup and destruction. The conversions throw on bad input, while most scene
 * helpers test that their objects are alive and then do nothing or return null. Creating and
 * cloning under a parent both go through SetParent with reset, so new children start with the same
 * local transform and the parent's layer. Cloning of UI forms and of components meets in
 * GlobalVantorEngineAPI::Instantiate.
 */
#include "core/util/Utils.h"

#include <algorithm>
#include <cfenv>
#include <charconv>

#include "core/log/CLog.h"
#include "core/util/UtilityText.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace GameFramework {

namespace UtilsDetail {
namespace {
std::string_view Trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

int64_t ToInteger(std::string_view text, int64_t min, int64_t max) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Reached for blank text and for a sign with no digits after it.
    if (s.empty()) throw std::invalid_argument("Input string was not in a correct format.");
    // Accumulate as a negative number so that the minimum value fits.
    int64_t acc = 0;
    for (char c : s) {
        if (c < '0' || c > '9') throw std::invalid_argument("Input string was not in a correct format.");
        const int d = c - '0';
        // Tests before multiplying, so acc never overflows. At -922337203685477580 a digit 8 still
        // fits and gives exactly the minimum, while a 9 moves the limit to -922337203685477579 and
        // throws.
        if (acc < (std::numeric_limits<int64_t>::min() + d) / 10)
            throw std::overflow_error("Value was either too large or too small.");
        acc = acc * 10 - d;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so negating it would overflow.
        if (acc == std::numeric_limits<int64_t>::min()) throw std::overflow_error("Value was either too large or too small.");
        acc = -acc;
    }
    if (acc < min || acc > max) throw std::overflow_error("Value was either too large or too small.");
    return acc;
}

int64_t ToInteger(double value, int64_t min, int64_t max) {
    // NaN compares false with everything and would slip past the range test into an undefined
    // cast.
    if (std::isnan(value)) throw std::overflow_error("Value was either too large or too small.");
    const int saved = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so the mode is set for the call and
    // then restored: 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    // The 64-bit maximum becomes 2^63 as a double, so "greater than max" would let 2^63 itself
    // through; the last test catches it.
    if (r < static_cast<double>(min) || r > static_cast<double>(max) || r >= 9223372036854775807.0)
        throw std::overflow_error("Value was either too large or too small.");
    return static_cast<int64_t>(r);
}

double ToDouble(std::string_view text) {
    std::string_view s = Trim(text);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text, so "1.5x" is refused. A number outside the
    // range of double raises this same exception, not an overflow_error.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
        throw std::invalid_argument("Input string was not in a correct format.");
    return v;
}
}  // namespace UtilsDetail

float Utils::RoundTwoDecimals(float f) {
    const double d = static_cast<double>(f);
    // Infinities and NaN come back unchanged, as do values so large that a float has no fraction
    // left to round.
    if (!std::isfinite(d) || std::fabs(d) >= 1e16) return f;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // 0.125 becomes 12.5, then 12, and returns as 0.12; 0.375 becomes 37.5, then 38, and returns
    // as 0.38.
    const double r = std::nearbyint(d * 100.0) / 100.0;
    std::fesetround(saved);
    return static_cast<float>(r);
}

void Utils::SetParent(Engine::GameObject* parent, Engine::GameObject* child, bool reset) {
    if (!Engine::IsAlive(parent) || !Engine::IsAlive(child)) return;
    Engine::Transform* t = child->transform();
    t->SetParent(parent->transform(), false);
    if (reset) {
        t->setLocalPosition(Engine::Vector3::zero());
        t->setLocalRotation(Engine::Quaternion::identity());
        t->setLocalScale(Engine::Vector3::one());
        // Sets the layer on the child alone; this code does not walk down to its descendants.
        child->setLayer(parent->layer());
    }
}

// An object is created and returned even when parent is not alive; SetParent then does nothing,
// and the new object has no parent, reset or layer from here.
Engine::GameObject* Utils::NewGameObject(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::Create();
    if (!name.empty()) go->setName(name);
    SetParent(parent, go, true);
    return go;
}

Engine::GameObject* Utils::AddChildByGUI(Engine::GameObject* parent, const Engine::GameObject* prefab) {
    Engine::GameObject* clone = Engine::GameObject::Instantiate(prefab);
    if (clone && Engine::IsAlive(parent)) SetParent(parent, clone, true);
    return clone;
}

void Utils::ClearChild(Engine::Transform* t) {
    if (!Engine::IsAlive(t)) return;
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    for (int i = t->childCount() - 1; i >= 0; --i) Engine::Object::Destroy(t->GetChild(i)->gameObject());
}

Engine::GameObject* Utils::Child(const Engine::Transform* t, const std::string& name) {
    if (!Engine::IsAlive(t)) return nullptr;
    Engine::Transform* found = t->Find(name);
    return found ? found->gameObject() : nullptr;
}

// Searches from the parent, so t itself is among the candidates. A root object has no peers and
// gives null.
Engine::GameObject* Utils::Peer(const Engine::Transform* t, const std::string& name) {
    if (!Engine::IsAlive(t) || !t->parent()) return nullptr;
    return Child(t->parent(), name);
}

Engine::GameObject* Utils::Peer(const Engine::GameObject* go, const std::string& name) {
    return Engine::IsAlive(go) ? Peer(go->transform(), name) : nullptr;
}

float Utils::Random(float min, float max) { return Engine::Random::Range(min, max); }

int Utils::Random(int min, int max) { return Engine::Random::Range(min, max); }

// Draws first and redraws while the value is excluded. For the range 1 to 5 and the excluded ids
// 3, 3, 9 and 1, span is 4 and inRange ends as 1 and 3, so the result is 2 or 4.
int Utils::RandomId(int min, int max, const std::vector<int>* excluded) {
    int value = Random(min, max);
    // Computed in 64 bits because max - min can exceed an int, as with -2000000000 and 2000000000.
    if (!excluded) return value;
    // The range always yields min when max <= min.
    const int64_t span = max > min ? static_cast<int64_t>(max) - min : 1;
    // The excluded ids inside the range, sorted once: the draws below test each
    // value against them without walking the whole list again.
    std::vector<int> inRange;
    inRange.reserve(excluded->size());
    for (int id : *excluded)
        if (id >= min && static_cast<int64_t>(id) < static_cast<int64_t>(min) + span) inRange.push_back(id);
    if (!std::is_sorted(inRange.begin(), inRange.end())) std::sort(inRange.begin(), inRange.end());
    // Duplicates must go before counting: four copies of 3 would otherwise fill a span of 4 and
    // report it as used up. unique needs the sorted order from the line above.
    inRange.erase(std::unique(inRange.begin(), inRange.end()), inRange.end());
    // Must come before the redraw loop, which would never end if no value were free.
    if (static_cast<int64_t>(inRange.size()) >= span) {
        CLog::Error("RandomId: every id from " + std::to_string(min) + " to " + std::to_string(max) + " is in use");
        return -1;
    }
    while (std::binary_search(inRange.begin(), inRange.end(), value)) value = Random(min, max);
    return value;
}

// "item_12_7" gives "7", and a text that ends in "_" gives an empty string.
std::string Utils::Uid(const std::string& text) {
    const size_t pos = text.rfind('_');
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

void Utils::ResetShader(const Engine::Object*) {}

bool Utils::IsClickOnUI() {
    if (Engine::Input::touchCount() <= 0) return false;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    return PointerOverUIQuery ? PointerOverUIQuery(touch.position.x, touch.position.y) : true;
}

void Utils::LogForMat(const std::string& format, const std::vector<std::string>& args) {
    // A malformed format, or an index past args, throws out of Format before anything is logged.
    CLog::GFDefaultLog(Utility::Text::Format(format, args));
}

void ExtensionMethods::ResetTransformation(Engine::Transform* t) {
    // The position is set in world space but the rotation and scale are local, so a child of a
    // turned parent lands on the world origin and still turns with that parent.
    t->setPosition(Engine::Vector3::zero());
    t->setLocalRotation(Engine::Quaternion::identity());
    t->setLocalScale(Engine::Vector3::one());
}

void ExtensionMethods::SetVisible(Engine::GameObject* go, bool visible) {
    if (!go->activeSelf()) go->SetActive(true);
    // Hiding leaves the object active. The earlier scale is not stored, so showing it again gives
    // scale one whatever it was before.
    go->transform()->setLocalScale(visible ? Engine::Vector3::one() : Engine::Vector3::zero());
}

bool ExtensionMethods::IsVisible(const Engine::GameObject* go) {
    // Looks at the local scale alone: an inactive object with a non-zero scale counts as visible.
    return !(go->transform()->localScale() == Engine::Vector3::zero());
}

void GlobalVantorEngineAPI::Destroy(Engine::Object* obj) {
    if (Engine::IsAlive(obj)) Engine::Object::Destroy(obj);
}

void GlobalVantorEngineAPI::Destroy(Engine::Object* obj, float delaySeconds) {
    if (Engine::IsAlive(obj)) Engine::Object::Destroy(obj, delaySeconds);
}

Engine::Object* GlobalVantorEngineAPI::Instantiate(const Engine::Object* original) {
    if (auto* go = dynamic_cast<const Engine::GameObject*>(original)) return Engine::GameObject::Instantiate(go);
    // A component that is no longer alive falls through to the error line below and gives null.
    if (auto* c = dynamic_cast<const Engine::Component*>(original); c && Engine::IsAlive(c)) {
        // Copy the component's object and hand back the copy's component at the same place.
        const auto comps = c->gameObject()->components();
        // The position in the list links original and copy: a component at index 2 is answered
        // with the copy's component at index 2, or with null if the copy has fewer.
        const auto index = std::find(comps.begin(), comps.end(), c) - comps.begin();
        Engine::GameObject* copy = Engine::GameObject::Instantiate(c->gameObject());
        if (!copy) return nullptr;
        const auto copies = copy->components();
        return index < static_cast<long>(copies.size()) ? copies[static_cast<size_t>(index)] : nullptr;
    }
    Engine::Debug::LogError("The object you want to instantiate is null.");
    return nullptr;
}

Engine::Object* UIFormHelper::InstantiateUIForm(const Engine::Object* uiFormAsset) {
    return GlobalVantorEngineAPI::Instantiate(uiFormAsset);
}

void UIFormHelper::ReleaseUIForm(const void*, Engine::Object* uiFormInstance) {
    GlobalVantorEngineAPI::Destroy(uiFormInstance);
}

}  // namespace GameFramework
