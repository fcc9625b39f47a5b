/*
 * Expands platform/AndroidCalls.def twice: into the constexpr row array, then into one wrapper
 * function for each row whose class is not None. A wrapper packs its parameters into tagged values
 * and passes them with its row id to Invoke, which finds the class handle, makes the static call,
 * logs it and returns the result for the wrapper to unpack. Row ids are named after line numbers
 * in the table and counted in its order, so enum, array and wrappers agree only while they all
 * expand the same table.
 */
#include "sdk/android/AndroidCalls.h"

#include "core/log/CLog.h"
#include "core/base/ObjectText.h"

namespace GameFramework {
namespace {

// A parameter's third cell is pasted onto this prefix to give the row's hidden flag; a word other
// than Shown or Hidden does not compile.
#define GF_ROW_VIS_Shown false
#define GF_ROW_VIS_Hidden true
// Index 0 is the placeholder and expands to nothing, so real parameters start at 1. An element
// (Int, pos, Hidden) becomes AndroidCallParam{"pos", AndroidKind::Int, true}.
#define GF_ROW_PARAM(r, d, i, e) BOOST_PP_IF(i, GF_ROW_PARAM_N, GF_SDK_EAT2)(i, e)
#define GF_ROW_PARAM_N(i, e) \
    AndroidCallParam{BOOST_PP_STRINGIZE(GF_SDK_NAME(e)), Engine::AndroidKind::GF_SDK_KIND(e), BOOST_PP_CAT(GF_ROW_VIS_, GF_SDK_VIS(e))},

// Indexed directly by AndroidRowId. Unused parameter cells keep their defaults, and a row with
// more than 8 parameters does not compile, because the params array is fixed at that size.
constexpr AndroidCallRow kRows[] = {
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params)                 \
    AndroidCallRow{#Family,                                                                                  \
                   #Operation,                                                                               \
                   Method,                                                                                   \
                   Engine::AndroidKind::Result,                                                              \
                   AndroidClassSlot::Class,                                                                  \
                   AndroidLogChannel::Log,                                                                   \
                   AndroidLineShape::Line,                                                                   \
                   {{GF_SDK_EACH(GF_ROW_PARAM, Params)}},                                                    \
                   GF_SDK_PARAM_COUNT(Params)},
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
};
// The enum counts from 0, so its last entry equals the number of ids; the array must hold exactly
// that many rows for an id to work as an index.
static_assert(std::size(kRows) == kAndroidRowCount);

// Goes by the kind the value really holds, not the one its row declares, so each std::get matches
// its alternative. An array adds only its kind name; its elements stay out of the log.
void AppendValue(std::string& out, const Engine::AndroidValue& v) {
    switch (Engine::KindOf(v)) {
        case Engine::AndroidKind::None: break;
        case Engine::AndroidKind::Bool: AppendText(out, std::get<bool>(v)); break;
        case Engine::AndroidKind::Int: AppendText(out, std::get<int32_t>(v)); break;
        case Engine::AndroidKind::Long: AppendText(out, std::get<int64_t>(v)); break;
        case Engine::AndroidKind::Float: AppendText(out, std::get<float>(v)); break;
        case Engine::AndroidKind::Text: AppendText(out, std::get<Engine::AndroidText>(v)); break;
        case Engine::AndroidKind::IntArray:
        case Engine::AndroidKind::TextArray: out += Engine::AndroidKindName(Engine::KindOf(v)); break;
    }
}

// The default serves the SDK channel; Invoke sorts out Silent before it asks.
LogTAG TagOf(AndroidLogChannel channel) {
    switch (channel) {
        case AndroidLogChannel::Ads: return LogTAG::Ads;
        case AndroidLogChannel::Report: return LogTAG::Report;
        default: return LogTAG::SDK;
    }
}

}  // namespace

std::span<const AndroidCallRow> AndroidCallTable::Rows() { return kRows; }

