// Fuzz target: XXTEA decipher of arbitrary bytes, and round trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "serialization/crypto/XXTEAHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    // The first byte picks a key length, the rest is the input.
    if (size == 0) return 0;
    const size_t keyLen = std::min<size_t>(data[0] % 24, size - 1);
    const std::span<const uint8_t> key(data + 1, keyLen);
    const std::span<const uint8_t> body(data + 1 + keyLen, size - 1 - keyLen);
    try {
        (void)XXTEAHelper::Decrypt(body, key);
    } catch (const XXTEADecryptError&) {
    }
    const std::vector<uint8_t> cipher = XXTEAHelper::Encrypt(body, key);
    if (XXTEAHelper::Decrypt(cipher, key) != std::vector<uint8_t>(body.begin(), body.end())) std::abort();
    return 0;
}
