// The framework's JSON (over the user store's records), XXTEA and MD5 beside
// well-known equivalents.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <boost/json.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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
    v.Key = j.at("Key").get<std::string>();
    const auto& s = j.at("StrVar");
    v.StrVar = s.is_null() ? std::nullopt : std::optional<std::string>(s.get<std::string>());
    v.IntVar = j.at("IntVar").get<int32_t>();
    v.FloatVar = j.at("FloatVar").get<float>();
}
void from_json(const nlohmann::json& j, UserData& d) { d.UserDataList = j.at("UserDataList").get<std::vector<UserVariable>>(); }

// Boost.JSON's mapping.
UserVariable tag_invoke(boost::json::value_to_tag<UserVariable>, const boost::json::value& jv) {
    const auto& o = jv.as_object();
    UserVariable v;
    v.Key = std::string(o.at("Key").as_string());
    const auto& s = o.at("StrVar");
    if (!s.is_null()) v.StrVar = std::string(s.as_string());
    v.IntVar = static_cast<int32_t>(o.at("IntVar").to_number<int64_t>());
    v.FloatVar = static_cast<float>(o.at("FloatVar").to_number<double>());
    return v;
}
UserData tag_invoke(boost::json::value_to_tag<UserData>, const boost::json::value& jv) {
    return UserData{boost::json::value_to<std::vector<UserVariable>>(jv.as_object().at("UserDataList"))};
}
}  // namespace GameFramework

using namespace GameFramework;

namespace {

UserData MakeData(size_t records) {
    UserData d;
    d.UserDataList.emplace();
    for (size_t i = 0; i < records; ++i) {
        UserVariable v;
        v.Key = "key_" + std::to_string(i);
        if (i % 3) v.StrVar = "value " + std::to_string(i * 7);
        v.IntVar = static_cast<int32_t>(i * 13);
        v.FloatVar = static_cast<float>(i) * 0.25f;
        d.UserDataList->push_back(std::move(v));
    }
    return d;
}

// About 1.5 KB: a user-data file; about 1 MB: a large array of small records.
const std::string& Text(bool large) {
    static const std::string small = Json::ToJson(MakeData(22));
    static const std::string big = Json::ToJson(MakeData(15500));
    return large ? big : small;
}

void Parse_Framework(benchmark::State& s) {
    const std::string& t = Text(s.range(0));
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
            t.push_back(static_cast<char>('0' + i % 10));
            t.push_back(',');
        }
        t.back() = ']';
        return t;
    }();
    return text;
}
const std::string& MemoryText(int64_t which) { return which == 2 ? NumberList() : Text(which != 0); }

// Heap bytes of one parse: the peak while parsing and holding the tree, and what
// the tree keeps; both also per byte of text. Argument 2: the number list.
template <class ParseFn>
void MeasureTree(benchmark::State& s, ParseFn parse) {
    const std::string& t = MemoryText(s.range(0));
    long long peak = 0, kept = 0;
    JsonArena::ReleaseCachedBlocks();  // every block of the tree counts
    for (auto _ : s) {
        TestSupport::ByteMeter meter;
        auto tree = parse(t);
        benchmark::DoNotOptimize(tree);
        kept = meter.live();
        peak = meter.peak();
    }
    s.counters["peak_bytes"] = static_cast<double>(peak);
    s.counters["tree_bytes"] = static_cast<double>(kept);
    s.counters["peak_per_text_byte"] = static_cast<double>(peak) / static_cast<double>(t.size());
}
void Memory_Framework(benchmark::State& s) {
    MeasureTree(s, [](const std::string& t) { return Json::ToObject(t); });
}
void Memory_Nlohmann(benchmark::State& s) {
    MeasureTree(s, [](const std::string& t) { return nlohmann::json::parse(t); });
}
void Memory_BoostJson(benchmark::State& s) {
    MeasureTree(s, [](const std::string& t) { return boost::json::parse(t); });
}

void Serialise_Framework(benchmark::State& s) {
    const UserData d = MakeData(s.range(0) ? 15500 : 22);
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
    const JsonDataPtr tree = Json::ToObject(Text(s.range(0)));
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
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
    return b;
}

void XXTEA_Encrypt(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(XXTEAHelper::Encrypt(b, "BenchKey"));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
void XXTEA_Decrypt(benchmark::State& s) {
    const auto c = XXTEAHelper::Encrypt(Buffer(static_cast<size_t>(s.range(0))), "BenchKey");
    for (auto _ : s) benchmark::DoNotOptimize(XXTEAHelper::Decrypt(c, "BenchKey"));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}
// For scale: AES-128-CBC of the same buffer through OpenSSL.
void AES128CBC_Encrypt(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
    const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, iv[16] = {};
    std::vector<unsigned char> out(b.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : s) {
        int n = 0, m = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
        EVP_EncryptUpdate(ctx, out.data(), &n, b.data(), static_cast<int>(b.size()));
        EVP_EncryptFinal_ex(ctx, out.data() + n, &m);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * s.range(0));
}

void MD5_Wrapper(benchmark::State& s) {
    const auto b = Buffer(static_cast<size_t>(s.range(0)));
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
BENCHMARK(Memory_Framework)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Memory_Nlohmann)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Memory_BoostJson)->Arg(0)->Arg(1)->Arg(2)->Iterations(1);
BENCHMARK(Serialise_Framework)->Arg(0)->Arg(1);
BENCHMARK(Serialise_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Serialise_BoostJson)->Arg(0)->Arg(1);
BENCHMARK(Map_Framework)->Arg(0)->Arg(1);
BENCHMARK(Map_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Map_BoostJson)->Arg(0)->Arg(1);
BENCHMARK(XXTEA_Encrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(XXTEA_Decrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(AES128CBC_Encrypt)->Arg(4096)->Arg(1 << 20);
BENCHMARK(MD5_Wrapper)->Arg(4096)->Arg(1 << 20);
BENCHMARK(MD5_EvpDirect)->Arg(4096)->Arg(1 << 20);
BENCHMARK_MAIN();
