/*
 * Paints the game's icons from geometric shapes and puts them into the sprite atlas by name, so no
 * image files are needed for them. A table pairs each name with a paint function; one public
 * function lists the names, the other paints those the atlas lacks and adds them. The paint
 * functions write only to the painter they are given and read shared constants, which lets several
 * threads run them at once. Within an icon the order of fills matters, because later shapes cover
 * earlier ones, and y grows upwards.
 */
#include "content/ui/GameSprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpritePainter.h"

namespace content {

namespace {

using engine::Color;
using engine::SpritePainter;
using engine::Vector2;
using namespace engine::sdf;

// The paint functions use coordinates made for a canvas of 128 with its centre at 64, so changing
// this number alone would push the pictures off centre instead of scaling them.
constexpr int kIcon = 128;  // pixels a side: sharp up to about 1.2x on the reference canvas
// The rim grows outwards, so a shape needs room around it: the coin's radius of 53 becomes 58,
// which leaves 6 pixels to each edge.
constexpr float kRim = 5.0f;

// The interface style's colours as the icons use them.
const Color kCoin = Color::FromHex(0xFFC93C);
const Color kCoinLight = Color::FromHex(0xFFE27F);
const Color kCoinRim = Color::FromHex(0xE09A1A);
const Color kGemTop = Color::FromHex(0x39D5FF);
const Color kGemBottom = Color::FromHex(0x2A7BFF);
const Color kGemRim = Color::FromHex(0x1A4FB0);
const Color kGreen = Color::FromHex(0x49D35B);
const Color kGreenLip = Color::FromHex(0x2B9A3C);
const Color kBlue = Color::FromHex(0x3CC8F0);
const Color kBlueLip = Color::FromHex(0x1F86B0);
const Color kRed = Color::FromHex(0xFF4D5E);
const Color kRedRim = Color::FromHex(0xB8323F);
const Color kOrangeTop = Color::FromHex(0xFF8A1F);
const Color kOrangeBottom = Color::FromHex(0xF26B0F);
const Color kOrangeLip = Color::FromHex(0xB84A06);
const Color kGrey = Color::FromHex(0x9AA5B1);
const Color kGreyLip = Color::FromHex(0x6B7682);
const Color kSteel = Color::FromHex(0xD3DAE2);
const Color kInk = Color::FromHex(0x1E2A38);
const Color kWhite = Color::white();

// Works on a copy, so the shared palette colour keeps its own alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// The darker rim first, the face over it.
void Rimmed(SpritePainter& p, const Sdf& shape, Color face, Color rim, float rimWidth = kRim) {
    p.Fill(Offset(shape, rimWidth), rim);
    p.Fill(shape, face);
}
// The bottom colour belongs to y0 and the top colour to y1. Callers pass values close to the
// lowest and highest y of the shape, so the gradient spans all of it.
void RimmedGradient(SpritePainter& p, const Sdf& shape, Color bottom, Color top, Color rim, float y0,
                    float y1) {
    p.Fill(Offset(shape, kRim), rim);
    p.FillGradient(shape, bottom, top, y0, y1);
}

// Ten corners 36° apart (0.628 rad), starting straight up and alternating between r and r × inner.
// With r = 25 and inner = 0.45 the notches lie 11.25 from the centre.
std::vector<Vector2> StarPoints(Vector2 c, float r, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float ang = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        float rr = i % 2 == 0 ? r : r * inner;
        pts.push_back({c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr});
    }
    return pts;
}

// Turns anticlockwise, as y grows upwards: {46, 0} turned by 90° about the origin becomes {0, 46}.
Vector2 Rotate(Vector2 v, float degrees, Vector2 about) {
    float a = degrees * 0.017453292f;
    Vector2 d = v - about;
    return {about.x + d.x * std::cos(a) - d.y * std::sin(a), about.y + d.x * std::sin(a) + d.y * std::cos(a)};
}

void Coin(SpritePainter& p) {
    Vector2 c{64, 64};
    RimmedGradient(p, Circle(c, 53), kCoin, kCoinLight, kCoinRim, 14, 114);
    p.Fill(Ring(Circle(c, 41), 4), kCoinRim);
    p.Fill(Polygon(StarPoints({64, 62}, 25, 0.45f)), kCoinRim);
    p.Fill(Segment({36, 88}, {50, 102}, 7), WithAlpha(kWhite, 0.75f));
}

void Gem(SpritePainter& p) {
    std::vector<Vector2> outline{{16, 82}, {38, 108}, {90, 108}, {112, 82}, {64, 18}};
    RimmedGradient(p, Polygon(outline), kGemBottom, kGemTop, kGemRim, 18, 108);
    // Facets: a lighter crown and table, a darker pavilion side.
    p.Fill(Polygon({{16, 82}, {112, 82}, {90, 108}, {38, 108}}), WithAlpha(kGemTop, 0.9f));
    p.Fill(Polygon({{42, 82}, {52, 108}, {76, 108}, {86, 82}}), WithAlpha(kWhite, 0.55f));
    p.Fill(Polygon({{64, 18}, {86, 82}, {112, 82}}), WithAlpha(kGemRim, 0.45f));
    p.Fill(Segment({28, 86}, {40, 100}, 5), WithAlpha(kWhite, 0.85f));
}

void Star(SpritePainter& p) {
    // The centre sits below the middle of the canvas because the star reaches 56 up but only about
    // 45 down (56 × cos 36°).
    Sdf star = Polygon(StarPoints({64, 60}, 56, 0.47f));
    RimmedGradient(p, star, kCoin, kCoinLight, kCoinRim, 10, 116);
    p.Fill(Segment({58, 94}, {62, 104}, 6), WithAlpha(kWhite, 0.7f));
}

void Crown(SpritePainter& p) {
    Sdf body = Polygon({{18, 30}, {110, 30}, {116, 88}, {88, 62}, {64, 100}, {40, 62}, {12, 88}});
    Sdf tips = Union({Circle({12, 90}, 8), Circle({64, 102}, 8), Circle({116, 90}, 8)});
    Sdf band = RoundBox({64, 30}, {48, 11}, 4);
    // The parts are joined before the rim is drawn; rimmed one by one, they would show dark lines
    // where they overlap. The band is then filled again on top to set it apart.
    RimmedGradient(p, Union({body, tips, band}), kCoin, kCoinLight, kCoinRim, 20, 108);
    p.Fill(band, kCoinRim);
    p.Fill(Circle({64, 30}, 7), kRed);
    p.Fill(Circle({36, 30}, 5), kGemTop);
    p.Fill(Circle({92, 30}, 5), kGemTop);
}

void Trophy(SpritePainter& p) {
    // The first box cuts the circle flat at y 112, where it would otherwise reach 124. The second
    // box forms the lip over that cut.
    Sdf cup = Union(
        {Intersect(Circle({64, 86}, 38), RoundBox({64, 72}, {40, 40}, 1)), RoundBox({64, 108}, {38, 7}, 3)});
    Sdf handles = Union({Ring(Circle({25, 88}, 14), 8), Ring(Circle({103, 88}, 14), 8)});
    Sdf stem = Polygon({{56, 50}, {72, 50}, {68, 32}, {60, 32}});
    Sdf base = Union({RoundBox({64, 26}, {22, 7}, 3), RoundBox({64, 14}, {32, 8}, 3)});
    RimmedGradient(p, Union({cup, handles, stem, base}), kCoin, kCoinLight, kCoinRim, 10, 116);
    p.Fill(RoundBox({64, 14}, {32, 8}, 3), kCoinRim);
    p.Fill(Polygon(StarPoints({64, 84}, 15, 0.45f)), kCoinRim);
}

void Lock(SpritePainter& p) {
    // Shapes are negative inside, so 66 - y counts as inside above y 66 and only the upper part of
    // the ring is kept. The legs carry it down to y 54, and the body, painted later with its top
    // at 72, hides their ends.
    Sdf shackle = Union({Intersect(Ring(Circle({64, 78}, 27), 12), [](Vector2 q) { return 66.0f - q.y; }),
                         RoundBox({37, 66}, {6, 12}, 1), RoundBox({91, 66}, {6, 12}, 1)});
    Rimmed(p, shackle, kSteel, kGreyLip, 4);
    Sdf body = RoundBox({64, 40}, {44, 32}, 10);
    RimmedGradient(p, body, kCoin, kCoinLight, kCoinRim, 8, 72);
    p.Fill(Union({Circle({64, 46}, 9), Polygon({{58, 44}, {70, 44}, {67, 24}, {61, 24}})}), kInk);
}

void Hand(SpritePainter& p) {
    Sdf finger = Segment({56, 62}, {56, 110}, 20);
    Sdf palm = RoundBox({66, 42}, {28, 28}, 14);
    Sdf knuckles = Union({Segment({72, 66}, {72, 56}, 18), Segment({86, 62}, {86, 52}, 16)});
    Sdf thumb = Segment({40, 48}, {26, 66}, 16);
    Rimmed(p, Union({finger, palm, knuckles, thumb}), kWhite, kInk);
    p.Fill(RoundBox({66, 12}, {26, 7}, 3), kBlue);
}

void Gear(SpritePainter& p) {
    Vector2 c{64, 64};
    std::vector<Sdf> parts{Circle(c, 38)};
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, one every 45°, turned about the origin and then moved to the centre. Their
        // roots start at 32, inside the hub's radius of 38, so no gap opens between them.
        float a = static_cast<float>(i) * 45.0f;
        // A tooth: wider at its root, out to 54 pixels from the centre.
        parts.push_back(Polygon({Rotate({32, -11}, a, {0, 0}) + c, Rotate({32, 11}, a, {0, 0}) + c,
                                 Rotate({54, 7}, a, {0, 0}) + c, Rotate({54, -7}, a, {0, 0}) + c}));
    }
    // The smallest distance to a part is the distance to all of them joined. The list is captured
    // by value, so the function owns its parts.
    Sdf wheel = [parts](Vector2 q) {
        float d = 1e9f;
        for (const Sdf& f : parts)
            d = std::min(d, f(q));
        return d;
    };
    Sdf gear = Subtract(wheel, Circle(c, 15));
    // The offset is applied after the hole is cut, so the rim grows into the hole as well as
    // outwards.
    p.Fill(Offset(gear, kRim), kGreyLip);
    p.FillGradient(gear, kGrey, kSteel, 20, 108);
    p.Fill(Ring(Circle(c, 15), 4), kGreyLip);
}

