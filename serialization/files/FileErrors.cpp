/*
 * Forwards client errors and toasts to replaceable callbacks, each held in a function-local static
 * that is ready whenever the first caller needs it.
 */
#include "serialization/files/FileErrors.h"

#include <utility>

namespace GameFramework::FileErrors {

std::string TextSummary(std::string_view text) { return "len=" + std::to_string(text.size()); }

namespace {
ClientErrorSink& ClientErrors() {
    static ClientErrorSink sink;
    return sink;
}
ToastSink& Toasts() {
    static ToastSink sink;
    return sink;
}
}  // namespace

ClientErrorSink SetClientErrorSink(ClientErrorSink sink) { return std::exchange(ClientErrors(), std::move(sink)); }
ToastSink SetToastSink(ToastSink sink) { return std::exchange(Toasts(), std::move(sink)); }

void ReportClientError(int32_t errorId, const std::string& message) {
    // Calling an empty std::function would throw, so a report without a sink is dropped here.
    if (ClientErrors()) ClientErrors()(errorId, message);
}

void ShowToast(const std::string& text) {
    if (Toasts()) Toasts()(text);
}

}  // namespace GameFramework::FileErrors
