/*
 * Parses a JSON text into a tree of JsonData nodes whose names and texts are copied into one arena
 * per parse. Control is recursive descent: GetJsonData takes the first bracket, ReadObject and
 * ReadArray call each other through nested values, and ReadScalar handles the rest. Beneath them
 * Next and TakeRun move position_ over the bytes, while current_ hands the character already taken
 * from one method to the next. Open objects share one member list and open arrays one element
 * list, each level owning the entries above its mark. The single buffer word_ is reused for names
 * and scalars, so its content must be copied before the next read.
 */
#include "serialization/json/JsonHelper.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "core/util/Encoding.h"
#include "serialization/json/JsonText.h"

namespace GameFramework {
namespace {

// "0" or an optional "-" and 1 to 15 digits without a leading zero: a text that a
// double holds exactly and writes back the same.
bool IsPlainInteger(std::string_view t) {
    // A lone "-" leaves i at 0, so the loop below meets the "-" itself and rejects it.
    size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
    const size_t digits = t.size() - i;
    // Fifteen digits reach at most 999999999999999, which is below 2^53, so the double is exact.
    // Longer numbers go through ParseDouble and keep their source text.
    if (digits == 0 || digits > 15) return false;
    // "-0" fails here because its size is 2; the integer path would turn it into 0 and lose the
    // sign. "007" fails as well, since it would be written back as 7.
    if (t[i] == '0') return t.size() == 1;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

}  // namespace

// The narrowed ranges for the second byte shut out overlong forms (E0, F0), surrogates (ED) and
// values above U+10FFFF (F4). A broken sequence counts only the bytes that fitted: E2 82 followed
// by "a" gives 2, so the "a" is read as its own character. The caller must pass a position below
// length_, because byte(0) is read unchecked.
int32_t JsonHelper::SequenceLength(int32_t at) const {
    const auto byte = [&](int32_t i) { return static_cast<unsigned char>(text_[static_cast<size_t>(at + i)]); };
    const auto cont = [&](int32_t i, unsigned lo, unsigned hi) {
        return at + i < length_ && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned c = byte(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 1;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)) return 1;
        return cont(2, 0x80, 0xBF) ? 3 : 2;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)) return 1;
        if (!cont(2, 0x80, 0xBF)) return 2;
        return cont(3, 0x80, 0xBF) ? 4 : 3;
    }
    return 1;
}

// A four-byte character is returned twice as kOther. The first time position_ stays at its start,
// so AppendCurrent copies nothing; the second call moves on by 4 and AppendCurrent then copies all
// four bytes. Either way the bytes are copied once, also when TakeRun follows the first half, as
// it starts from the unmoved position_.
int JsonHelper::Next() {
    if (pendingLow_) {
        // The second half of a character outside the basic plane.
        pendingLow_ = false;
        currentPos_ = position_;
        position_ += 4;
        return kOther;
    }
    while (position_ < length_) {
        const unsigned char c = static_cast<unsigned char>(text_[static_cast<size_t>(position_)]);
        currentPos_ = position_;
        if (c < 0x80) {
            ++position_;
            if (c == '\r' || c == '\n') continue;
            return c;
        }
        const int32_t n = SequenceLength(position_);
        if (n == 4) {
            pendingLow_ = true;  // its first half; the sequence is taken with the second
            return kOther;
        }
        position_ += n;
        return kOther;
    }
    // With currentPos_ and position_ both at the end, AppendCurrent adds nothing and further calls
    // keep returning kEnd.
    currentPos_ = length_;
    return kEnd;
}

int JsonHelper::NextSignificant() {
    for (;;) {
        const int c = Next();
        if (c != ' ') return c;
    }
}

// Without clearing pendingLow_, the following Next would report a second half and jump four bytes
// from the new position.
void JsonHelper::Seek(int32_t position) {
    position_ = position;
    pendingLow_ = false;
}

void JsonHelper::AppendCurrent(std::string& out) const {
    if (position_ > currentPos_) out.append(text_.data() + currentPos_, static_cast<size_t>(position_ - currentPos_));
}

// ReadObject and ReadArray undo this with --depth_ before they return; after a throw the count
// stays raised until GetJsonData resets it. Level 256 is still read, level 257 throws.
void JsonHelper::Enter() {
    if (++depth_ > MaxDepth) throw JsonReadError("JSON nesting is deeper than " + std::to_string(MaxDepth) + " levels.");
}