void Boat(SpritePainter& p) {
    // A speedboat side on, bow to the right, on a line of water.
    Sdf hull = Polygon({{8, 66}, {122, 66}, {100, 28}, {28, 28}});
    Sdf cabin = Polygon({{36, 66}, {88, 66}, {74, 100}, {48, 100}});
    p.Fill(Offset(Union({hull, cabin}), kRim), kOrangeLip);
    p.Fill(cabin, kWhite);
    p.Fill(Polygon({{64, 68}, {86, 68}, {74, 96}, {64, 96}}), kBlue);
    // Painted after the cabin, so the hull covers the line where the two meet.
    p.FillGradient(hull, kOrangeBottom, kOrangeTop, 28, 66);
    // The stripe's corners stay within the slanted sides: at y 56 the hull runs from about 13 to
    // 116, the stripe from 16 to 116.
    p.Fill(Polygon({{16, 56}, {116, 56}, {111, 48}, {21, 48}}), kWhite);
    p.Fill(Segment({14, 14}, {114, 14}, 7), WithAlpha(kBlue, 0.85f));
}

void Cart(SpritePainter& p) {
    Sdf basket = Polygon({{32, 92}, {114, 92}, {102, 48}, {42, 48}});
    Sdf handle = Union(
        {Segment({32, 92}, {16, 104}, 9), Segment({42, 48}, {36, 38}, 8), Segment({36, 38}, {104, 38}, 8)});
    p.Fill(Offset(Union({basket, handle}), kRim), kBlueLip);
    p.Fill(handle, kBlueLip);
    p.FillGradient(basket, kBlueLip, kBlue, 48, 80);
    p.Fill(Union({Segment({56, 84}, {60, 56}, 5), Segment({76, 84}, {76, 56}, 5),
                  Segment({96, 84}, {92, 56}, 5)}),
           WithAlpha(kWhite, 0.7f));
    for (float x : {46.0f, 96.0f}) {
        p.Fill(Circle({x, 24}, 12), kInk);
        p.Fill(Circle({x, 24}, 5), kSteel);
    }
}

