// Fuzz target: the game information window's reading of the online-parameter text
// over arbitrary input: rows only, never a crash; every row has a name without
// braces and a value without line breaks, and no more rows than "=" signs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debugger/info/GameInfoWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rows = GameFramework::GameInfoWindow::ParseOnlineParams(text);
    if (rows.size() > static_cast<size_t>(std::count(text.begin(), text.end(), '='))) std::abort();
    for (const auto& [name, value] : rows) {
        if (name.find_first_of("{}=|") != std::string::npos) std::abort();
        if (value.find_first_of("\r\n=|") != std::string::npos) std::abort();
    }
    return 0;
}