namespace {
// The readers' working lists, kept per thread so that parse after parse reuses
// them; a list grown past this many entries is given back after its parse.
constexpr size_t kKeptScratch = 4096;
}  // namespace

thread_local std::vector<JsonData::Member> JsonHelper::tMembers_;
thread_local std::vector<JsonData> JsonHelper::tElements_;

JsonDataPtr JsonHelper::GetJsonData(std::string_view text) {
    // Borrow the thread's working lists for this parse; give them back (empty)
    // however it ends.
    members_.swap(tMembers_);
    elements_.swap(tElements_);
    struct Return {
        JsonHelper& r;
        ~Return() {
            // Nodes left by a failed parse go before the arena their parts live in.
            r.members_.clear();
            r.elements_.clear();
            r.arena_.reset();
            if (r.members_.capacity() > kKeptScratch) std::vector<JsonData::Member>().swap(r.members_);
            if (r.elements_.capacity() > kKeptScratch) std::vector<JsonData>().swap(r.elements_);
            r.members_.swap(tMembers_);
            r.elements_.swap(tElements_);
        }
    } giveBack{*this};
    // Positions are int32_t, so a longer text could not be indexed.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw JsonReadError("JSON text is too long.");
    // This is a view, so the caller's buffer has to stay alive and unchanged until the parse ends.
    text_ = text;
    length_ = static_cast<int32_t>(text.size());
    position_ = 0;
    depth_ = 0;
    pendingLow_ = false;
    reachedClose_ = false;
    // The slots still point into the previous parse's arena, which this reader has let go.
    // InternName would compare against those characters and hand them out again.
    for (Name& n : names_) n = Name{};
    current_ = NextSignificant();
    if (current_ != '{' && current_ != '[') return nullptr;
    arena_ = JsonArena::Create();
    arena_->Expect(text.size());
    // Being declared after giveBack, root is destroyed before it, so a throw drops the half-read
    // node while arena_ is still held.
    JsonData root;
    if (current_ == '{')
        ReadObject(root);
    else
        ReadArray(root);
    // The return value is built before giveBack resets arena_.
    return JsonDataPtr(arena_, arena_->Adopt(std::move(root)));
}

// For {"a":1} the first call starts with current_ at "{", which adds nothing; TakeRun then stops
// at the opening quote, copies a up to the closing quote, and stops at ":", which is left in
// current_. For later members current_ is usually the opening quote, or the first letter if
// ReadWord has already taken that quote.
void JsonHelper::ReadName(std::string& out) {
    // Everything up to ":" but quotes and "{", starting with `current`, stopping
    // early at "}" or the end of the text.
    int c = current_;
    if (c == ':' || c == '}' || c == kEnd) return;
    if (c == '\\')
        ReadEscape(out);
    else if (c == kOther)
        AppendCurrent(out);
    else if (c != '"' && c != '{')
        out.push_back(static_cast<char>(c));
    // Then whole runs at a time: only the ASCII characters named above and line
    // breaks are special (other characters are copied as they are).
    for (;;) {
        const int ch = TakeRun<':', '}', '"', '{', '\\'>(out);
        if (ch == kEnd || ch == ':' || ch == '}') {
            current_ = ch;
            return;
        }
        // The decoded character goes straight into out, so an escaped quote becomes part of the
        // name instead of being dropped as a delimiter.
        if (ch == '\\') ReadEscape(out);
    }
}

// The name must not be empty, as front() and back() are read; ReadObject leaves its loop before
// that can happen. For "id" the slot is (2*31 + 105*7 + 100) % 64 = 1. A different name with the
// same slot takes it over, and the earlier one gets a second copy when it is met again. Equal
// names can therefore have different pointers, while the older copies stay in the arena for the
// keys that use them.
const char* JsonHelper::InternName(std::string_view name) {
    const size_t h = (name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                      static_cast<unsigned char>(name.back())) % std::size(names_);
    Name& slot = names_[h];
    if (slot.text && slot.len == name.size() && std::memcmp(slot.text, name.data(), name.size()) == 0) return slot.text;
    slot.text = arena_->CopyText(name);
    slot.len = static_cast<uint32_t>(name.size());
    return slot.text;
}

