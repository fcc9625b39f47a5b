#pragma once
// The glyph quads of a rich-text component as the scene renderer draws them (kept
// apart from the mesh types, whose bounds share a name with the rich text's).
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace Engine {

class Graphic;

struct GlyphQuad {
    char32_t character = 0;
    Color32 color;
    Vector3 corner[4];  // upper-left, upper-right, lower-right, lower-left (own space)
};

// The visible characters of g when it is a rich text (its layout rebuilt first when
// its properties changed), coloured by the text's colour and its colour tags; false
// when g is no rich text.
bool RichTextGlyphs(Graphic& g, std::vector<GlyphQuad>& out);

}  // namespace Engine
