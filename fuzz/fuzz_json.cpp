// Fuzz target: the lenient JSON reader, the tree writer and record mapping.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/json/Json.h"

namespace FuzzJson {
// The members cover text, an optional text, both integer widths, a float and a flag, so one input
// can reach the conversion of each.
struct Item {
    std::string Key;
    std::optional<std::string> StrVar;
    int32_t IntVar = 0;
    int64_t LongVar = 0;
    float FloatVar = 0;
    bool Flag = false;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Key, StrVar, IntVar, LongVar, FloatVar, Flag))

struct Root {
    std::vector<Item> Items;
    // JSON member names are text, so filling this map means turning each name into an int32_t.
    std::map<int32_t, std::string> ByNumber;
    std::map<std::string, std::vector<int32_t>> Lists;
    // Holding its own type lets the input choose how deeply records nest.
    std::vector<Root> Children;
};
BOOST_DESCRIBE_STRUCT(Root, (), (Items, ByNumber, Lists, Children))
}  // namespace FuzzJson

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        JsonHelper reader;
        if (JsonDataPtr tree = reader.GetJsonData(text)) {
            const std::string out = Json::ToJson(tree);
            (void)Json::ToObject(out);
        }
    } catch (const std::exception&) {
    }
    // This parse stands outside both try blocks: a reader exception ends the run as a crash, while
    // a null tree merely skips the mapping.
    JsonDataPtr tree = Json::ToObject(text);
    if (tree) {
        try {
            if (auto root = Json::GetT<FuzzJson::Root>(tree.get())) {
                // A mapped record is written and mapped again; the result is dropped, so differing
                // values go unnoticed.
                const std::string again = Json::ToJson(*root);
                (void)Json::ToObject<FuzzJson::Root>(again);
            }
        } catch (const std::exception&) {
            // Mapping errors (a fraction for an integer, a repeated key) are expected.
        }
    }
    return 0;
}
