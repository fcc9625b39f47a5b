#pragma once
// Texts the file stores write about errors and stored values.
#include <exception>
#include <string>
#include <string_view>

namespace GameFramework::FileErrors {

// The short name of the error's type ("filesystem_error", "XXTEADecryptError").
std::string ShortName(const std::exception& e);
// The error's full text: its short type name and its message.
std::string FullText(const std::exception& e);
// What a log line writes in place of a stored text: "len=<bytes>". No digest: a
// digest of a short player text gives the text back.
std::string TextSummary(std::string_view text);

}  // namespace GameFramework::FileErrors
