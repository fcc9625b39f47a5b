/*
 * Turns a format string and a list of type-erased arguments into text, and splits lines and builds
 * display names beside that. The Format overloads reduce their values to FormatArg entries,
 * FormatArgs picks the buffer to write into, and AppendFormat parses the string and calls each
 * entry's append function. The entries hold pointers, not copies, so the values must outlive the
 * call. The buffer and its in-use flag belong to the thread, so calls on different threads share
 * no state here.
 */
#include "core/util/UtilityText.h"

#include <stdexcept>

#include "core/base/GameFrameworkException.h"
#include "core/util/Regex.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {
namespace Utility {
namespace TextDetail {
namespace {

const char kBadFormat[] = "Input string was not in a correct format.";
const char kBadIndex[] = "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

// Length of a UTF-8 text in UTF-16 code units: one per character, two for a
// character outside the basic plane (a four-byte sequence).
size_t Utf16Length(std::string_view s) {
    size_t n = 0;
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) are skipped, so a character counts once, at its lead byte:
        // C3 A9 gives 1, and F0 9F 98 80 gives 2.
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace

// Makes one pass from left to right and writes as it goes. When a later item is malformed, the
// text before it is already in out as the exception leaves, so a caller that catches it must not
// treat out as unchanged.
void AppendFormat(std::string& out, std::string_view f, const FormatArg* args, size_t count) {
    const size_t n = f.size();
    size_t i = 0;
    while (i < n) {
        // Copy the literal run up to the next brace.
        size_t j = i;
        while (j < n && f[j] != '{' && f[j] != '}') ++j;
        out.append(f.substr(i, j - i));
        if (j >= n) return;
        const char brace = f[j];
        // Testing for a doubled brace before an item makes "{{0}}" print "{0}" without reading any
        // argument.
        if (j + 1 < n && f[j + 1] == brace) {  // "{{" or "}}"
            out.push_back(brace);
            i = j + 2;
            continue;
        }
        if (brace == '}') throw std::invalid_argument(kBadFormat);
        // A format item: index, optional ",alignment", optional ":format", "}".
        size_t k = j + 1;
        if (k >= n || f[k] < '0' || f[k] > '9') throw std::invalid_argument(kBadFormat);
        size_t index = 0;
        while (k < n && f[k] >= '0' && f[k] <= '9') {
            index = index * 10 + static_cast<size_t>(f[k] - '0');
            // The cap stops a long digit run from overflowing. An index of 1000000 or more is
            // therefore reported as a bad format, not as a bad index.
            if (index >= 1000000) throw std::invalid_argument(kBadFormat);
            ++k;
        }
        while (k < n && f[k] == ' ') ++k;
        long alignment = 0;
        if (k < n && f[k] == ',') {
            ++k;
            while (k < n && f[k] == ' ') ++k;
            bool left = false;
            if (k < n && f[k] == '-') {
                left = true;
                ++k;
            }
            if (k >= n || f[k] < '0' || f[k] > '9') throw std::invalid_argument(kBadFormat);
            while (k < n && f[k] >= '0' && f[k] <= '9') {
                alignment = alignment * 10 + (f[k] - '0');
                if (alignment >= 1000000) throw std::invalid_argument(kBadFormat);
                ++k;
            }
            if (left) alignment = -alignment;
            while (k < n && f[k] == ' ') ++k;
        }
        std::string_view spec;
        if (k < n && f[k] == ':') {
            const size_t from = k + 1;
            // The format part ends at the first "}", and an inner "{" is refused, so a brace
            // cannot be escaped here. The loop leaves k on the closing brace for the check below.
            while (k < n && f[k] != '}') {
                if (f[k] == '{') throw std::invalid_argument(kBadFormat);
                ++k;
            }
            spec = f.substr(from, k - from);
        }
        if (k >= n || f[k] != '}') throw std::invalid_argument(kBadFormat);
        // Checked only after the whole item has parsed, and before args is read; with a count of
        // zero args may be null.
        if (index >= count) throw std::invalid_argument(kBadIndex);
        // Kept as an offset, not a pointer, because appending the value may reallocate out.
        const size_t start = out.size();
        args[index].append(out, args[index].value, spec);
        if (alignment != 0) {
            const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            const size_t len = Utf16Length(std::string_view(out).substr(start));
            if (len < width) {
                // For "{0,6}" and "abc" the width is 6 and the length 3, so three spaces go in
                // before the value; "{0,-6}" puts them after it.
                if (alignment > 0)
                    out.insert(start, width - len, ' ');
                else
                    out.append(width - len, ' ');
            }
        }
        i = k + 1;
    }
}

std::string FormatArgs(FormatText format, const FormatArg* args, size_t count) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    // The thread's builder; a value whose text form formats again (a nested call)
    // gets a builder of its own so the outer text is not cleared under it.
    thread_local std::string builder = [] {
        std::string s;
        s.reserve(1024);
        return s;
    }();
    thread_local bool inUse = false;
    if (inUse) {
        std::string local;
        AppendFormat(local, format.View(), args, count);
        return local;
    }
    inUse = true;
    // Clears the flag on every exit, also when a bad format or a value's append throws; otherwise
    // later calls on this thread would all take the local path.
    struct Release {
        ~Release() { inUse = false; }
    } release;
    // Also drops text left behind by an earlier call that threw.
    builder.clear();
    AppendFormat(builder, format.View(), args, count);
    // Returns a copy, since a thread_local is not moved from, so the builder keeps its capacity.
    return builder;
}

}  // namespace TextDetail

std::string Text::Format(FormatText format, const std::vector<std::string>& args) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    // Up to eight arguments need no heap array.
    constexpr size_t kInline = 8;
    TextDetail::FormatArg inlineArgs[kInline];
    std::vector<TextDetail::FormatArg> heapArgs;
    TextDetail::FormatArg* list = inlineArgs;
    if (args.size() > kInline) {
        heapArgs.resize(args.size());
        list = heapArgs.data();
    }
    for (size_t i = 0; i < args.size(); ++i) list[i] = TextDetail::MakeArg(args[i]);
    return TextDetail::FormatArgs(format, list, args.size());
}

