// Fuzz target: the chat service's reply records read from arbitrary text (a record
// or a reason, never a crash), and the bodies built from arbitrary values staying
// JSON whose inner content gives the value back.
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debugger/feishu/FeiShuApi.h"

namespace {

template <class T>
void Read(const std::string& text) {
    T record{};
    std::string why;
    if (!GameFramework::FeiShuApi::ReadReply(text, record, why) && why.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Read<FeiShuApi::Msg_tenant_access_token>(text);
    Read<FeiShuApi::Msg_files>(text);
    Read<FeiShuApi::Msg_chats>(text);
    Read<FeiShuApi::Msg_messages>(text);
    Read<FeiShuApi::Msg_RobotMsg>(text);
    // A body is JSON whenever the value is valid UTF-8; its content gives it back.
    boost::system::error_code ec;
    (void)boost::json::parse(boost::json::serialize(boost::json::value(text)), ec);
    if (ec) return 0;  // not valid UTF-8: the service would refuse it either way
    boost::json::value outer = boost::json::parse(FeiShuApi::TextMessageBody("oc", text), ec);
    if (ec) std::abort();
    const boost::json::value inner = boost::json::parse(outer.at("content").as_string(), ec);
    if (ec || inner.at("text").as_string() != text) std::abort();
    return 0;
}
