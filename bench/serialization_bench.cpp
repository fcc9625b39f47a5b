// The framework's JSON (over the user store's records), XXTEA and MD5 beside
// well-known equivalents.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <boost/json.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "data/userdata/UserVariable.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "serialization/json/Json.h"
#include "tests/support/CountingAllocator.h"

// The user store's own records, mapped by nlohmann and Boost.JSON for comparison
// (the mappings are found beside the types).
namespace GameFramework {
// nlohmann's mapping of the same records (StrVar null when absent).
void from_json(const nlohmann::json& j, UserVariable& v) {
    // The lookups use at(), so a record without one of the four fields throws instead of being
    // filled with a default.
    v.Key = j.at("Key").get<std::string>();
    const auto& s = j.at("StrVar");
    // A JSON null has to be tested first, since get<std::string>() throws on it. An empty string
    // stays a present value, distinct from an absent one.
    v.StrVar = s.is_null() ? std::nullopt : std::optional<std::string>(s.get<std::string>());
    v.IntVar = j.at("IntVar").get<int32_t>();
    v.FloatVar = j.at("FloatVar").get<float>();
}
// The vector conversion finds the record mapping above by argument-dependent lookup and runs it
// per element; assigning the vector also engages the optional list.
void from_json(const nlohmann::json& j, UserData& d) { d.UserDataList = j.at("UserDataList").get<std::vector<UserVariable>>(); }

// Boost.JSON's mapping.
UserVariable tag_invoke(boost::json::value_to_tag<UserVariable>, const boost::json::value& jv) {
    const auto& o = jv.as_object();
    UserVariable v;
    v.Key = std::string(o.at("Key").as_string());
    const auto& s = o.at("StrVar");
    // StrVar is left disengaged for a JSON null, which matches the nullopt of the nlohmann
    // mapping.
    if (!s.is_null()) v.StrVar = std::string(s.as_string());
    v.IntVar = static_cast<int32_t>(o.at("IntVar").to_number<int64_t>());
    // to_number converts from whichever number kind the parser stored. A whole value such as 1 may
    // be held as an integer, and reading it strictly as a double would then fail.
    v.FloatVar = static_cast<float>(o.at("FloatVar").to_number<double>());
    return v;
}
UserData tag_invoke(boost::json::value_to_tag<UserData>, const boost::json::value& jv) {
    return UserData{boost::json::value_to<std::vector<UserVariable>>(jv.as_object().at("UserDataList"))};
}
}  // namespace GameFramework

using namespace GameFramework;

