// HTML colour texts: the "#" forms of three, four, six and eight hex digits and the
// colour names; anything else is refused and leaves the colour as it was.
#include <gtest/gtest.h>

#include "platform/Color.h"

using Engine::Color;

namespace {

TEST(ColorTest, HtmlColourTexts) {
    struct Case {
        const char* text;
        bool reads;
        Color expected;
    };
    // Four different components, so that a refused text which had written even one channel would
    // show up.
    const Color kept(0.1f, 0.2f, 0.3f, 0.4f);
    // A digit of the short forms counts twice: the 8 in "#F80" reads as hex 88, which is 136 of
    // 255. Without alpha digits the alpha is 1. Names match in any case but only as a whole, so
    // neither "re" nor "reddish" reads as red.
    const Case cases[] = {
        {"#FFFFFF", true, Color(1, 1, 1, 1)},
        {"#ff8000", true, Color(1, 128 / 255.0f, 0, 1)},
        {"#FF000080", true, Color(1, 0, 0, 128 / 255.0f)},
        {"#F80", true, Color(1, 136 / 255.0f, 0, 1)},
        {"#F808", true, Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
        {"#000", true, Color(0, 0, 0, 1)},
        {"red", true, Color(1, 0, 0, 1)},
        {"White", true, Color(1, 1, 1, 1)},
        {"GREY", true, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1)},
        {"orange", true, Color(1, 165 / 255.0f, 0, 1)},
        {"darkblue", true, Color(0, 0, 160 / 255.0f, 1)},
        {"", false, kept},
        {"#", false, kept},
        {"FFFFFF", false, kept},
        {"#FFFFF", false, kept},
        {"#FFFFFFFFF", false, kept},
        {"#GG0000", false, kept},
        {"# FFFFF", false, kept},
        {"#FFFFFF ", false, kept},
        {"reddish", false, kept},
        {"re", false, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from kept lets the same four checks serve both outcomes, since refused cases
        // also expect kept.
        Color out = kept;
        EXPECT_EQ(Color::TryParseHtmlString(c.text, out), c.reads);
        EXPECT_NEAR(out.r, c.expected.r, 1e-6);
        EXPECT_NEAR(out.g, c.expected.g, 1e-6);
        EXPECT_NEAR(out.b, c.expected.b, 1e-6);
        EXPECT_NEAR(out.a, c.expected.a, 1e-6);
    }
}

}  // namespace
