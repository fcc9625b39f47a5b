#pragma once
// The texts the framework writes about a caught error.
#include <exception>
#include <string>

namespace GameFramework::ErrorText {

// The short name of the error's type ("filesystem_error", "XXTEADecryptError").
std::string ShortName(const std::exception& e);
// The error's full text: its short type name and its message.
std::string FullText(const std::exception& e);

}  // namespace GameFramework::ErrorText
