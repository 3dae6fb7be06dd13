#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/detail/SpritePainter.h"

namespace engine {

using namespace detail;

namespace {

constexpr int kPage = 1024;

const Color kGold = Color::FromHex(0xFFC928);
const Color kGoldLight = Color::FromHex(0xFFE98A);
const Color kGoldDark = Color::FromHex(0xC98A12);
const Color kInk = Color::FromHex(0x2B2F3A);

struct Painted {
    std::string name;
    SpritePainter painter;
    float border[4] = {};
};

// Five-pointed star around c: outer radius r, inner radius r * inner.
std::vector<Vector2> StarPoints(Vector2 c, float r, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float ang = 1.5707963f + i * 0.62831853f;
        float rr = i % 2 == 0 ? r : r * inner;
        pts.push_back({c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr});
    }
    return pts;
}

Painted Panel(const char* name, int size, float radius, bool lip) {
    Painted p{name, SpritePainter(size, size), {}};
    float h = size * 0.5f;
    if (lip) {
        // A darker lip under the face gives buttons a pressable depth once tinted.
        p.painter.Fill(RoundBox({h, h}, {h - 1, h - 1}, radius), Color(0.72f, 0.72f, 0.72f, 1));
        p.painter.FillGradient(RoundBox({h, h + 4}, {h - 1, h - 5}, radius - 2),
                               Color(0.93f, 0.93f, 0.93f, 1), Color::white(), 8, static_cast<float>(size));
    } else {
        p.painter.Fill(RoundBox({h, h}, {h - 1, h - 1}, radius), Color::white());
    }
    float b = radius + 4;
    p.border[0] = p.border[1] = p.border[2] = p.border[3] = b;
    return p;
}

Painted Coin() {
    Painted p{"coin", SpritePainter(128, 128), {}};
    Vector2 c{64, 64};
    p.painter.Fill(Circle(c, 60), kGoldDark);
    p.painter.FillGradient(Circle(c, 54), kGold, kGoldLight, 10, 118);
    p.painter.Fill(Ring(Circle(c, 42), 4), Color(kGoldDark.r, kGoldDark.g, kGoldDark.b, 0.8f));
    p.painter.Fill(Polygon(StarPoints(c, 26, 0.45f)), Color(kGoldDark.r, kGoldDark.g, kGoldDark.b, 0.9f));
    p.painter.Fill(Segment({38, 92}, {52, 104}, 6), Color(1, 1, 1, 0.7f));
    return p;
}

Painted Gem() {
    Painted p{"gem", SpritePainter(128, 128), {}};
    std::vector<Vector2> outline{{20, 80}, {40, 108}, {88, 108}, {108, 80}, {64, 16}};
    p.painter.Fill(Offset(Polygon(outline), 3), Color::FromHex(0x0B4F8A));
    p.painter.Fill(Polygon({{20, 80}, {108, 80}, {64, 16}}), Color::FromHex(0x1E88E5));
    p.painter.Fill(Polygon({{44, 80}, {84, 80}, {64, 16}}), Color::FromHex(0x42A5F5));
    p.painter.Fill(Polygon({{20, 80}, {40, 108}, {88, 108}, {108, 80}}), Color::FromHex(0x64B5F6));
    p.painter.Fill(Polygon({{44, 80}, {54, 108}, {74, 108}, {84, 80}}), Color::FromHex(0xBBDEFB));
    p.painter.Fill(Segment({30, 84}, {42, 100}, 4), Color(1, 1, 1, 0.8f));
    return p;
}

Painted Star() {
    Painted p{"star", SpritePainter(128, 128), {}};
    Sdf star = Polygon(StarPoints({64, 62}, 60, 0.46f));
    p.painter.Fill(star, kGoldDark);
    p.painter.FillGradient(Offset(star, -5), kGold, kGoldLight, 10, 120);
    return p;
}

Painted Crown() {
    Painted p{"crown", SpritePainter(128, 128), {}};
    Sdf body = Polygon({{14, 28}, {114, 28}, {120, 92}, {88, 62}, {64, 104}, {40, 62}, {8, 92}});
    Sdf band = RoundBox({64, 28}, {50, 10}, 4);
    Sdf tips = Union({Circle({8, 94}, 8), Circle({64, 106}, 8), Circle({120, 94}, 8)});
    Sdf all = Union({body, band, tips});
    p.painter.Fill(Offset(all, 2), kGoldDark);
    p.painter.FillGradient(all, kGold, kGoldLight, 20, 110);
    p.painter.Fill(band, kGoldDark);
    p.painter.Fill(Circle({64, 28}, 6), Color::FromHex(0xE53935));
    p.painter.Fill(Circle({36, 28}, 4), Color::FromHex(0x42A5F5));
    p.painter.Fill(Circle({92, 28}, 4), Color::FromHex(0x42A5F5));
    return p;
}

Painted Trophy() {
    Painted p{"trophy", SpritePainter(128, 128), {}};
    Sdf cup = Union(
        {Intersect(Circle({64, 84}, 38), RoundBox({64, 70}, {40, 40}, 1)), RoundBox({64, 108}, {38, 8}, 3)});
    Sdf handles = Union({Ring(Circle({26, 88}, 14), 7), Ring(Circle({102, 88}, 14), 7)});
    Sdf stem = Polygon({{56, 48}, {72, 48}, {68, 30}, {60, 30}});
    Sdf base = Union({RoundBox({64, 24}, {24, 8}, 3), RoundBox({64, 12}, {32, 7}, 3)});
    Sdf all = Union({cup, handles, stem, base});
    p.painter.Fill(Offset(all, 2), kGoldDark);
    p.painter.FillGradient(all, kGold, kGoldLight, 10, 118);
    p.painter.Fill(RoundBox({64, 12}, {32, 7}, 3), Color::FromHex(0x8D5A2B));
    p.painter.Fill(Polygon(StarPoints({64, 84}, 16, 0.45f)), kGoldDark);
    return p;
}

Painted Arrow(const char* name, float angleDeg) {
    Painted p{name, SpritePainter(96, 96), {}};
    float a = angleDeg * 0.017453292f;
    auto rot = [&](Vector2 v) {
        return Vector2{48 + v.x * std::cos(a) - v.y * std::sin(a),
                       48 + v.x * std::sin(a) + v.y * std::cos(a)};
    };
    // Drawn pointing right, then turned.
    Sdf head = Polygon({rot({34, 0}), rot({0, 32}), rot({0, 14}), rot({-34, 14}), rot({-34, -14}),
                        rot({0, -14}), rot({0, -32})});
    p.painter.Fill(Offset(head, 3), Color::white());
    return p;
}

Painted Hand() {
    Painted p{"hand", SpritePainter(128, 128), {}};
    Sdf finger = Segment({56, 62}, {56, 112}, 20);
    Sdf palm = RoundBox({66, 40}, {28, 30}, 14);
    Sdf knuckles = Union({Segment({72, 66}, {72, 54}, 18), Segment({86, 62}, {86, 50}, 16)});
    Sdf thumb = Segment({40, 48}, {26, 66}, 16);
    Sdf all = Union({finger, palm, knuckles, thumb});
    p.painter.Fill(Offset(all, 4), kInk);
    p.painter.Fill(all, Color::white());
    p.painter.Fill(RoundBox({66, 12}, {26, 8}, 3), Color::FromHex(0x42A5F5));
    return p;
}

Painted Lock() {
    Painted p{"lock", SpritePainter(128, 128), {}};
    Sdf shackle = Intersect(Ring(Circle({64, 76}, 28), 12), [](Vector2 q) { return 60.0f - q.y; });
    Sdf legs = Union({RoundBox({36, 64}, {6, 12}, 1), RoundBox({92, 64}, {6, 12}, 1)});
    p.painter.Fill(Union({shackle, legs}), Color::FromHex(0x9EA7B3));
    Sdf body = RoundBox({64, 40}, {44, 34}, 10);
    p.painter.Fill(Offset(body, 2), kGoldDark);
    p.painter.FillGradient(body, kGold, kGoldLight, 6, 74);
    p.painter.Fill(Union({Circle({64, 46}, 9), Polygon({{58, 44}, {70, 44}, {67, 22}, {61, 22}})}), kInk);
    return p;
}

Painted Icon(const char* name) {
    Painted p{name, SpritePainter(96, 96), {}};
    std::string n = name;
    Color w = Color::white();
    if (n == "check") {
        p.painter.Fill(Union({Segment({18, 50}, {38, 28}, 14), Segment({38, 28}, {78, 72}, 14)}), w);
    } else if (n == "cross") {
        p.painter.Fill(Union({Segment({22, 22}, {74, 74}, 14), Segment({22, 74}, {74, 22}, 14)}), w);
    } else if (n == "icon_share") {
        p.painter.Fill(Union({Segment({26, 48}, {70, 72}, 7), Segment({26, 48}, {70, 24}, 7),
                              Circle({26, 48}, 13), Circle({70, 72}, 13), Circle({70, 24}, 13)}),
                       w);
    } else if (n == "icon_like") {
        p.painter.Fill(
            Union({Circle({33, 58}, 20), Circle({63, 58}, 20), Polygon({{15, 52}, {81, 52}, {48, 14}})}), w);
    } else if (n == "icon_friends") {
        p.painter.Fill(Union({Circle({62, 62}, 13), Intersect(RoundBox({62, 26}, {24, 20}, 16),
                                                              [](Vector2 q) { return 8.0f - q.y; })}),
                       Color(1, 1, 1, 0.7f));
        p.painter.Fill(Union({Circle({36, 58}, 15), Intersect(RoundBox({36, 22}, {28, 22}, 18),
                                                              [](Vector2 q) { return 6.0f - q.y; })}),
                       w);
    } else if (n == "icon_chat") {
        p.painter.Fill(Union({RoundBox({48, 56}, {38, 28}, 14), Polygon({{24, 34}, {42, 34}, {18, 12}})}), w);
    }
    return p;
}

Painted Round(const char* name, int size, bool knob) {
    Painted p{name, SpritePainter(size, size), {}};
    float h = size * 0.5f;
    if (knob) {
        p.painter.FillSoft(Circle({h, h - 3}, h - 6), Color(0, 0, 0, 0.35f), 5);
        p.painter.FillGradient(Circle({h, h}, h - 7), Color(0.88f, 0.88f, 0.88f, 1), Color::white(), 0,
                               static_cast<float>(size));
    } else {
        p.painter.Fill(Circle({h, h}, h - 1), Color::white());
    }
    return p;
}

}  // namespace

