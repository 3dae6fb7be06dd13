/*
 * Paints interface meshes in software into px_, a float image that every drawing and reading
 * method shares. DrawAllCanvases builds one mesh per canvas and hands it to Draw, which cuts each
 * command's index run into triangles; Triangle then tests pixel centres, samples the texture or
 * page and blends the result over what px_ already holds. Blending makes call order matter: later
 * triangles cover earlier ones, and drawing never wipes the image, so a caller reusing it for a
 * new frame calls Clear first. PixelAt, ToRgba8 and WritePng only read.
 */
#include "engine/ui/UiRasterizer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Rows of `pixels` in the order v runs (a page's top row first, a texture's bottom row first).
// `bpp` 4: RGBA; 1: alpha of white.
Color Sample(const std::vector<uint8_t>& pixels, int width, int height, int bpp, Vector2 uv) {
    // Texel centres sit at half units, hence the -0.5: u = 0.5 on a page 4 wide gives x = 1.5, an
    // even mix of texels 1 and 2.
    float x = uv.x * width - 0.5f, y = uv.y * height - 0.5f;
    // Floor, not a plain cast: at u = 0, x is -0.5 and must give x0 = -1 with fx = 0.5. A cast
    // would round towards zero and make fx negative. The clamp in `at` then repeats the border
    // texel.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) {
        xx = std::clamp(xx, 0, width - 1);
        yy = std::clamp(yy, 0, height - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(yy) * width + xx) * bpp];
        // Already premultiplied: white times alpha is alpha in all four channels, and the division
        // at the end turns it back into white.
        if (bpp == 1) return Color(p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f);
        // Premultiplied for filtering, so transparent texels do not darken edges.
        float a = p[3] / 255.0f;
        return Color(p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a);
    };
    Color c = Color::LerpUnclamped(Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), fx),
                                   Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
    // Avoids dividing by a vanishing alpha when undoing the premultiplication.
    if (c.a <= 1e-5f) return Color::clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Twice the signed area of a, b, p: positive when p lies left of a->b with y up. For (0,0), (4,0),
// (0,4) it is 4 * 4 - 0 * 0 = 16.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

// Sizes below 1 become 1, so the image has at least one pixel. px_ is sized from the members,
// which must stay declared before it.
UiRasterizer::UiRasterizer(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      px_(static_cast<size_t>(width_) * height_, Color::clear()) {}

void UiRasterizer::Clear(Color c) {
    std::fill(px_.begin(), px_.end(), c);
}

// Indices left over after the last full triple are skipped, and a run reaching past the index
// buffer stops at its end. The index values themselves must be valid for mesh.vertices.
void UiRasterizer::Draw(const UiMesh& mesh) {
    for (const UiDrawCommand& cmd : mesh.commands)
        for (uint32_t i = cmd.firstIndex;
             i + 2 < cmd.firstIndex + cmd.indexCount && i + 2 < mesh.indices.size(); i += 3)
            Triangle(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                     mesh.vertices[mesh.indices[i + 2]], cmd);
}

void UiRasterizer::DrawAllCanvases() {
    for (Canvas* c : Canvas::CanvasesInDrawOrder()) {
        // A fresh mesh for each canvas, so the triangles of an earlier one are not drawn again.
        UiMesh mesh;
        c->BuildDrawList(mesh);
        Draw(mesh);
    }
}

void UiRasterizer::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& cIn,
                            const UiDrawCommand& cmd) {
    const AtlasPage* page = cmd.page;
    const Texture* texture = cmd.texture.get();
    float area = Edge(a.position, b.position, cIn.position);
    // A triangle without area covers nothing and would divide by zero in the weights below.
    if (std::fabs(area) < 1e-8f) return;
    // Counter-clockwise from here on, so the tie rule below sees every shared edge from both sides.
    const UiVertex& bb = area > 0 ? b : cIn;
    const UiVertex& c = area > 0 ? cIn : b;
    area = std::fabs(area);
    // With counter-clockwise winding and y up, a falling edge is a left side and a rightward one a
    // bottom side; those own their pixels. The neighbour walks the shared edge the other way, so
    // exactly one of the two owns it.
    auto owns = [](Vector2 from, Vector2 to) {
        float dx = to.x - from.x, dy = to.y - from.y;
        return dy < 0 || (dy == 0 && dx > 0);
    };
    int x0 =
        std::max(0, static_cast<int>(std::floor(std::min({a.position.x, b.position.x, cIn.position.x}))));
    int x1 = std::min(width_ - 1,
                      static_cast<int>(std::ceil(std::max({a.position.x, b.position.x, cIn.position.x}))));
    int y0 =
        std::max(0, static_cast<int>(std::floor(std::min({a.position.y, b.position.y, cIn.position.y}))));
    int y1 = std::min(height_ - 1,
                      static_cast<int>(std::ceil(std::max({a.position.y, b.position.y, cIn.position.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            // Each weight is the share of the area opposite its vertex: w0 is 1 at a and 0 along
            // the edge bb-c. All three are non-negative only inside the triangle.
            float w0 = Edge(bb.position, c.position, p) / area;
            float w1 = Edge(c.position, a.position, p) / area;
            float w2 = Edge(a.position, bb.position, p) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // A pixel centre on an edge belongs to one of the two triangles that share it, so a
            // quad's diagonal is not blended twice.
            if ((w0 == 0 && !owns(bb.position, c.position)) || (w1 == 0 && !owns(c.position, a.position)) ||
                (w2 == 0 && !owns(a.position, bb.position)))
                continue;
            Vector2 uv = a.uv * w0 + bb.uv * w1 + c.uv * w2;
            Color vc = a.color * w0 + bb.color * w1 + c.color * w2;
            // A render texture shows its CPU pixels here: what it was made with, since only GL draws.
            Color texel = texture ? Sample(texture->pixels(), texture->width(), texture->height(),
                                           texture->bytesPerPixel(), uv)
                          : page  ? Sample(page->pixels(), page->width(), page->height(), page->bytesPerPixel(), uv)
                                  : Color::white();
            Color s = texel * vc;
            float sa = std::clamp(s.a, 0.0f, 1.0f);
            Color& d = px_[static_cast<size_t>(y) * width_ + x];
            // Straight-alpha "over": colours are weighted by alpha, summed and divided by the new
            // alpha. White at 0.5 over opaque black gives oa = 1 and 0.5 grey; over an empty pixel
            // it gives oa = 0.5 and stays white.
            float oa = sa + d.a * (1 - sa);
            if (oa <= 1e-6f) {
                d = Color::clear();
                continue;
            }
            d = {(s.r * sa + d.r * d.a * (1 - sa)) / oa, (s.g * sa + d.g * d.a * (1 - sa)) / oa,
                 (s.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
        }
}

Color UiRasterizer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return px_[static_cast<size_t>(y) * width_ + x];
}

std::vector<uint8_t> UiRasterizer::ToRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Color& c = px_[static_cast<size_t>(y) * width_ + x];
            // Flips the rows, since px_ starts at the bottom: with height 3, y = 0 lands in output
            // row 2.
            uint8_t* o = &out[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
            o[0] = byte(c.r);
            o[1] = byte(c.g);
            o[2] = byte(c.b);
            o[3] = byte(c.a);
        }
    return out;
}

bool UiRasterizer::WritePng(const std::string& path) const {
    std::vector<uint8_t> rgba = ToRgba8();
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
        Log::Error("Screenshot: cannot write ", path);
        return false;
    }
    return true;
}

}  // namespace engine
