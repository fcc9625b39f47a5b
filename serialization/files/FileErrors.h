#pragma once
// Texts the file stores write about errors and stored values, and where their
// reports go: the client-error report (the analytics folder installs it) and the
// toast the player sees (the SDK folder installs it). Without an installed sink a
// report or a toast goes nowhere.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/ErrorText.h"

namespace GameFramework::FileErrors {

// The short name of the error's type and the error's full text.
using ErrorText::FullText;
using ErrorText::ShortName;
// What a log line writes in place of a stored text: "len=<bytes>". No digest: a
// digest of a short player text gives the text back.
std::string TextSummary(std::string_view text);

using ClientErrorSink = std::function<void(int32_t errorId, const std::string& message)>;
using ToastSink = std::function<void(const std::string& text)>;
// Installs a sink (an empty one removes it) and returns the previous one.
ClientErrorSink SetClientErrorSink(ClientErrorSink sink);
ToastSink SetToastSink(ToastSink sink);
// Reports a client error with its id and message to the installed sink.
void ReportClientError(int32_t errorId, const std::string& message);
// Shows the text as a toast through the installed sink.
void ShowToast(const std::string& text);

}  // namespace GameFramework::FileErrors
