// The general helpers beside well-known equivalents: the composite formatter against
// fmt::format, the regular-expression helpers against PCRE2 used directly and
// std::regex, and the big-number display text of 20- and 200-digit amounts.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

// pcre2.h needs this width defined before it is included; 8 maps the generic names such as
// pcre2_match to the functions for 8-bit code units, which fit std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <regex>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/util/BigNumExtension.h"
#include "core/util/StringTools.h"
#include "core/util/Utility.h"
#include "platform/Log.h"
#include "tests/support/CountingAllocator.h"

namespace {

using GameFramework::BigInteger;
using GameFramework::BigNumExtension;
using GameFramework::StringTools;
using GameFramework::Utility::Text;

const std::string kName = "player_one";

// ---- composite formatting ----

std::string OursFormat(int i) { return Text::Format("{0} scored {1} points in {2:F2} s (id {3:x8})", kName, i, 12.3456, 255); }
// The fmt specifiers mirror the composite ones: .2f for F2 and 08x for x8, so 12.3456 prints as
// 12.35 and 255 as 000000ff.
std::string FmtFormat(int i) { return fmt::format("{} scored {} points in {:.2f} s (id {:08x})", kName, i, 12.3456, 255); }
std::string OursFloatsG() { return Text::Format("{0} {1}", 0.1f, 3.14159265358979); }
// 7 and 15 digits are spelled out because the composite side uses them as its defaults for float
// and double; at 7 digits 0.1f prints as 0.1.
std::string FmtFloatsG() { return fmt::format("{:.7G} {:.15G}", 0.1f, 3.14159265358979); }

void BM_UtilityTextFormat(benchmark::State& state) {
    // Compared once, outside the timed loop; when the texts differ the function returns before any
    // iteration runs.
    if (!BenchSupport::Same(state, "composite format", OursFormat(7), FmtFormat(7))) return;
    // BENCHMARK registers a function under its own name, so renaming BM_FmtFormat means changing
    // this string as well.
    BenchSupport::Versus(state, "BM_FmtFormat");
    int i = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        // A new counter per iteration is part of the timed work, and BM_FmtFormat carries the same
        // one, so the two times stay comparable.
        TestSupport::AllocationCounter counter;
        std::string s = OursFormat(++i);
        allocations += counter.count();
        benchmark::DoNotOptimize(s);
    }
    // kAvgIterations divides the total by the iteration count: 3000 allocations over 1000
    // iterations show as 3.
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UtilityTextFormat);

void BM_FmtFormat(benchmark::State& state) {
    int i = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        TestSupport::AllocationCounter counter;
        std::string s = FmtFormat(++i);
        allocations += counter.count();
        benchmark::DoNotOptimize(s);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FmtFormat);

void BM_UtilityTextFormatFloatsG(benchmark::State& state) {
    if (!BenchSupport::Same(state, "general float format", OursFloatsG(), FmtFloatsG())) return;
    BenchSupport::Versus(state, "BM_FmtFormatFloatsG");
    for (auto _ : state) benchmark::DoNotOptimize(OursFloatsG());
}
BENCHMARK(BM_UtilityTextFormatFloatsG);

void BM_FmtFormatFloatsG(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FmtFloatsG());
}
BENCHMARK(BM_FmtFormatFloatsG);

// ---- regular expressions ----

std::string MatchText() {
    std::string s;
    // Each round adds two numbers, so the text holds 400 matches; i = 2 adds "item74 costs 26; ".
    for (int i = 0; i < 200; ++i) s += "item" + std::to_string(i * 37) + " costs " + std::to_string(i * 13) + "; ";
    return s;
}
const std::string kMatchText = MatchText();
const char kNumberPattern[] = "[0-9]+";

std::string MailText() {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "user" + std::to_string(i) + "@host" + std::to_string(i % 7) + " ";
    return s;
}
const std::string kMailText = MailText();
// Group 1 is the user and group 2 the host; the replacement swaps them, so "user8@host1" becomes
// "host1 at user8".
const char kMailPattern[] = "(\\w+)@(\\w+)";
const char kMailReplacement[] = "$2 at $1";

// PCRE2 used directly: the pattern compiled once (JIT), its match data kept.
struct Pcre2 {
    explicit Pcre2(const char* pattern) {
        int err;
        PCRE2_SIZE off;
        // The pattern's length comes from its closing zero, and PCRE2_UTF makes pattern and
        // subject count as UTF-8.
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &err, &off, nullptr);
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        // Sized from the compiled pattern, so it must follow pcre2_compile: the mail pattern gets
        // three offset pairs, the whole match and two groups.
        md = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~Pcre2() {
        pcre2_match_data_free(md);
        pcre2_code_free(code);
    }
    // The object owns both raw pointers; a copy would free them a second time.
    Pcre2(const Pcre2&) = delete;
    Pcre2& operator=(const Pcre2&) = delete;

    // Although const, this writes each match into the shared md, so one object can serve only one
    // call at a time.
    std::vector<std::string> AllMatches(const std::string& text) const {
        const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        std::vector<std::string> out;
        PCRE2_SIZE start = 0;
        // The first call checks the whole subject as UTF-8 and later calls skip that check. No
        // match gives a negative result, which ends the loop.
        while (pcre2_match(code, subject, text.size(), start, start == 0 ? 0 : PCRE2_NO_UTF_CHECK, md, nullptr) > 0) {
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
            out.emplace_back(text, ov[0], ov[1] - ov[0]);
            // The next search starts at the end of this match: the 0 in "item0 costs" spans 4 to
            // 5, so start becomes 5. An empty match steps one unit further, or the same match
            // would be found without end.
            start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
        }
        return out;
    }
    // Global substitution into out (sized by the caller); the result's length.
    PCRE2_SIZE Substitute(const std::string& text, const char* replacement, std::string& out) const {
        // Goes in as the buffer's capacity and comes back as the result's length, without the
        // closing zero.
        PCRE2_SIZE outLength = out.size();
        pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, PCRE2_SUBSTITUTE_GLOBAL, nullptr,
                         nullptr, reinterpret_cast<PCRE2_SPTR>(replacement), PCRE2_ZERO_TERMINATED,
                         reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLength);
        return outLength;
    }

    pcre2_code* code = nullptr;
    pcre2_match_data* md = nullptr;
};