bool JsonHelper::ReadObject(JsonData& out) {
    Enter();
    std::vector<JsonData::Member>& stack_ = members_;
    // Nested objects push above this mark and erase their entries before returning, so from here
    // to the end the list holds only this object's members. Positions are kept as indexes because
    // a nested read may reallocate the list.
    const size_t mark = stack_.size();
    // Members by name, once an object has many.
    constexpr size_t kLinearMembers = 32;
    std::unique_ptr<std::unordered_map<std::string_view, size_t>> byName;
    // The first pass runs with current_ still at this object's own "{", which ReadName passes
    // over.
    while (current_ != '}' && position_ < length_) {
        if (current_ == kEnd) break;
        if (current_ != ',') {
            word_.clear();
            ReadName(word_);
            const std::string_view trimmed = JsonText::Trim(word_);
            // An empty object ends here: ReadName stops at "}" and leaves it in current_, so the
            // object still counts as closed.
            if (trimmed.empty()) break;
            JsonData::Member slot;
            slot.key.alt = 6;
            // The name has to be interned before the value is read, because trimmed views word_
            // and ReadMemberValue overwrites that buffer.
            slot.key.u.p = InternName(trimmed);
            slot.key.len = static_cast<uint32_t>(trimmed.size());
            // A null member stays in the object, marked by the flag, whereas ReadArray drops a
            // null element.
            if (!ReadMemberValue(slot.node)) slot.node.flags_ |= JsonData::kNullChild;
            // A repeated name replaces the earlier value and keeps its place.
            const std::string_view name = slot.key.text();
            size_t found = stack_.size();
            if (byName) {
                auto it = byName->find(name);
                if (it != byName->end()) found = it->second;
            } else {
                for (size_t i = mark; i < stack_.size(); ++i) {
                    const JsonData::Key& k = stack_[i].key;
                    // Interned names mostly share their characters.
                    if (k.len == name.size() && (k.u.p == name.data() || std::memcmp(k.u.p, name.data(), k.len) == 0)) {
                        found = i;
                        break;
                    }
                }
            }
            // With {"a":1,"b":2,"a":3} the third member finds index mark, so the result is a=3
            // followed by b=2.
            if (found != stack_.size()) {
                stack_[found].node = std::move(slot.node);
            } else {
                stack_.push_back(std::move(slot));
                if (byName) {
                    byName->emplace(name, stack_.size() - 1);
                } else if (stack_.size() - mark > kLinearMembers) {
                    // Built when the 33rd distinct member arrives, from all members so far. The
                    // stored values are indexes into the whole shared list, not offsets from mark.
                    byName = std::make_unique<std::unordered_map<std::string_view, size_t>>();
                    for (size_t i = mark; i < stack_.size(); ++i) byName->emplace(stack_[i].key.text(), i);
                }
            }
        }
        current_ = NextSignificant();
    }
    // Inner levels leave the flag alone; only the outermost value decides it.
    if (depth_ == 1) reachedClose_ = current_ == '}';
    arena_->SetMembers(out, stack_.data() + mark, stack_.size() - mark);
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
    --depth_;
    return true;
}

bool JsonHelper::ReadMemberValue(JsonData& out) {
    current_ = NextSignificant();
    if (current_ == '{') return ReadObject(out);
    if (current_ == '[') return ReadArray(out);
    return ReadScalar(out);
}

bool JsonHelper::ReadArray(JsonData& out) {
    Enter();
    const size_t mark = elements_.size();
    for (;;) {
        current_ = NextSignificant();
        if (current_ == ']' || current_ == kEnd) break;
        if (current_ == ',') continue;
        // A "}" where an element should be is malformed; it is skipped.
        if (current_ == '}') continue;
        JsonData v;
        const bool has = current_ == '{' ? ReadObject(v) : current_ == '[' ? ReadArray(v) : ReadScalar(v);
        // The element is added after its own nested values are finished and erased, so elements of
        // different levels never mix. [1,null,2] yields two elements.
        if (has) elements_.push_back(std::move(v));  // JSON nulls inside arrays are dropped
    }
    if (depth_ == 1) reachedClose_ = current_ == ']';
    arena_->SetElements(out, elements_.data() + mark, elements_.size() - mark);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(mark), elements_.end());
    --depth_;
    return true;
}

// A comma or quote is consumed, but a closing bracket is put back, since the caller's loop needs
// to see it to end. In {"a":1 "b":2} the word is "1 " and the quote before b is gone, which
// ReadName tolerates.
void JsonHelper::ReadWord(std::string& out) {
    for (;;) {
        const int ch = TakeRun<',', '"', '}', ']'>(out);
        if (ch == '}' || ch == ']') {
            // Read again by the enclosing object or array.
            position_ = currentPos_;
            return;
        }
        if (ch == kEnd || ch == ',' || ch == '"') return;
    }
}