namespace {

// The records depend on the index alone, so two calls with the same count give equal data and a
// check can rebuild what a text was made from. Record 4 is key_4, "value 28", 52 and 1.0.
UserData MakeData(size_t records) {
    UserData d;
    // The list is optional and must be engaged before the first push_back; with zero records the
    // result is a present, empty list.
    d.UserDataList.emplace();
    for (size_t i = 0; i < records; ++i) {
        UserVariable v;
        v.Key = "key_" + std::to_string(i);
        // Indices 0, 3, 6 and so on leave StrVar absent, so the data exercises the null branch of
        // the mappings as well as the text branch.
        if (i % 3) v.StrVar = "value " + std::to_string(i * 7);
        v.IntVar = static_cast<int32_t>(i * 13);
        // Multiples of a quarter in this range are exact in a float (the last large record holds
        // 3874.75), so the values can be compared with != after a trip through text.
        v.FloatVar = static_cast<float>(i) * 0.25f;
        d.UserDataList->push_back(std::move(v));
    }
    return d;
}

// About 1.5 KB: a user-data file; about 1 MB: a large array of small records.
const std::string& Text(bool large) {
    // Both texts are built on the first call, whichever size is asked for. The callers fetch the
    // reference before their timed loops, which keeps that cost out of the measurements.
    static const std::string small = Json::ToJson(MakeData(22));
    static const std::string big = Json::ToJson(MakeData(15500));
    return large ? big : small;
}

// ---- the results the three give: records, trees, texts ----

bool SameRecords(const std::optional<UserData>& a, const std::optional<UserData>& b) {
    // An absent result or an absent list counts as a difference, even when both sides lack it.
    // Equal sizes are settled here so that one index can walk both lists.
    if (!a || !b || !a->UserDataList || !b->UserDataList || a->UserDataList->size() != b->UserDataList->size()) return false;
    for (size_t i = 0; i < a->UserDataList->size(); ++i) {
        const UserVariable &x = (*a->UserDataList)[i], &y = (*b->UserDataList)[i];
        if (x.Key != y.Key || x.StrVar != y.StrVar || x.IntVar != y.IntVar || x.FloatVar != y.FloatVar) return false;
    }
    return true;
}
std::optional<UserData> ViaFramework(const JsonData* tree) { return Json::GetT<UserData>(tree); }
// This and the Boost.JSON variant throw on a tree of the wrong shape; the optional return type
// only gives SameRecords one form to compare.
std::optional<UserData> ViaNlohmann(const nlohmann::json& j) { return j.get<UserData>(); }
std::optional<UserData> ViaBoost(const boost::json::value& v) { return boost::json::value_to<UserData>(v); }

// The three parsers' trees of the text map to the records the text was made from.
bool SameTrees(benchmark::State& state, bool large) {
    const std::string& t = Text(large);
    // The counts must be the ones Text uses for the same flag, or the comparison fails for all
    // three parsers.
    const std::optional<UserData> made = MakeData(large ? 15500 : 22);
    const JsonDataPtr ours = Json::ToObject(t);
    // The checks short-circuit: once one tree differs, the later parsers are not run.
    return BenchSupport::Check(state, SameRecords(ViaFramework(ours.get()), made), "the framework's tree of the text") &&
           BenchSupport::Check(state, SameRecords(ViaNlohmann(nlohmann::json::parse(t)), made), "nlohmann-json's tree of the text") &&
           BenchSupport::Check(state, SameRecords(ViaBoost(boost::json::parse(t)), made), "Boost.JSON's tree of the text");
}
// Peers of a run: the same argument under the other two names.
void VersusPeers(benchmark::State& s, const char* what) {
    // The peer names are put together from text: "Map" gives Map_Nlohmann and Map_BoostJson.
    // Renaming a peer function therefore means keeping this suffix scheme, as the compiler cannot
    // notice a mismatch.
    BenchSupport::Versus(s, {{BenchSupport::Arg(std::string(what) + "_Nlohmann", s)}, {BenchSupport::Arg(std::string(what) + "_BoostJson", s)}});
}

void Parse_Framework(benchmark::State& s) {
    if (!SameTrees(s, s.range(0))) return;
    VersusPeers(s, "Parse");
    const std::string& t = Text(s.range(0));
    // The returned tree is a temporary dropped at the end of the statement, so an iteration covers
    // releasing it as well as building it. The two peer loops work the same way.
    for (auto _ : s) benchmark::DoNotOptimize(Json::ToObject(t));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * t.size()));
}
void Parse_Nlohmann(benchmark::State& s) {
    const std::string& t = Text(s.range(0));
    for (auto _ : s) benchmark::DoNotOptimize(nlohmann::json::parse(t));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * t.size()));
}
void Parse_BoostJson(benchmark::State& s) {
    const std::string& t = Text(s.range(0));
    for (auto _ : s) benchmark::DoNotOptimize(boost::json::parse(t));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * t.size()));
}

// About 20 MB: a list of 10 million one-digit numbers.
const std::string& NumberList() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; i < 10000000; ++i) {
            // Every pass adds a digit and a comma, so with the opening bracket the text is
            // 20,000,001 characters long and starts "[0,1,2,".
            t.push_back(static_cast<char>('0' + i % 10));
            t.push_back(',');
        }
        // The last comma becomes the closing bracket, which keeps the length and avoids a trailing
        // comma that strict JSON parsers reject.
        t.back() = ']';
        return t;
    }();
    return text;
}
const std::string& MemoryText(int64_t which) { return which == 2 ? NumberList() : Text(which != 0); }

// The number list: the same count of elements in every tree.
bool SameNumberTrees(benchmark::State& state) {
    const std::string& t = NumberList();
    // A parse that yields no tree is counted as 0 elements below, so it shows up as a mismatch
    // with the 10,000,000 expected instead of a null dereference.
    const JsonDataPtr ours = Json::ToObject(t);
    const size_t n = nlohmann::json::parse(t).size();
    return BenchSupport::Same(state, "elements of the number list", ours ? static_cast<size_t>(ours->Count()) : size_t{0}, n) &&
           BenchSupport::Same(state, "elements of the number list (Boost.JSON)", boost::json::parse(t).as_array().size(), n);
}

