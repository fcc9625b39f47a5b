// Fuzz target: arbitrary bytes as the collection endpoint's reply, read by the
// remote log's reply reader; the same bytes as a collected line, written into a
// batch, must read back as JSON whose message is those bytes made valid UTF-8.
#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "net/remotelog/Message.h"
#include "net/remotelog/RemoteLogReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<RemoteLogReply> reply = RemoteLogReply::Read(bytes);
    // Accepted means the code read as "0", nothing else.
    if (reply && reply->Accepted() != (reply->code == "0")) std::abort();

    Message message;
    message.uuid = "0123456789abcdef0123456789abcdef0";
    message.data.push_back({"2026-01-01 00:00:00", "1", "p", "", std::string(bytes), "z", 1});
    const std::string text = message.ToJson();
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(text, ec);
    if (ec) std::abort();
    const std::string_view back = v.at("data").at(0).at("message").as_string();
    if (back != RemoteLogText::ValidUtf8(bytes)) std::abort();
    // A cut never passes the limit nor leaves a well-formed character split.
    const size_t cut = RemoteLogText::CharBoundaryPrefix(bytes, size / 2);
    if (cut > size / 2) std::abort();
    if (RemoteLogText::ValidUtf8(bytes.substr(0, cut)).size() > RemoteLogText::ValidUtf8(bytes).size()) std::abort();
    return 0;
}