void Calendar(SpritePainter& p) {
    Sdf page = RoundBox({64, 56}, {50, 46}, 12);
    Rimmed(p, page, kWhite, kGreyLip);
    // Keeps the part of the page above y 76. Intersecting with the page, rather than drawing a
    // box, gives the red header the same rounded corners.
    p.Fill(Intersect(page, [](Vector2 q) { return 76.0f - q.y; }), kRed);
    for (float x : {40.0f, 88.0f})
        Rimmed(p, RoundBox({x, 102}, {6, 14}, 5), kSteel, kGreyLip, 3);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.Fill(RoundBox({36.0f + col * 28.0f, 52.0f - row * 24.0f}, {9, 8}, 3),
                   row == 0 && col == 1 ? kRed : kGrey);
}

void Clock(SpritePainter& p) {
    Vector2 c{64, 62};
    Rimmed(p, Circle(c, 48), kWhite, kBlueLip, 8);
    // One mark per hour, each turned 30° further from the top. Those at 12, 3, 6 and 9 are thicker
    // and run 8 pixels inwards instead of 4.
    for (int i = 0; i < 12; ++i) {
        Vector2 a = Rotate({64, 102}, i * 30.0f, c),
                b = Rotate({64, i % 3 == 0 ? 94.0f : 98.0f}, i * 30.0f, c);
        p.Fill(Segment(a, b, i % 3 == 0 ? 5.0f : 3.0f), kGrey);
    }
    p.Fill(Segment(c, {64, 96}, 7), kInk);
    p.Fill(Segment(c, {88, 62}, 7), kInk);
    // Painted last, so it covers the point where the hands meet.
    p.Fill(Circle(c, 7), kRed);
}

