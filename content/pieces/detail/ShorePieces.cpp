/*
 * Builds the four themed shore templates that line the track, each two tiles long. The heavy work
 * happens once, when a template is made: one bank mesh plus detail meshes for every variant and
 * side, generated from fixed seeds. The build callback then only creates objects that share those
 * meshes, and a counter shared by all copies of a theme moves on to the next variant each time.
 * Banks are static, while the details hang under a holder that a TrackSegment controls and that
 * starts out hidden.
 */
#include <array>
#include <cmath>
#include <cstdint>

#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "track/TrackScript.h"
#include "track/TrackSegment.h"

// The environment pieces laid beside the track: a beach and a bank on each side, with trees,
// rocks and huts (or candy, or ice) that rise out of the ground as the camera nears.

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;

namespace {

// The numeric value goes into the scenery seed in DetailMesh, so reordering the themes changes how
// the shores look.
enum class Theme { Green, Sand, Candy, Ice };

// What the accents colour depends on the theme: in Green they are pine and round-tree foliage, in
// Sand palm leaves and hut walls.
struct ShoreLook {
    const char* name;
    Theme theme;
    Color beach, ground, accent1, accent2, trunk;
};

// The water line is local y 1.5: environment pieces are laid 1.5 below the track.
constexpr float kGroundY = 2.6f;
// Sizes the mesh table and the rotation in Shore. All variants are built up front, so each extra
// one costs two more meshes per theme.
constexpr int kVariants = 4;

// Small local generator so scenery varies between copies without touching the game's seeded draws.
struct Lcg {
    uint32_t s;
    float Next() {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        s = s * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and divides by 2 to the 24th, so
        // the result is at least 0 and always below 1.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// The part is scaled first, then turned, then moved, so `at` itself is not scaled. Callers
// multiply their height offsets by the same factor to keep the parts of one model joined.
void Put(Mesh& dst, const std::shared_ptr<Mesh>& part, const Vector3& at, const Vector3& euler = {},
         const Vector3& scale = Vector3::one()) {
    MeshBuilder::Append(dst, *part, Matrix4x4::TRS(at, Quaternion::Euler(euler), scale));
}

std::shared_ptr<Mesh> BankMesh(const ShoreLook& look, float length) {
    auto m = std::make_shared<Mesh>(std::string(look.name) + "Banks");
    for (const float side : {-1.0f, 1.0f}) {
        // Takes the points by value and flips x for the left bank, so both sides come from one
        // outline.
        auto mirror = [side](std::vector<Vector2> pts) {
            for (Vector2& p : pts)
                p.x *= side;
            return pts;
        };
        // The beach crosses the water line, y = 1.5, at about x = 15.3, between (14, 1.3) and (18,
        // 1.9). The low beach detail in DetailMesh starts at 15.5 for that reason, just on the dry
        // side.
        const auto beach = MeshBuilder::Extrude(
            mirror({{11.0f, -2.0f}, {11.0f, -1.2f}, {14.0f, 1.3f}, {18.0f, 1.9f}, {18.0f, -2.0f}}), length,
            look.beach);
        // Starts at 17.5, under the beach's outer edge at 18, so no gap opens between the two. It
        // climbs only from 2.5 at x = 20 to 2.8 at x = 70, which lets one kGroundY serve all the
        // details.
        const auto ground = MeshBuilder::Extrude(
            mirror({{17.5f, -2.0f}, {17.5f, 1.8f}, {20.0f, 2.5f}, {70.0f, 2.8f}, {70.0f, -2.0f}}), length,
            look.ground);
        MeshBuilder::Append(*m, *beach, Matrix4x4::identity());
        MeshBuilder::Append(*m, *ground, Matrix4x4::identity());
    }
    m->Apply();
    return m;
}

void AddDetail(Mesh& m, const ShoreLook& look, Lcg& rng, const Vector3& at) {
    // Size and kind are drawn first for every theme, and some kinds draw more afterwards. Adding,
    // removing or reordering a draw shifts every later detail in the same mesh.
    const float s = rng.Range(0.8f, 1.4f);
    const float kind = rng.Next();
    switch (look.theme) {
        case Theme::Green:
            // The thresholds are cumulative: 45% pines, 30% round trees, 17% rocks and 8% huts.
            if (kind < 0.45f) {  // pine
                // The offset is half the trunk's height times s, so the scaled trunk still stands
                // on `at`. The other upright models follow the same pattern.
                Put(m, MeshBuilder::Cylinder(0.3f, 1.4f, 6, look.trunk), at + Vector3(0, 0.7f * s, 0), {},
                    {s, s, s});
                Put(m, MeshBuilder::Cone(1.6f, 3.2f, 7, look.accent1), at + Vector3(0, 2.6f * s, 0), {},
                    {s, s, s});
                Put(m, MeshBuilder::Cone(1.1f, 2.4f, 7, look.accent1), at + Vector3(0, 4.1f * s, 0), {},
                    {s, s, s});
            } else if (kind < 0.75f) {  // round tree
                Put(m, MeshBuilder::Cylinder(0.3f, 2.0f, 6, look.trunk), at + Vector3(0, 1.0f * s, 0), {},
                    {s, s, s});
                Put(m, MeshBuilder::Sphere(1.6f, 7, 5, look.accent2), at + Vector3(0, 3.0f * s, 0), {},
                    {s, s, s});
            } else if (kind < 0.92f) {  // rock
                // Centred on the ground point, so the lower half is buried and only a dome shows.
                Put(m, MeshBuilder::Sphere(1.3f, 6, 4, Color::FromHex(0x9aa0a6)), at,
                    {0, rng.Range(0, 90), 0}, {s * 1.3f, s * 0.8f, s});
            } else {  // hut
                // Huts ignore s and keep one size, so the roof offset is a plain number: walls
                // reach 2.2 and the 1.8 tall roof is centred at 3.1.
                Put(m, MeshBuilder::Box({3.0f, 2.2f, 3.0f}, Color::FromHex(0xf3e3c3)),
                    at + Vector3(0, 1.1f, 0));
                // Four segments make a pyramid, and the 45 degree turn lines its sides up with the
                // walls.
                Put(m, MeshBuilder::Cone(2.6f, 1.8f, 4, Color::FromHex(0xc0392b)), at + Vector3(0, 3.1f, 0),
                    {0, 45, 0});
            }
            break;
        case Theme::Sand:
            if (kind < 0.55f) {  // palm: a leaning trunk and a crown of leaves
                const float lean = rng.Range(-14.0f, 14.0f);
                Put(m, MeshBuilder::Cylinder(0.25f, 5.0f, 6, look.trunk), at + Vector3(0, 2.5f * s, 0),
                    {lean, 0, lean}, {s, s, s});
                // The crown's position is turned by the same lean as the trunk, so the leaves
                // follow the tree as it tilts. The five leaves then fan out 72 degrees apart.
                const Vector3 top = at + Quaternion::Euler(lean, 0, lean) * Vector3(0, 5.0f * s, 0);
                for (int i = 0; i < 5; ++i)
                    Put(m, MeshBuilder::Box({0.5f, 0.12f, 2.6f}, look.accent1), top,
                        {20.0f, 72.0f * static_cast<float>(i), 0}, {s, s, s});
            } else if (kind < 0.85f) {
                Put(m, MeshBuilder::Sphere(1.2f, 6, 4, Color::FromHex(0xd9b48a)), at,
                    {0, rng.Range(0, 90), 0}, {s * 1.4f, s * 0.7f, s});
            } else {  // beach hut with a striped roof
                Put(m, MeshBuilder::Box({2.6f, 2.0f, 2.6f}, look.accent2), at + Vector3(0, 1.0f, 0));
                Put(m, MeshBuilder::Cone(2.3f, 1.5f, 4, Color::FromHex(0xf7f3e8)), at + Vector3(0, 2.75f, 0),
                    {0, 45, 0});
            }
            break;
        case Theme::Candy:
            if (kind < 0.5f) {  // lollipop
                Put(m, MeshBuilder::Cylinder(0.18f, 3.5f, 6, Color::FromHex(0xf7f3e8)),
                    at + Vector3(0, 1.75f * s, 0), {}, {s, s, s});
                // The disc is stood on edge by the 90 degree turn. Its colour reuses `kind`,
                // splitting the range below 0.5 in half, so no extra draw is spent; the gumdrops
                // do the same above 0.5.
                Put(m, MeshBuilder::Cylinder(1.4f, 0.4f, 12, kind < 0.25f ? look.accent1 : look.accent2),
                    at + Vector3(0, 3.9f * s, 0), {90, 0, 0}, {s, s, s});
            } else {  // gumdrop
                Put(m,
                    MeshBuilder::Lathe({{1.2f, 0.0f}, {1.0f, 1.0f}, {0.4f, 1.6f}, {0.05f, 1.7f}}, 9,
                                       kind < 0.75f ? look.accent2 : look.accent1),
                    at, {}, {s, s, s});
            }
            break;
        case Theme::Ice:
            if (kind < 0.5f) {  // snowy pine
                Put(m, MeshBuilder::Cylinder(0.3f, 1.2f, 6, look.trunk), at + Vector3(0, 0.6f * s, 0), {},
                    {s, s, s});
                Put(m, MeshBuilder::Cone(1.5f, 3.0f, 7, look.accent1), at + Vector3(0, 2.4f * s, 0), {},
                    {s, s, s});
                Put(m, MeshBuilder::Cone(0.8f, 1.4f, 7, Color::FromHex(0xffffff)),
                    at + Vector3(0, 3.9f * s, 0), {}, {s, s, s});
            } else if (kind < 0.85f) {  // ice spike
                // The two tilts are drawn inside a braced list, which is evaluated left to right,
                // so the same seed gives the same spike everywhere.
                Put(m, MeshBuilder::Cone(0.9f, 4.0f, 5, look.accent2), at + Vector3(0, 1.8f * s, 0),
                    {rng.Range(-10, 10), 0, rng.Range(-10, 10)}, {s, s, s});
            } else {  // igloo
                Put(m, MeshBuilder::Sphere(1.8f, 10, 6, Color::FromHex(0xf4fbff)), at, {}, {1, 0.8f, 1});
            }
            break;
    }
}

std::shared_ptr<Mesh> DetailMesh(const ShoreLook& look, int variant, float side, float length) {
    auto m = std::make_shared<Mesh>(std::string(look.name) + "Details");
    // Each variant, side and theme gets its own fixed seed, so the scenery is the same on every
    // run. Variant 1 on the right of Green gives 7919 + 104729 + 0 = 112648.
    Lcg rng{
        static_cast<uint32_t>(variant * 7919 + (side > 0 ? 104729 : 3) + static_cast<int>(look.theme) * 31)};
    for (int i = 0; i < 9; ++i) {
        const float x = side * rng.Range(20.0f, 48.0f);
        // Stays two units clear of both ends, so most of a model's bulk keeps within its own
        // piece.
        const float z = rng.Range(2.0f, length - 2.0f);
        AddDetail(*m, look, rng, {x, kGroundY, z});
    }
    // Something low on the beach too.
    AddDetail(*m, look, rng, {side * rng.Range(15.5f, 17.0f), 1.6f, rng.Range(4.0f, length - 4.0f)});
    m->Apply();
    return m;
}

// The mesh is shared between copies, so it must not be edited through one of them. Its colours
// live in the vertices, which is why one white material does for all.
GameObject* MeshObject(const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(PaintMaterial());
    return go;
}

TrackPiecePtr Shore(const ShoreLook& look) {
    const float L = Var::tileLength * 2.0f;
    struct Meshes {
        std::shared_ptr<Mesh> banks;
        std::array<std::array<std::shared_ptr<Mesh>, 2>, kVariants> details;
    };
    // Held by shared pointer so that every copy of the build callback refers to the same meshes,
    // which live as long as the callback does.
    auto meshes = std::make_shared<Meshes>();
    meshes->banks = BankMesh(look, L);
    for (int v = 0; v < kVariants; ++v)
        for (int s = 0; s < 2; ++s)
            meshes->details[v][s] = DetailMesh(look, v, s ? 1.0f : -1.0f, L);
    // A shared counter rather than a captured int: the callback can advance it, and copies of the
    // callback keep counting together.
    auto copies = std::make_shared<int>(0);

    TrackScriptData data{PT::Jump, 0, false};
    return MakeTrackPiece(std::string("EnvPiece_") + look.name, data, [meshes, copies, L](TrackScript& p) {
        GameObject* banks = MeshObject("Banks", p.gameObject(), meshes->banks);
        banks->isStatic = true;

        GameObject* scenery = GameObject::Create("Scenery", p.gameObject());
        auto* seg = scenery->AddComponent<TrackSegment>();
        GameObject* start = GameObject::Create("Start", scenery);
        GameObject* end = GameObject::Create("End", scenery);
        end->transform().setLocalPosition({0, 0, L});
        // The details rise along the holder's local z; the holder's parent turns that axis upright
        // and the inner object turns the models back.
        GameObject* rise = GameObject::Create("Rise", scenery);
        // Turns local +z to point up, so moving the holder by 3 along z lifts the details by 3.
        // The 90 degree turn further down cancels this one, and the models stand as they were
        // built.
        rise->transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
        GameObject* holder = GameObject::Create("Details", rise);
        GameObject* upright = GameObject::Create("Upright", holder);
        upright->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
        // Copies of a theme take variants 0, 1, 2, 3 and then 0 again, so consecutive ones differ.
        // Both sides use the same number but have different meshes.
        const int v = (*copies)++ % kVariants;
        MeshObject("Left", upright, meshes->details[v][0]);
        MeshObject("Right", upright, meshes->details[v][1]);
        seg->startPoint = &start->transform();
        seg->endPoint = &end->transform();
        // The segment gets the holder, not `rise` or `upright`, because only the holder's local z
        // is the vertical axis.
        seg->detailHolder = &holder->transform();
        holder->SetActive(false);  // shown once the camera comes within farDistance

        SetEnd(p, L);
    });
}

}  // namespace

// The colours are given in field order: beach, ground, two accents, trunk. Each call builds its
// meshes at once, one bank and eight detail meshes, so this makes 36 in all before any shore is
// laid.
void AddShores(TrackPieceSet& set) {
    set.greenShore = Shore({"GreenShore", Theme::Green, Color::FromHex(0xf2dca0), Color::FromHex(0x7cc45a),
                            Color::FromHex(0x2f8f4e), Color::FromHex(0x58b947), Color::FromHex(0x8a5a35)});
    set.sandShore = Shore({"SandShore", Theme::Sand, Color::FromHex(0xf7e3ad), Color::FromHex(0xe9c98a),
                           Color::FromHex(0x3fae5a), Color::FromHex(0x4fc1e9), Color::FromHex(0xa8774a)});
    set.candyShore = Shore({"CandyShore", Theme::Candy, Color::FromHex(0xffe0ef), Color::FromHex(0xf7a8d0),
                            Color::FromHex(0xff5fa2), Color::FromHex(0x7ed6f7), Color::FromHex(0xffffff)});
    set.iceShore = Shore({"IceShore", Theme::Ice, Color::FromHex(0xe6f4fb), Color::FromHex(0xffffff),
                          Color::FromHex(0x2e7d6b), Color::FromHex(0xa8def5), Color::FromHex(0x6b4a32)});
}

}  // namespace content::pieces_detail