// Digits are taken through Next, so line breaks between them are skipped. "0041" runs through 0,
// 0, 4 and 65. On failure the position is already past the offending character and the caller has
// to seek back.
bool JsonHelper::ReadHex4(uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = Next();
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        unit = unit * 16 + d;
    }
    return true;
}

void JsonHelper::ReadEscape(std::string& out) {
    const int32_t afterBackslash = position_;
    const int c = Next();
    switch (c) {
        case '"': out.push_back('"'); return;
        case '\\': out.push_back('\\'); return;
        case '/': out.push_back('/'); return;
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case 'u': {
            uint32_t unit;
            if (!ReadHex4(unit)) break;
            char32_t cp = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // A high surrogate pairs with a following \uDC00..\uDFFF.
                const int32_t afterFirst = position_;
                uint32_t low;
                if (Next() == '\\' && Next() == 'u' && ReadHex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    Seek(afterFirst);
                    cp = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                cp = 0xFFFD;
            }
            Encoding::AppendUtf8(out, cp);
            return;
        }
        default: break;
    }
    // No escape: the backslash stands for itself and what follows is read as usual.
    out.push_back('\\');
    Seek(afterBackslash);
}

// Starts behind the opening quote and consumes the closing one. If the text ends first, what was
// collected so far is the value.
void JsonHelper::ReadText(std::string& out) {
    for (;;) {
        const int ch = TakeRun<'"', '\\'>(out);
        if (ch == kEnd || ch == '"') return;
        if (ch == '\\') ReadEscape(out);
    }
}

bool JsonHelper::ReadScalar(JsonData& node) {
    const int first = current_;
    const int32_t firstPos = currentPos_;
    word_.clear();
    if (first == '"') {
        ReadText(word_);
        node.SetText(arena_->CopyText(word_), static_cast<uint32_t>(word_.size()));
        node.vkind_ = JsonData::kVString;
        node.kind_ = JsonData::kString;
        return true;
    }
    if (first == 't' || first == 'T' || first == 'f' || first == 'F') {
        word_.push_back(static_cast<char>(first));
        ReadWord(word_);
        node.num_.b = JsonText::EqualsLower(word_, "true");
        node.vkind_ = JsonData::kVBool;
        node.kind_ = JsonData::kBool;
        return true;
    }
    if (first == 'n' || first == 'N') {
        ReadWord(word_);
        return false;
    }
    // The first character may be outside ASCII, where current_ holds only kOther, so its bytes are
    // copied from the text.
    if (first != kEnd) AppendCurrent(word_);
    ReadWord(word_);
    if (JsonText::EqualsLower(word_, "null")) return false;
    // ReadWord may already have consumed a comma behind the bracket. In {"a":{"b":},"c":1} the
    // seek returns to the inner "}", which closes the inner object, and the comma is then read
    // again by the outer one.
    if (word_ == "}" || word_ == "]") {
        // A missing value: the enclosing object reads that bracket again.
        Seek(firstPos);
        return false;
    }
    const std::string_view trimmed = JsonText::Trim(word_);
    if (IsPlainInteger(trimmed)) {
        // The source text is the value's own decimal: exact in a double, and
        // nothing to keep.
        int64_t n = 0;
        for (char ch : trimmed)
            if (ch != '-') n = n * 10 + (ch - '0');
        node.num_.d = static_cast<double>(trimmed[0] == '-' ? -n : n);
        node.vkind_ = JsonData::kVDouble;
        node.kind_ = JsonData::kNumber;
        node.flags_ |= JsonData::kIntegerText;
        return true;
    }
    // Throws for a word that is no number, which ends the whole parse.
    const double v = JsonText::ParseDouble(trimmed);
    node.num_.d = v;
    node.vkind_ = JsonData::kVDouble;
    node.kind_ = JsonData::kNumber;
    // The source text is kept because the double may not reproduce it, as with 1.50 or a 20-digit
    // integer.
    node.SetText(arena_->CopyText(trimmed), static_cast<uint32_t>(trimmed.size()));
    node.flags_ |= JsonData::kNumberText;
    return true;
}

}  // namespace GameFramework