// Heap bytes of one parse: the peak while parsing and holding the tree, and what
// the tree keeps; both also per byte of text. Argument 2: the number list.
template <class ParseFn>
void MeasureTree(benchmark::State& s, ParseFn parse) {
    // The text is fetched before the meter exists, so building it on first use is not charged to
    // the parse.
    const std::string& t = MemoryText(s.range(0));
    long long peak = 0, kept = 0;
    // The checks that run before this have already parsed with the framework; blocks cached from
    // them could be reused without a new heap allocation and make the tree look smaller.
    JsonArena::ReleaseCachedBlocks();  // every block of the tree counts
    for (auto _ : s) {
        TestSupport::ByteMeter meter;
        auto tree = parse(t);
        benchmark::DoNotOptimize(tree);
        // The live figure has to be read while the tree is still in scope. The tree is declared
        // after the meter and so is destroyed before it.
        kept = meter.live();
        peak = meter.peak();
    }
    s.counters["peak_bytes"] = static_cast<double>(peak);
    s.counters["tree_bytes"] = static_cast<double>(kept);
    s.counters["peak_per_text_byte"] = static_cast<double>(peak) / static_cast<double>(t.size());
}
void Memory_Framework(benchmark::State& s) {
    // The number list has no user records to map, so argument 2 is checked by element count and
    // the other two by full record comparison.
    if (!(s.range(0) == 2 ? SameNumberTrees(s) : SameTrees(s, s.range(0)))) return;
    MeasureTree(s, [](const std::string& t) { return Json::ToObject(t); });
}
void Memory_Nlohmann(benchmark::State& s) {
    MeasureTree(s, [](const std::string& t) { return nlohmann::json::parse(t); });
}
void Memory_BoostJson(benchmark::State& s) {
    MeasureTree(s, [](const std::string& t) { return boost::json::parse(t); });
}

