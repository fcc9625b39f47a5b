/*
 * Connects the core's keyword decipher hook to the file manager, and resets the file manager's
 * shared state for tests.
 */
#include "serialization/SerializationTypes.h"

#include "core/settings/KeywordEncryption.h"
#include "serialization/files/FileManager.h"

namespace GameFramework {

void RegisterSerializationTypes() {
    KeywordEncryption::Decipher = [](std::span<const uint8_t> bytes) {
        return Tools::FileManager::Instance().DecryptString(bytes);
    };
}

void SerializationTypes::ResetForTests() {
    Tools::FileManager::nextToastTime = 0;
    // Zero lifts the override, so MaxReadBytes asks the settings again.
    Tools::FileManager::maxReadBytes = 0;
    Tools::FileManager::ResetForTests();
}

}  // namespace GameFramework