std::string Text::Format(FormatText format, const std::vector<std::string>* args) {
    if (format.IsNull()) throw GameFrameworkException("Format is invalid.");
    if (!args) throw GameFrameworkException("Args is invalid.");
    return Format(format, *args);
}

std::vector<std::string> Text::SplitToLines(const char* text) {
    if (!text) return {};
    return SplitToLines(std::string_view(text));
}

// "a\r\n\nb\n" gives "a", "" and "b": the pair is stepped over as one break, and the loop ends
// once pos reaches the size.
std::vector<std::string> Text::SplitToLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t brk = pos;
        while (brk < text.size() && text[brk] != '\r' && text[brk] != '\n') ++brk;
        lines.emplace_back(text.substr(pos, brk - pos));
        if (brk >= text.size()) break;
        pos = brk + 1;
        if (text[brk] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

std::string Text::GetFullName(std::type_index type, std::string_view name) {
    std::string full = Engine::TypeRegistry::FullName(type);
    if (name.empty()) return full;
    return Format("{0}.{1}", full, name);
}

std::string Text::FieldNameForDisplay(std::string_view fieldName) {
    if (fieldName.empty()) return std::string();
    std::string s = Regex::Cached("^m_").Replace(fieldName, "");
    // Puts a space before a capital that follows a lowercase letter or precedes one: "HPValue"
    // becomes "HP Value". A leading capital can gain a space too, hence the trim below.
    s = Regex::Cached("((?<=[a-z])[A-Z]|[A-Z](?=[a-z]))").Replace(s, " $1");
    // Leading white space off.
    size_t first = 0;
    while (first < s.size() && (s[first] == ' ' || s[first] == '\t' || s[first] == '\n' || s[first] == '\r' ||
                                s[first] == '\v' || s[first] == '\f'))
        ++first;
    return s.substr(first);
}

}  // namespace Utility
}  // namespace GameFramework
