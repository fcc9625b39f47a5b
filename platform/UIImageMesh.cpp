// The markup of texts and the image meshes of the UI toolkit (UIMesh.h).
#include <algorithm>
#include <cmath>

#include "platform/Texture.h"
#include "platform/UI.h"
#include "platform/UIMesh.h"

namespace Engine {

namespace UIImageMeshDetail {
// Code points of UTF-8 text; a byte that starts no valid sequence is U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xxxxxxx one byte, 110xxxxx two,
        // 1110xxxx three, 11110xxx four. A stray continuation byte such as 0x80 matches none of
        // them and gets 0, which ends as U+FFFD below.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        // A sequence cut off by the end of the text fails here, so the loop below does not read
        // past s.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            // Six more bits per continuation byte: for C3 A9, 0x03 shifted left by six is 0xC0,
            // and 0x29 makes it 0xE9.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one and a valid
            // character after a broken sequence survives.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The length in code points of the tag at t[at] ('<'), applied to the colour stack;
// 0 when it is no tag.
size_t ReadTag(const std::vector<char32_t>& t, size_t at, std::vector<Color32>& colors) {
    // The scan stops at a second '<' or 64 code points on, so a lone '<' in ordinary text costs
    // little and the later '<' still gets its own try as a tag.
    size_t end = at + 1;
    while (end < t.size() && t[end] != U'>' && t[end] != U'<' && end - at < 64) ++end;
    if (end >= t.size() || t[end] != U'>') return 0;
    std::string body;
    for (size_t i = at + 1; i < end; ++i) {
        if (t[i] >= 0x80) return 0;
        body.push_back(static_cast<char>(t[i]));
    }
    const size_t len = end - at + 1;
    // Bold, italic and size tags are swallowed without effect; whether they are balanced is not
    // checked.
    if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/size") return len;
    if (body.rfind("size=", 0) == 0 && body.size() > 5) return len;
    if (body == "/color") {
        // A closing tag with no colour open still counts as a tag; the check keeps pop_back off an
        // empty vector.
        if (!colors.empty()) colors.pop_back();
        return len;
    }
    if (body.rfind("color=", 0) == 0) {
        std::string value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        Color c;
        // A colour that does not parse leaves the stack untouched, and the caller then keeps the
        // '<' and what follows as ordinary characters.
        if (!Color::TryParseHtmlString(value, c)) return 0;
        colors.push_back(Color32::From(c));
        return len;
    }
    return 0;
}

// Where the ray from c (inside the rect or on its edge) at angle a leaves the rect.
Vector2 EdgePoint(const Rect& r, const Vector2& c, float a) {
    // Only the sides the ray heads towards are tested, and the nearest hit wins: from the centre
    // of a 4 by 2 rect at angle 0, t is 2. The 1e-6 margin matters because the float cosine of
    // pi/2 is a tiny nonzero number; from a corner it would give t = 0 and collapse the point onto
    // c.
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// Appends pieces of one image to vh, which it only refers to and so must not outlive. Part and Fan
// derive UVs from position; Quad takes them from the caller, as slicing needs UVs that are not
// proportional to position.
struct ImageQuads {
    VertexHelper& vh;
    Color32 color;
    Rect rect;    // the image's rect (local)
    Rect uvRect;  // the sprite's rect in texture UVs

    // Maps linearly from rect to uvRect. A rect without width or height takes the low UV edge
    // instead of dividing by zero.
    Vector4 UvAt(const Vector2& p) const {
        const float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
        const float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
        return {uvRect.x + fx * uvRect.width, uvRect.y + fy * uvRect.height, 0, 0};
    }
    UIVertex Vertex(const Vector2& p, const Vector4& uv) const {
        UIVertex v;
        v.position = {p.x, p.y, 0};
        v.color = color;
        v.uv0 = uv;
        return v;
    }
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Empty or inverted cells add nothing, which lets callers pass borders of size zero or a
        // fully squeezed middle.
        if (x1 <= x0 || y1 <= y0) return;
        UIVertex q[4] = {Vertex({x0, y1}, {u0, v1, 0, 0}), Vertex({x1, y1}, {u1, v1, 0, 0}),
                         Vertex({x1, y0}, {u1, v0, 0, 0}), Vertex({x0, y0}, {u0, v0, 0, 0})};
        vh.AddUIVertexQuad(q);
    }
    // A part of the rect, its UVs where it lies in the rect.
    void Part(float x0, float y0, float x1, float y1) {
        const Vector4 a = UvAt({x0, y0}), b = UvAt({x1, y1});
        Quad(x0, y0, x1, y1, a.x, a.y, b.x, b.y);
    }
    // The part of the rect between the angles from and to (radians) around c, as a fan.
    void Fan(const Vector2& c, float from, float to) {
        if (!(to > from)) return;
        std::vector<float> angles{from};
        const Vector2 corners[4] = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
        const float twoPi = 6.28318530718f;
        for (const Vector2& k : corners) {
            // A corner that coincides with c has no direction; this happens when a quarter fan is
            // centred on it.
            if (std::abs(k.x - c.x) < 1e-4f && std::abs(k.y - c.y) < 1e-4f) continue;
            // atan2 answers within -pi to pi, but from can lie lower, so whole turns are added or
            // removed until a is between from and from + 2 pi. With from = -3 pi/2, a corner at 3
            // pi/4 becomes -5 pi/4.
            float a = std::atan2(k.y - c.y, k.x - c.x);
            while (a < from) a += twoPi;
            while (a - twoPi > from) a -= twoPi;
            // Corners inside the sweep become rim points; without them the fan's edge would cut
            // straight across the rect's corner.
            if (a > from && a < to) angles.push_back(a);
        }
        angles.push_back(to);
        std::sort(angles.begin(), angles.end());
        const int start = vh.currentVertCount();
        vh.AddVert(Vertex(c, UvAt(c)));
        for (float a : angles) {
            const Vector2 p = EdgePoint(rect, c, a);
            vh.AddVert(Vertex(p, UvAt(p)));
        }
        // The sorted rim runs counterclockwise, so the later rim point is named first to match the
        // clockwise winding of Quad. With start 0 and three angles the triangles are (0, 2, 1) and
        // (0, 3, 2).
        for (int i = 0; i + 1 < static_cast<int>(angles.size()); ++i) vh.AddTriangle(start, start + 2 + i, start + 1 + i);
    }
};
}  // namespace UIImageMeshDetail

namespace UIMesh {

// Walks the code points once, with a stack of open colours that ReadTag pushes to and pops from.
// Each character takes the top of the stack, so closing an inner colour brings the outer one back.
std::vector<MarkedChar> ReadMarkup(const std::string& text, bool richText) {
    const std::vector<char32_t> cps = UIImageMeshDetail::DecodeUtf8(text);
    std::vector<MarkedChar> out;
    out.reserve(cps.size());
    std::vector<Color32> colors;
    for (size_t i = 0; i < cps.size();) {
        if (richText && cps[i] == U'<') {
            if (const size_t len = UIImageMeshDetail::ReadTag(cps, i, colors)) {
                i += len;
                continue;
            }
        }
        MarkedChar m;
        m.character = cps[i];
        if (!colors.empty()) {
            m.hasColor = true;
            m.color = colors.back();
        }
        out.push_back(m);
        ++i;
    }
    return out;
}

// Replaces whatever vh held. A fill amount of zero leaves the buffer empty.
void BuildImage(const Image& image, VertexHelper& vh) {
    vh.Clear();
    const RectTransform* rt = image.rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    Rect uv{0, 0, 1, 1};
    // A sprite whose texture is absent counts as no sprite, so its size is not asked for and the
    // UVs stay at 0 to 1.
    const Sprite* sprite = image.sprite && image.sprite->texture() ? image.sprite.get() : nullptr;
    float tw = 1, th = 1;
    if (sprite) {
        tw = static_cast<float>(sprite->texture()->width());
        th = static_cast<float>(sprite->texture()->height());
        const Rect& sr = sprite->rect();
        uv = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
    }
    UIImageMeshDetail::ImageQuads quads{vh, Color32::From(image.color), r, uv};
    const float pi = 3.14159265359f;
    if (image.type == Image::Type::Sliced && sprite && !(sprite->border() == Vector4{})) {
        const Vector4 b = sprite->border();
        // Border pixels in canvas units (100 sprite pixels per unit draw 1:1).
        const float unit = 100.0f / sprite->pixelsPerUnit();
        // Border components are left, bottom, right, top. At 50 pixels per unit, unit is 2 and a
        // 10-pixel border is 20 wide.
        float l = b.x * unit, bo = b.y * unit, ri = b.z * unit, t = b.w * unit;
        // Borders wider than the rect shrink in proportion: 40 and 20 in a width of 30 give k =
        // 0.5, so 20 and 10, and the middle column vanishes. Without this the columns would
        // overlap.
        if (l + ri > r.width && l + ri > 0) {
            const float k = std::max(r.width, 0.0f) / (l + ri);
            l *= k;
            ri *= k;
        }
        if (bo + t > r.height && bo + t > 0) {
            const float k = std::max(r.height, 0.0f) / (bo + t);
            bo *= k;
            t *= k;
        }
        const float xs[4] = {r.x, r.x + l, r.xMax() - ri, r.xMax()};
        const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
        // The UV cuts use the unscaled border b, so a shrunken border still shows its whole strip
        // of the texture.
        const float us[4] = {uv.x, uv.x + b.x / tw, uv.x + uv.width - b.z / tw, uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + b.y / th, uv.y + uv.height - b.w / th, uv.y + uv.height};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) quads.Quad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
        return;
    }
    if (image.type != Image::Type::Filled) {
        quads.Part(r.x, r.y, r.xMax(), r.yMax());
        return;
    }
    // NaN would pass through clamp unchanged, so a non-finite amount is treated as nothing filled.
    const float f = std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
    if (f <= 0) return;
    // Wraps into 0 to 3 for negative values too: -1 becomes 3, and 5 becomes 1. This keeps the
    // corner and mid lookups in bounds.
    const int o = ((image.fillOrigin % 4) + 4) % 4;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            if (o == 1) quads.Part(r.xMax() - r.width * f, r.y, r.xMax(), r.yMax());
            else quads.Part(r.x, r.y, r.x + r.width * f, r.yMax());
            return;
        case Image::FillMethod::Vertical:
            if (o == 1) quads.Part(r.x, r.yMax() - r.height * f, r.xMax(), r.yMax());
            else quads.Part(r.x, r.y, r.xMax(), r.y + r.height * f);
            return;
        case Image::FillMethod::Radial90: {
            // Around a corner (bottom-left, top-left, top-right, bottom-right), inside the rect.
            const Vector2 corner[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
            // Each origin turns the quarter back by 90 degrees: bottom-left covers 0 to pi/2,
            // top-left -pi/2 to 0. A clockwise fill grows down from the upper angle, so at f =
            // 0.25 from bottom-left it covers 3 pi/8 to pi/2.
            const float low = -pi * 0.5f * static_cast<float>(o);
            if (image.fillClockwise) quads.Fan(corner[o], low + pi * 0.5f * (1 - f), low + pi * 0.5f);
            else quads.Fan(corner[o], low, low + pi * 0.5f * f);
            return;
        }
        case Image::FillMethod::Radial180: {
            // Around the middle of an edge (bottom, left, top, right), inside the rect.
            const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
            const Vector2 mid[4] = {{cx, r.y}, {r.x, cy}, {cx, r.yMax()}, {r.xMax(), cy}};
            // The half turn facing into the rect: 0 to pi from the bottom edge, -pi/2 to pi/2 from
            // the left one.
            const float low = -pi * 0.5f * static_cast<float>(o);
            if (image.fillClockwise) quads.Fan(mid[o], low + pi * (1 - f), low + pi);
            else quads.Fan(mid[o], low, low + pi * f);
            return;
        }
        case Image::FillMethod::Radial360: {
            // From the middle of the bottom, right, top or left edge around the centre.
            const Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            const float start = o == 1 ? 0.0f : o == 2 ? pi * 0.5f : o == 3 ? pi : -pi * 0.5f;
            // Fan needs from below to, so a clockwise sweep is passed as the range that ends at
            // start.
            if (image.fillClockwise) quads.Fan(c, start - 2 * pi * f, start);
            else quads.Fan(c, start, start + 2 * pi * f);
            return;
        }
    }
}

}  // namespace UIMesh

void Image::OnPopulateMesh(VertexHelper& vh) const { UIMesh::BuildImage(*this, vh); }

}  // namespace Engine