void Video(SpritePainter& p) {
    Sdf screen = RoundBox({64, 62}, {54, 40}, 14);
    RimmedGradient(p, screen, kOrangeBottom, kOrangeTop, kOrangeLip, 22, 102);
    Rimmed(p, Polygon({{52, 82}, {52, 42}, {86, 62}}), kWhite, WithAlpha(kOrangeLip, 0.6f), 2);
}

void Check(SpritePainter& p) {
    Sdf tick = Union({Segment({22, 64}, {50, 36}, 22), Segment({50, 36}, {106, 94}, 22)});
    Rimmed(p, tick, kGreen, kGreenLip);
    p.Fill(Segment({26, 70}, {46, 52}, 6), WithAlpha(kWhite, 0.45f));
}

void Cross(SpritePainter& p) {
    Sdf x = Union({Segment({30, 30}, {98, 98}, 24), Segment({30, 98}, {98, 30}, 24)});
    Rimmed(p, x, kRed, kRedRim);
}

void Arrow(SpritePainter& p, float angle) {
    Vector2 c{64, 64};
    // Takes a point relative to the centre, so one outline serves four directions: 0 points right,
    // 90 up, 180 left and 270 down.
    auto r = [&](Vector2 v) { return Rotate(v + c, angle, c); };
    Sdf arrow =
        Polygon({r({46, 0}), r({4, 42}), r({4, 18}), r({-44, 18}), r({-44, -18}), r({4, -18}), r({4, -42})});
    // The outline shrinks by 2 first, so the rim of 5 reaches only 3 beyond it.
    Rimmed(p, Offset(arrow, -2), kWhite, kInk);
}

void Gift(SpritePainter& p) {
    Sdf box = RoundBox({64, 42}, {40, 32}, 6);
    Sdf lid = RoundBox({64, 80}, {48, 12}, 6);
    // The bow: two loops fanning out from the knot.
    Sdf bow = Union({Polygon({{64, 94}, {34, 114}, {30, 96}}), Polygon({{64, 94}, {94, 114}, {98, 96}})});
    p.Fill(Offset(Union({box, lid, bow}), kRim), kRedRim);
    p.Fill(box, kRed);
    p.FillGradient(lid, kRed, Color::FromHex(0xFF7A87), 68, 92);
    p.Fill(Union({RoundBox({64, 52}, {9, 44}, 2), Offset(bow, -1)}), kCoin);
    // The knot covers the corner that both loops of the bow share.
    p.Fill(Circle({64, 94}, 9), kCoinRim);
}

