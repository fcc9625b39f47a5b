// What the log upload does with its texts:
// - the debugger's text cipher (DES-CBC, PKCS7, Base64) on 1 KB and 64 KB texts
//   beside OpenSSL's EVP interface used directly, as its users write it: DES from
//   the legacy provider, a fresh cipher context per call, EVP_EncodeBlock and
//   EVP_DecodeBlock for the text form (asked: at most 1.2x its time); before timing,
//   both must give the same Base64 text and the same deciphered text;
// - the one-entry ZIP built in memory from 1 MB and 10 MB of console lines beside
//   raw zlib deflate at its default level (reported); before timing, both must
//   inflate back to the lines.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/settings/FrameworkSettings.h"
#include "debugger/Encryption.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"

namespace LogUploadBench {

using namespace GameFramework;

// DES reads eight key bytes and eight IV bytes. Each literal has exactly eight characters, and its
// closing zero lets Setup pass it on as a C string.
const unsigned char kKey[] = "Rb7%Tq4!";
const unsigned char kIv[] = "Hs3&Vd6?";

// Must run before the first cipher call of either side. The static initialiser does the work once,
// however many benchmarks call it.
void Setup() {
    static const bool done = [] {
        Engine::Debug::SetStderrSink(false);
        FrameworkSettings::Set(Encryption::kKeySetting, reinterpret_cast<const char*>(kKey));
        FrameworkSettings::Set(Encryption::kIvSetting, reinterpret_cast<const char*>(kIv));
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Once a provider is loaded explicitly, OpenSSL no longer loads the default one by itself,
        // so it is named here next to the legacy one that supplies DES.
        OSSL_PROVIDER_load(nullptr, "default");
        return true;
    }();
    (void)done;
}

std::string TextOf(size_t bytes) {
    std::string t;
    while (t.size() < bytes) t += "[12:00:00:000-42]--[Log:] 日志行 line of the console\n";
    // The cut goes by bytes and may fall inside a line or a multi-byte character; the cipher works
    // on bytes, so only the exact size matters.
    t.resize(bytes);
    return t;
}

// The peer, written against EVP directly.
std::string PeerEncrypt(const std::string& text) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds one to eight bytes, so 16 spare bytes are enough: 1,024 bytes of text become
    // 1,032 of cipher.
    std::vector<unsigned char> out(text.size() + 16);
    int n = 0, last = 0;
    EVP_EncryptInit_ex(ctx, EVP_des_cbc(), nullptr, kKey, kIv);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    const int bytes = n + last;
    // Four characters for each started group of three bytes: 1,032 bytes give 1,376 characters.
    // The extra byte takes the terminating zero that EVP_EncodeBlock writes, and the resize below
    // drops it.
    std::string b64(static_cast<size_t>(4 * ((bytes + 2) / 3)) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), out.data(), bytes);
    b64.resize(static_cast<size_t>(len));
    return b64;
}

// Returns an empty string for bad Base64 or bad padding, so a failure looks the same as an empty
// text. SameAsPeer also compares the result with the source text for that reason.
std::string PeerDecrypt(const std::string& b64) {
    std::vector<unsigned char> bytes(b64.size() / 4 * 3 + 3);
    int len = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
    if (len < 0) return {};
    // EVP_DecodeBlock counts the padding as decoded zero bytes. Eight cipher bytes make 12
    // characters ending in one '=', which decode to 9, so one is taken off; two '=' take off two.
    // Without this the length would not be a multiple of the DES block and the final step would
    // fail.
    if (!b64.empty() && b64.back() == '=') len -= b64.size() >= 2 && b64[b64.size() - 2] == '=' ? 2 : 1;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(static_cast<size_t>(len) + 16, '\0');
    int n = 0, last = 0;
    EVP_DecryptInit_ex(ctx, EVP_des_cbc(), nullptr, kKey, kIv);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n, bytes.data(), len);
    // Decryption holds back the last block until this call, which checks and strips its padding.
    // For 1,032 cipher bytes the update gives 1,024 and this step adds none, as that last block is
    // all padding.
    const int ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    if (ok != 1) return {};
    out.resize(static_cast<size_t>(n + last));
    return out;
}

// The cipher texts can be compared directly because key and IV are fixed, so equal input gives
// equal output. The last check catches the case where both sides agree on a wrong text.
bool SameAsPeer(benchmark::State& state, const std::string& text) {
    const std::string ours = Encryption::Encrypt(text);
    if (!BenchSupport::Same(state, "Base64 text", ours, PeerEncrypt(text))) return false;
    return BenchSupport::Same(state, "deciphered text", Encryption::Decrypt(ours), PeerDecrypt(ours)) &&
           BenchSupport::Check(state, PeerDecrypt(ours) == text, "the peer's round trip differs");
}