void Serialise_Framework(benchmark::State& s) {
    // The framework writes straight from typed records, while the peers dump a tree they parsed
    // beforehand, so the timed loops start from different inputs.
    const UserData d = MakeData(s.range(0) ? 15500 : 22);
    {
        // Each text reads back as the records (the three write numbers and escapes
        // in their own ways).
        const std::string ours = Json::ToJson(d);
        const auto j = nlohmann::json::parse(Text(s.range(0)));
        const std::string viaNlohmann = j.dump();
        const std::string viaBoost = boost::json::serialize(boost::json::parse(Text(s.range(0))));
        // One parser reads all three texts back, so the comparison is of values and a different
        // spelling of the same number passes.
        if (!BenchSupport::Check(s, SameRecords(ViaNlohmann(nlohmann::json::parse(ours)), d), "the framework's text") ||
            !BenchSupport::Check(s, SameRecords(ViaNlohmann(nlohmann::json::parse(viaNlohmann)), d), "nlohmann-json's text") ||
            !BenchSupport::Check(s, SameRecords(ViaNlohmann(nlohmann::json::parse(viaBoost)), d), "Boost.JSON's text"))
            return;
    }
    VersusPeers(s, "Serialise");
    for (auto _ : s) benchmark::DoNotOptimize(Json::ToJson(d));
}
void Serialise_Nlohmann(benchmark::State& s) {
    const auto j = nlohmann::json::parse(Text(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(j.dump());
}
void Serialise_BoostJson(benchmark::State& s) {
    const auto v = boost::json::parse(Text(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(boost::json::serialize(v));
}

// Record mapping from an already built tree.
void Map_Framework(benchmark::State& s) {
    // The tree is built once and kept for the whole run; the loop then times only the mapping and
    // the release of the mapped records.
    const JsonDataPtr tree = Json::ToObject(Text(s.range(0)));
    const std::optional<UserData> ours = ViaFramework(tree.get());
    if (!BenchSupport::Check(s, SameRecords(ours, ViaNlohmann(nlohmann::json::parse(Text(s.range(0))))),
                             "the mapped records (nlohmann-json)") ||
        !BenchSupport::Check(s, SameRecords(ours, ViaBoost(boost::json::parse(Text(s.range(0))))),
                             "the mapped records (Boost.JSON)"))
        return;
    VersusPeers(s, "Map");
    for (auto _ : s) benchmark::DoNotOptimize(Json::GetT<UserData>(tree.get()));
}
void Map_Nlohmann(benchmark::State& s) {
    const auto j = nlohmann::json::parse(Text(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(j.get<UserData>());
}
void Map_BoostJson(benchmark::State& s) {
    const auto v = boost::json::parse(Text(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(boost::json::value_to<UserData>(v));
}

std::vector<uint8_t> Buffer(size_t n) {
    std::vector<uint8_t> b(n);
    // The low byte of i * 131 + 7 gives 7, 138, 13 and so on. As 131 is odd, 256 neighbouring
    // bytes all differ before the pattern repeats, and equal sizes give equal buffers to the
    // peers.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
    return b;
}

void XXTEA_Encrypt(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    // Not the peer's result (AES is there for scale): the cipher text deciphers back.
    if (!BenchSupport::Check(s, XXTEAHelper::Decrypt(XXTEAHelper::Encrypt(b, "BenchKey"), "BenchKey") == b,
                             "XXTEA does not decipher its own cipher text"))
        return;
    BenchSupport::Versus(s, BenchSupport::Arg("AES128CBC_Encrypt", s));
    for (auto _ : s) benchmark::DoNotOptimize(XXTEAHelper::Encrypt(b, "BenchKey"));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
void XXTEA_Decrypt(benchmark::State& s) {
    // The cipher text is prepared outside the loop, and the throughput below is counted in plain
    // bytes, as for encryption.
    const auto c = XXTEAHelper::Encrypt(Buffer(static_cast<size_t>(s.range(0))), "BenchKey");
    for (auto _ : s) benchmark::DoNotOptimize(XXTEAHelper::Decrypt(c, "BenchKey"));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
// For scale: AES-128-CBC of the same buffer through OpenSSL.
void AES128CBC_Encrypt(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, iv[16] = {};
    // CBC padding adds 1 to 16 bytes. Both registered sizes are multiples of 16 and gain a full
    // block: 4096 bytes become 4112.
    std::vector<unsigned char> out(b.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : s) {
        int n = 0, m = 0;
        // Initialising again in every iteration restarts the chain from the IV after the previous
        // final call, so key setup is part of the measured time while the context allocation is
        // not.
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
        EVP_EncryptUpdate(ctx, out.data(), &n, b.data(), static_cast<int>(b.size()));
        // The final call writes the padded last block right behind the n bytes already produced;
        // without the offset it would overwrite the start of the output.
        EVP_EncryptFinal_ex(ctx, out.data() + n, &m);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}

std::string EvpMD5Hex(const std::vector<uint8_t>& b) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(b.data(), b.size(), md, &len, EVP_md5(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
        // The high four bits come first: a byte 0x3f becomes "3" and then "f". The 16 digest bytes
        // thus give 32 lower-case digits, the form the wrapper's result is compared with.
        hex += kHex[md[i] >> 4];
        hex += kHex[md[i] & 15];
    }
    return hex;
}

void MD5_Wrapper(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    if (!BenchSupport::Same(s, "the MD5 digest", MD5Utils::MD5ByteFile(b), EvpMD5Hex(b))) return;
    BenchSupport::Versus(s, BenchSupport::Arg("MD5_EvpDirect", s));
    // The wrapper's result is the hex text, so its time includes the formatting, whereas the
    // direct peer stops at the raw digest.
    for (auto _ : s) benchmark::DoNotOptimize(MD5Utils::MD5ByteFile(b));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
void MD5_EvpDirect(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : s) {
        EVP_Digest(b.data(), b.size(), md, &len, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(md);
    }
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}

}  // namespace

// Argument 0: the 1.5 KB user-data text; 1: the 1 MB array.
BENCHMARK(Parse_Framework)->Arg(0)->Arg(1);
BENCHMARK(Parse_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Parse_BoostJson)->Arg(0)->Arg(1);
// A single iteration makes the counters describe one parse made just after the cached blocks were
// released; a later one in the same run could reuse blocks of the first.
BENCHMARK(Memory_Framework)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Memory_Nlohmann)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Memory_BoostJson)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Serialise_Framework)->Arg(0)->Arg(1);
BENCHMARK(Serialise_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Serialise_BoostJson)->Arg(0)->Arg(1);
BENCHMARK(Map_Framework)->Arg(0)->Arg(1);
BENCHMARK(Map_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Map_BoostJson)->Arg(0)->Arg(1);
// The argument is the buffer size in bytes, here 4 KB and 1 MB. The AES runs need the same sizes,
// because a peer is looked up under the same argument.
BENCHMARK(XXTEA_Encrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(XXTEA_Decrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(AES128CBC_Encrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(MD5_Wrapper)->Arg(4096)->Arg(1 << 20);
BENCHMARK(MD5_EvpDirect)->Arg(4096)->Arg(1 << 20);
GF_BENCHMARK_MAIN();