// White glyphs that a button tints.
void Share(SpritePainter& p) {
    p.Fill(Union({Segment({34, 64}, {94, 96}, 10), Segment({34, 64}, {94, 32}, 10), Circle({34, 64}, 18),
                  Circle({94, 96}, 18), Circle({94, 32}, 18)}),
           kWhite);
}
void Like(SpritePainter& p) {
    p.Fill(Union({Circle({44, 78}, 27), Circle({84, 78}, 27), Polygon({{20, 70}, {108, 70}, {64, 18}})}),
           kWhite);
}
// The far figure is painted first and fainter, so the near one covers it. The half-planes cut the
// rounded shoulders flat, at y 12 for the far one and y 8 for the near one.
void Friends(SpritePainter& p) {
    p.Fill(Union({Circle({82, 82}, 17),
                  Intersect(RoundBox({82, 36}, {32, 26}, 20), [](Vector2 q) { return 12.0f - q.y; })}),
           WithAlpha(kWhite, 0.7f));
    p.Fill(Union({Circle({48, 78}, 20),
                  Intersect(RoundBox({48, 30}, {36, 28}, 22), [](Vector2 q) { return 8.0f - q.y; })}),
           kWhite);
}
void Chat(SpritePainter& p) {
    p.Fill(Union({RoundBox({64, 74}, {50, 38}, 18), Polygon({{32, 46}, {56, 46}, {24, 16}})}), kWhite);
}

struct Icon {
    const char* name;
    // May run on a helper thread in AddGameSprites, so it must touch nothing but its painter and
    // constants.
    std::function<void(SpritePainter&)> paint;
};

const std::vector<Icon>& Icons() {
    // Built once and not changed afterwards, so pointers to its entries stay valid. A new icon
    // needs a line here, and its position decides when it enters the atlas.
    static const std::vector<Icon> icons{
        {"coin", Coin},
        {"gem", Gem},
        {"star", Star},
        {"crown", Crown},
        {"trophy", Trophy},
        {"lock", Lock},
        {"hand", Hand},
        {"gear", Gear},
        {"boat", Boat},
        {"cart", Cart},
        {"calendar", Calendar},
        {"clock", Clock},
        {"video", Video},
        {"check", Check},
        {"cross", Cross},
        {"arrow", [](SpritePainter& p) { Arrow(p, 0); }},
        {"arrow_left", [](SpritePainter& p) { Arrow(p, 180); }},
        {"arrow_up", [](SpritePainter& p) { Arrow(p, 90); }},
        {"arrow_down", [](SpritePainter& p) { Arrow(p, 270); }},
        {"gift", Gift},
        {"icon_share", Share},
        {"icon_like", Like},
        {"icon_friends", Friends},
        {"icon_chat", Chat},
    };
    return icons;
}

}  // namespace

// The names are copied from the table on the first call, so there is no second list to keep in
// step.
const std::vector<std::string>& GameSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Icon& i : Icons())
            out.emplace_back(i.name);
        return out;
    }();
    return names;
}

// Each screen builder can call this: once the sprites are there, it costs one lookup per icon and
// returns.
void AddGameSprites() {
    engine::SpriteAtlas& atlas = engine::SpriteAtlas::Get();
    std::vector<const Icon*> todo;
    for (const Icon& icon : Icons())
        if (!atlas.Has(icon.name)) todo.push_back(&icon);
    if (todo.empty()) return;
    // Painting is most of a launch's first scene load, and every icon paints on its own into its
    // own pixels, so a few threads share them. They go into the atlas in the list's order, so the
    // pages come out the same however the threads ran.
    std::vector<std::vector<uint8_t>> pixels(todo.size());
    // Each next++ gives an index to exactly one thread, so no two write the same slot. pixels has
    // its full size before the threads start, so the slots do not move under them.
    std::atomic<size_t> next{0};
    // Captures the locals by reference, so the threads must be joined before this function
    // returns.
    const auto paint = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            SpritePainter p(kIcon, kIcon);
            todo[i]->paint(p);
            pixels[i] = p.ToRgba();
        }
    };
    // hardware_concurrency may return 0, which counts as 1 and gives no helpers. Sixteen cores are
    // capped at 8, less the calling thread, which gives 7.
    const unsigned helpers = std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u) - 1;
    std::vector<std::thread> threads;
    // Starts no more threads than there are icons, counting this one: three missing icons get at
    // most two helpers.
    for (unsigned t = 0; t < helpers && t + 1 < todo.size(); ++t)
        threads.emplace_back(paint);
    // The calling thread paints too, so the work gets done even with no helpers.
    paint();
    // The joins have to come before the loop below, which reads what the threads wrote. From there
    // on only the calling thread is at work, so the atlas is filled by one thread.
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < todo.size(); ++i)
        atlas.Add(todo[i]->name, kIcon, kIcon, pixels[i]);
}

}  // namespace content