std::vector<std::string> StdRegexAllMatches(const std::string& text, const std::regex& re) {
    std::vector<std::string> out;
    // A default-constructed iterator marks the end. The iterator refers to text and re, so both
    // must outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

void BM_StringToolsGetAllMatchs(benchmark::State& state) {
    const auto ours = StringTools::GetAllMatchs(kMatchText, kNumberPattern);
    const auto pcre2 = Pcre2(kNumberPattern).AllMatches(kMatchText);
    const auto viaStd = StdRegexAllMatches(kMatchText, std::regex(kNumberPattern));
    // The test for an empty list keeps three lists without matches from passing as agreement.
    if (!BenchSupport::Check(state, ours && *ours == pcre2 && !pcre2.empty() && pcre2 == viaStd,
                             "all matches: StringTools, PCRE2 and std::regex give different lists"))
        return;
    BenchSupport::Versus(state, {{"BM_Pcre2GetAllMatches"}, {"BM_StdRegexGetAllMatches"}});
    // The pattern is passed as text in each iteration, while both rivals compile theirs before the
    // loop.
    for (auto _ : state) benchmark::DoNotOptimize(StringTools::GetAllMatchs(kMatchText, kNumberPattern));
}
BENCHMARK(BM_StringToolsGetAllMatchs);

void BM_Pcre2GetAllMatches(benchmark::State& state) {
    const Pcre2 re(kNumberPattern);
    for (auto _ : state) benchmark::DoNotOptimize(re.AllMatches(kMatchText));
}
BENCHMARK(BM_Pcre2GetAllMatches);

void BM_StdRegexGetAllMatches(benchmark::State& state) {
    const std::regex re(kNumberPattern);
    for (auto _ : state) benchmark::DoNotOptimize(StdRegexAllMatches(kMatchText, re));
}
BENCHMARK(BM_StdRegexGetAllMatches);

void BM_StringToolsReplace(benchmark::State& state) {
    const auto ours = StringTools::Replace(kMailText, kMailPattern, kMailReplacement);
    // Each match grows by three characters, "@" turning into " at ", so twice the input leaves
    // ample room.
    std::string out(kMailText.size() * 2, '\0');
    // Substitute sees the full buffer size first; only then does resize cut the unused tail.
    out.resize(Pcre2(kMailPattern).Substitute(kMailText, kMailReplacement, out));
    const std::string viaStd = std::regex_replace(kMailText, std::regex(kMailPattern), kMailReplacement);
    if (!BenchSupport::Same(state, "replace (PCRE2)", ours.value_or("<none>"), out) ||
        !BenchSupport::Same(state, "replace (std::regex)", ours.value_or("<none>"), viaStd))
        return;
    BenchSupport::Versus(state, {{"BM_Pcre2Substitute"}, {"BM_StdRegexReplace"}});
    for (auto _ : state) benchmark::DoNotOptimize(StringTools::Replace(kMailText, kMailPattern, kMailReplacement));
}
BENCHMARK(BM_StringToolsReplace);

void BM_Pcre2Substitute(benchmark::State& state) {
    const Pcre2 re(kMailPattern);
    // Keeps its full size across iterations, because Substitute takes out.size() as the capacity.
    std::string out(kMailText.size() * 2, '\0');
    for (auto _ : state) {
        const PCRE2_SIZE outLength = re.Substitute(kMailText, kMailReplacement, out);
        // Copying the result into a new string matches the std::regex rival, which also produces a
        // string per iteration.
        benchmark::DoNotOptimize(std::string(out.data(), outLength));
    }
}
BENCHMARK(BM_Pcre2Substitute);

void BM_StdRegexReplace(benchmark::State& state) {
    const std::regex re(kMailPattern);
    for (auto _ : state) benchmark::DoNotOptimize(std::regex_replace(kMailText, re, kMailReplacement));
}
BENCHMARK(BM_StdRegexReplace);

void BM_StringToolsIsNumber(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StringTools::IsNumber("-12345.678"));
}
BENCHMARK(BM_StringToolsIsNumber);

// ---- big numbers ----

void BM_BigToString(benchmark::State& state) {
    Engine::Debug::SetStderrSink(false);
    BigNumExtension::SetBigNumSymbol({{3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}, {15, "aa"}, {18, "bb"}, {21, "cc"}});
    std::string digits(static_cast<size_t>(state.range(0)), '7');
    // Gives a 1 followed by sevens, so the amount has exactly the requested number of digits.
    // Building it stays outside the timed loop.
    digits[0] = '1';
    const BigInteger amount(digits);
    for (auto _ : state) benchmark::DoNotOptimize(BigNumExtension::BigToString(amount));
    state.SetLabel(std::to_string(state.range(0)) + " digits");
}
// Each Arg is a separate run and arrives as state.range(0).
BENCHMARK(BM_BigToString)->Arg(20)->Arg(200);

}  // namespace

GF_BENCHMARK_MAIN();
