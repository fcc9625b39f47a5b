/*
 * Turns a rich-text component into coloured quads, one per visible character, by pairing its
 * laid-out characters with the colours read from its markup.
 */
#include "platform/SceneRendererText.h"

#include "platform/RichText.h"
#include "platform/UIMesh.h"

namespace Engine {

bool RichTextGlyphs(Graphic& g, std::vector<GlyphQuad>& out) {
    out.clear();
    auto* text = dynamic_cast<RichText*>(&g);
    if (!text) return false;
    if (text->havePropertiesChanged) text->RebuildForPreRender();
    const auto chars = UIMesh::ReadMarkup(text->text(), true);
    const Color32 base = Color32::From(text->color);
    const auto& info = text->textInfo();
    for (size_t i = 0; i < info.characterInfo.size(); ++i) {
        const CharacterInfo& ci = info.characterInfo[i];
        if (!ci.isVisible) continue;
        GlyphQuad q;
        q.character = ci.character;
        q.color = base;
        // Index i must mean the same character in both lists. Tag alpha is scaled by the text's
        // alpha, rounded to nearest: 200 and 200 give (40000 + 127) / 255 = 157.
        if (i < chars.size() && chars[i].hasColor)
            q.color = {chars[i].color.r, chars[i].color.g, chars[i].color.b,
                       static_cast<uint8_t>((chars[i].color.a * base.a + 127) / 255)};
        q.corner[0] = ci.topLeft;
        q.corner[1] = ci.topRight;
        q.corner[2] = ci.bottomRight;
        q.corner[3] = ci.bottomLeft;
        out.push_back(q);
    }
    return true;
}

}  // namespace Engine
