#pragma once
// One batch of collected lines as it is posted: {"uuid":..., "data":[lines]}, the
// line keys in their declaration order. The batch writer escapes every text: a
// quote, a backslash and each control character as JSON escapes, and each byte
// sequence that is not UTF-8 (its longest malformed part) as U+FFFD, so that the
// text is always valid JSON in UTF-8. For valid UTF-8 texts the bytes are those of
// the engine's record writer.
#include <boost/describe.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "net/remotelog/MsgLogData.h"

namespace GameFramework {

struct Message {
    std::string uuid;
    std::vector<MsgLogData> data;

    // Clears the uuid and empties the list.
    void Dispose();
    // The batch text.
    std::string ToJson() const;
};
BOOST_DESCRIBE_STRUCT(Message, (), (uuid, data))

namespace RemoteLogText {

// Appends the text as a JSON string (quotes included), escaped as described above.
void AppendJsonString(std::string& out, std::string_view text);
// The length of the longest prefix of at most maxBytes bytes that does not end
// inside a UTF-8 character (malformed bytes count as characters of one byte).
size_t CharBoundaryPrefix(std::string_view text, size_t maxBytes);
// The text with each malformed UTF-8 part as U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace RemoteLogText

}  // namespace GameFramework