SpriteAtlas& SpriteAtlas::Get() {
    static SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas() {
    Build();
}

void SpriteAtlas::Build() {
    page_ = std::make_unique<AtlasPage>(kPage, kPage);
    std::vector<Painted> all;
    {
        Painted white{"white", SpritePainter(8, 8), {}};
        white.painter.Fill([](Vector2) { return -100.0f; }, Color::white());
        all.push_back(std::move(white));
    }
    all.push_back(Panel("panel", 96, 28, false));
    all.push_back(Panel("button", 96, 26, true));
    all.push_back(Panel("bar", 48, 23, false));
    all.push_back(Round("circle", 128, false));
    all.push_back(Round("knob", 96, true));
    all.push_back(Coin());
    all.push_back(Gem());
    all.push_back(Star());
    all.push_back(Crown());
    all.push_back(Trophy());
    all.push_back(Arrow("arrow_right", 0));
    all.push_back(Arrow("arrow_up", 90));
    all.push_back(Arrow("arrow_left", 180));
    all.push_back(Arrow("arrow_down", 270));
    all.push_back(Hand());
    all.push_back(Lock());
    for (const char* icon : {"check", "cross", "icon_share", "icon_like", "icon_friends", "icon_chat"})
        all.push_back(Icon(icon));

    for (Painted& p : all) {
        int w = p.painter.width(), h = p.painter.height();
        auto slot = page_->Allocate(w, h);
        if (!slot) {
            Log::Error("Sprites: atlas page full at '", p.name, "'; it draws as white");
            continue;
        }
        std::vector<uint8_t> rgba = p.painter.ToRgba();
        page_->Write(slot->x, slot->y, w, h, rgba.data());
        Sprite s;
        s.name = p.name;
        s.page = page_.get();
        // Half a texel in from the edge, so bilinear sampling never reads the neighbour.
        s.uv = {(slot->x + 0.5f) / kPage, (slot->y + 0.5f) / kPage, (w - 1.0f) / kPage, (h - 1.0f) / kPage};
        s.size = {static_cast<float>(w), static_cast<float>(h)};
        std::copy(std::begin(p.border), std::end(p.border), s.border);
        sprites_.push_back(std::move(s));
    }
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
    for (const Sprite& s : sprites_)
        if (s.name == name) return &s;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.emplace_back(name);
        Log::Warning("Sprites: no sprite named '", name, "'; drawing white instead");
    }
    return white();
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const Sprite& s : sprites_)
        out.push_back(s.name);
    return out;
}

}  // namespace engine
