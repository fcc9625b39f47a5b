#pragma once
// The serialization folder's registration: the hooks it installs in the core, and
// the reset of its global state.
namespace GameFramework {

// Installs the file store's decipher as the keyword map's (KeywordEncryption::
// Decipher). Registering again changes nothing.
void RegisterSerializationTypes();

namespace SerializationTypes {
// Puts the file store's global state back to its start values (tests).
void ResetForTests();
}  // namespace SerializationTypes

}  // namespace GameFramework
