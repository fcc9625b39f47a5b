#pragma once
// The build's define-symbol resource: the symbols joined by ";", enciphered with
// the debugger's string cipher (its key and vector from the framework settings),
// written as the text resource "Resources/DefineSymbols.txt" of the app data. The
// debugger's game information window shows it. The same symbols give the same bytes.
#include <string>
#include <vector>

namespace GameFramework::Packer {

// The enciphered text of the symbols; throws when the cipher cannot run (a setting
// missing or not 8 bytes).
std::string DefineSymbolsText(const std::vector<std::string>& symbols);

// Loads the settings file, then writes the enciphered text to the file (its folder
// made when missing); false and the reason when either fails.
bool WriteDefineSymbols(const std::vector<std::string>& symbols, const std::string& settingsFile,
                        const std::string& outFile, std::string& error);

}  // namespace GameFramework::Packer