// With a method "foo", a shown Int pos of 3, a hidden Text key and a Bool result of true, the line
// is "调用安卓foo:: pos[3]key[] 返回值为：[True]". Nothing separates one parameter from the next.
std::string AndroidCallTable::LogLine(const AndroidCallRow& row, std::span<const Engine::AndroidValue> args,
                                      const Engine::AndroidValue& result) {
    const bool hasResult = row.result != Engine::AndroidKind::None;
    std::string line = "调用安卓";
    line += row.method;
    line += hasResult ? ":: " : ": ";
    if (row.line == AndroidLineShape::WideColon) line += ' ';
    // Bounded by both counts: missing arguments end the list early and surplus ones are not
    // printed, so neither array is read past its end.
    for (size_t i = 0; i < row.paramCount && i < args.size(); ++i) {
        line += row.params[i].name;
        line += '[';
        if (!row.params[i].hidden) AppendValue(line, args[i]);
        line += ']';
    }
    if (hasResult) {
        line += " 返回值为：[";
        // The brackets are written even for a hidden result, which therefore looks the same in the
        // log as a null text.
        if (row.line != AndroidLineShape::HideResult) AppendValue(line, result);
        line += ']';
    }
    return line;
}

// The id must name a real row; kAndroidRowCount is only the count. The kind requested from the
// call is the row's own, which is what lets the wrapper unpack the result with a fixed type.
Engine::AndroidValue AndroidCallTable::Invoke(AndroidRowId id, std::span<const Engine::AndroidValue> args) {
    const AndroidCallRow& row = kRows[id];
    Engine::AndroidValue result = AndroidClass::Get(row.classSlot).CallStatic(row.method, row.result, args);
    if (row.log != AndroidLogChannel::Silent) {
        const LogTAG tag = TagOf(row.log);
        // Asked before the line is built, so a channel that does not pass costs no text
        // formatting.
        if (CLog::Passes(tag)) {
            const std::string line = LogLine(row, args, result);
            switch (row.log) {
                case AndroidLogChannel::Ads: CLog::AdsLog(line); break;
                case AndroidLogChannel::Report: CLog::ReportLog(line); break;
                default: CLog::SDKLog(line); break;
            }
        }
    }
    return result;
}

// The wrappers: one body each, through Invoke.
#define GF_WRAP_VALUE(r, d, i, e) BOOST_PP_IF(i, GF_WRAP_VALUE_N, GF_SDK_EAT2)(i, e)
// Chooses the variant alternative by the kind's number instead of by the argument's type, so the
// order of AndroidKind must match the order of the alternatives in AndroidValue.
#define GF_WRAP_VALUE_N(i, e)                                                                               \
    GF_SDK_SEP(i)                                                                                           \
    Engine::AndroidValue(std::in_place_index<static_cast<size_t>(Engine::AndroidKind::GF_SDK_KIND(e))>, \
                         GF_SDK_NAME(e))
#define GF_WRAP_RETURN_None(expr) (void)(expr)
// If the result holds another kind than the row declares, std::get throws std::bad_variant_access
// to the wrapper's caller.
#define GF_WRAP_RETURN_Bool(expr) return std::get<bool>(expr)
#define GF_WRAP_RETURN_Int(expr) return std::get<int32_t>(expr)
#define GF_WRAP_RETURN_Long(expr) return std::get<int64_t>(expr)
#define GF_WRAP_RETURN_Float(expr) return std::get<float>(expr)
#define GF_WRAP_RETURN_Text(expr) return std::get<Engine::AndroidText>(expr)
// A row of family Ads, operation Foo, result Bool and one Int parameter pos becomes bool
// AdsAndroid::Foo(int32_t pos), with a one-element args array. The array lives until the wrapper
// returns, so the span given to Invoke stays valid throughout the call.
#define GF_ANDROID_WRAPPER_DEF(Family, Operation, Result, Params)                                            \
    GF_SDK_RESULT(Result) Family##Android::Operation(GF_SDK_PARAMS(Params)) {                                \
        const std::array<Engine::AndroidValue, GF_SDK_PARAM_COUNT(Params)> args{{GF_SDK_EACH(GF_WRAP_VALUE, Params)}}; \
        BOOST_PP_CAT(GF_WRAP_RETURN_, Result)(AndroidCallTable::Invoke(GF_SDK_ROW_ID, args));                \
    }
#define GF_ANDROID_WRAPPER_NONE(Family, Operation, Result, Params)
// Rows of class None get no wrapper but still take an id and an array entry. A new class in the
// table needs both a GF_SDK_HAS_ANDROID_ macro and an AndroidClassSlot enumerator.
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params)                 \
    BOOST_PP_IIF(GF_SDK_HAS_ANDROID(Class), GF_ANDROID_WRAPPER_DEF, GF_ANDROID_WRAPPER_NONE)(Family, Operation, \
                                                                                             Result, Params)
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL

}  // namespace GameFramework