void BM_EncryptionEncrypt(benchmark::State& state) {
    // The peer's name carries the argument, as in BM_EvpEncrypt/1024, so both benchmarks must be
    // registered with the same sizes.
    BenchSupport::Versus(state, "BM_EvpEncrypt/" + std::to_string(state.range(0)), 1.2);
    Setup();
    const std::string text = TextOf(static_cast<size_t>(state.range(0)));
    if (!SameAsPeer(state, text)) return;
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::Encrypt(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncryptionEncrypt)->Arg(1024)->Arg(65536);

void BM_EvpEncrypt(benchmark::State& state) {
    Setup();
    const std::string text = TextOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PeerEncrypt(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EvpEncrypt)->Arg(1024)->Arg(65536);

void BM_EncryptionDecrypt(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_EvpDecrypt/" + std::to_string(state.range(0)), 1.2);
    Setup();
    const std::string text = TextOf(static_cast<size_t>(state.range(0)));
    if (!SameAsPeer(state, text)) return;
    // The cipher text is made once outside the loop, so that only deciphering is timed.
    const std::string cipher = Encryption::Encrypt(text);
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::Decrypt(cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EncryptionDecrypt)->Arg(1024)->Arg(65536);

void BM_EvpDecrypt(benchmark::State& state) {
    Setup();
    const std::string cipher = PeerEncrypt(TextOf(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(PeerDecrypt(cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_EvpDecrypt)->Arg(1024)->Arg(65536);

// ---- the archive of the console's lines

std::vector<uint8_t> LinesOf(size_t bytes) {
    std::string t;
    for (int i = 0; t.size() < bytes; ++i)
        t += "[12:00:" + std::to_string(10 + i % 50) + ":" + std::to_string(100 + i % 900) + "-" + std::to_string(i) +
             "]--[Log:] 关卡 " + std::to_string(i % 37) + " loaded, pieces placed " + std::to_string(i % 11) + "\n";
    t.resize(bytes);
    return std::vector<uint8_t>(t.begin(), t.end());
}

std::vector<uint8_t> OurArchive(const std::vector<uint8_t>& lines) {
    std::vector<uint8_t> archive;
    std::string error;
    // A failed write yields an empty archive, which cannot pass the read-back check before timing.
    if (!Engine::Zip::WriteOneEntry("Logs.txt", lines, archive, error)) archive.clear();
    return archive;
}

std::vector<uint8_t> PeerDeflate(const std::vector<uint8_t>& lines) {
    z_stream z{};
    // Negative window bits select a raw deflate stream with a 32 KB window and no zlib header or
    // checksum, the form in which ZIP entries are stored.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(lines.size())));
    z.next_in = const_cast<Bytef*>(lines.data());
    z.avail_in = static_cast<uInt>(lines.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The output has the size deflateBound gives, so this single call can finish the whole stream.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The size must be that of the original data, since the output buffer does not grow. The window
// bits must match those of PeerDeflate. A stream that stops early gives a shorter result, which
// the comparison then rejects.
std::vector<uint8_t> PeerInflate(const std::vector<uint8_t>& packed, size_t size) {
    z_stream z{};
    inflateInit2(&z, -15);
    std::vector<uint8_t> out(size);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

void BM_LogArchiveInMemory(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_ZlibDeflate/" + std::to_string(state.range(0)));
    const auto lines = LinesOf(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> back;
    std::string error;
    auto archive = Engine::Zip::Archive::FromMemory(OurArchive(lines), error);
    // The order matters: the archive pointer is tested before Read, and the lines are compared
    // only after Read has filled them.
    if (!BenchSupport::Check(state, archive && archive->Read("Logs.txt", back, error) && back == lines,
                             "our archive does not give the lines back"))
        return;
    if (!BenchSupport::Check(state, PeerInflate(PeerDeflate(lines), lines.size()) == lines,
                             "the peer's stream does not give the lines back"))
        return;
    size_t bytes = 0;
    for (auto _ : state) bytes = OurArchive(lines).size();
    // Ours counts the whole archive with its ZIP records, while the peer's counter of the same
    // name covers the bare deflate stream.
    state.counters["packed_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LogArchiveInMemory)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflate(benchmark::State& state) {
    const auto lines = LinesOf(static_cast<size_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) bytes = PeerDeflate(lines).size();
    state.counters["packed_bytes"] = static_cast<double>(bytes);
    // Throughput is counted in input bytes, not packed ones, so the two runs compare even where
    // their output sizes differ.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibDeflate)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace LogUploadBench

GF_BENCHMARK_MAIN()
