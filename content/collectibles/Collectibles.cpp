/*
 * Builds the collectibles from code: coloured primitives are merged into shared meshes, and object
 * templates put those meshes on items with a Spinner. Function-local statics hold the single
 * items, effects and coin shapes, so their meshes are made on first use and later copies share
 * them. The row, arc and slalom functions work out a list of points and pass it to CoinGroup,
 * which makes an ordinary round coin at each one. Coin shapes take another path: they give their
 * points to CoinSpawner.
 */
#include "content/collectibles/Collectibles.h"

#include <algorithm>
#include <cmath>

#include "camera/GameEffect.h"
#include "content/collectibles/detail/Spinner.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "track/CoinItem.h"
#include "track/FuelItem.h"
#include "track/MysteryBox.h"

namespace content::collectibles {

using namespace engine;

namespace {

// Height of a placed row's coins above its origin (the water), world units: about the height of
// a boat's deck, so a boat driving through the row takes every coin.
constexpr float kRowCoinHeight = 1.2f;
// Pick-up distances from the boat's centre (about 0.45 above the water), world units. A row's
// coins float about 1.5 above that centre, so 2.2 takes every coin the hull visibly touches
// (about 1.5 either side of the coin) and none a boat merely drives past in the next lane (4 over).
constexpr float kCoinRadius = 2.2f;
constexpr float kFuelRadius = 2.2f;
constexpr float kBoxRadius = 2.6f;
// Degrees of start angle per unit along z: neighbours 4 apart differ by 48 degrees.
constexpr float kCoinTwist = 12.0f;

const Color kGold = Color::FromHex(0xffc928);
const Color kGoldDeep = Color::FromHex(0xf29d12);
const Color kFuelRed = Color::FromHex(0xe8412c);
const Color kBoxPurple = Color::FromHex(0x8e4fd6);
const Color kRibbon = Color::FromHex(0xffd84a);

// The colours are baked into the meshes, so one white material serves all the looks here.
std::shared_ptr<Material> SharedLit() {
    static const std::shared_ptr<Material> mat = [] {
        auto m = Material::Create("Wakeflip/Lit", Color::white());
        m->name = "Collectible";
        return m;
    }();
    return mat;
}

// Bakes the placed parts into one mesh, so an item needs a single filter and renderer. The parts
// must not be null, because they are dereferenced, and Apply comes once, after the last of them is
// in.
std::shared_ptr<Mesh> Combine(const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& parts) {
    auto out = std::make_shared<Mesh>();
    for (const auto& [mesh, m] : parts)
        MeshBuilder::Append(*out, *mesh, m);
    out->Apply();
    return out;
}

// A coin stands upright, its faces looking along z, and spins about y.
const Matrix4x4& Upright() {
    // A quarter turn about x lays the y axis of the lathe and the cylinder along z.
    static const Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0));
    return m;
}

std::shared_ptr<Mesh> RoundCoinMesh(bool high) {
    // The far version keeps the outer size of the near one, radius 0.7 and thickness 0.18 (the
    // lathe profile spans -0.09 to 0.09), so the coin does not change size when the detail
    // switches.
    if (!high) return Combine({{MeshBuilder::Cylinder(0.7f, 0.18f, 6, kGold), Upright()}});
    // A raised rim around a recessed face, turned on a lathe.
    std::vector<Vector2> profile{{0.52f, -0.06f}, {0.7f, -0.09f}, {0.7f, 0.09f}, {0.52f, 0.06f}};
    return Combine({{MeshBuilder::Lathe(profile, 20, kGold), Upright()},
                    {MeshBuilder::Cylinder(0.3f, 0.1f, 5, kGoldDeep), Upright()}});
}

// Outline points alternate between the outer and inner radius, starting at the top and going
// anticlockwise. For 5 points the step is 36 degrees: outer at 90, inner at 126, outer at 162, ten
// corners in all. The first corner is not repeated at the end.
std::vector<Vector2> StarOutline(int points, float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = 3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::shared_ptr<Mesh> StarCoinMesh(bool high) {
    const float depth = 0.2f;
    // Moving the extrusion back by half its depth puts its middle on the spin axis; otherwise the
    // coin would swing round its own back face. The darker inner star is 0.06 deeper and is
    // centred by its own depth, so it stands out 0.03 on both faces.
    const Matrix4x4 centre = Matrix4x4::Translate({0, 0, -depth * 0.5f});
    if (!high) return Combine({{MeshBuilder::Extrude(StarOutline(5, 0.8f, 0.45f), depth, kGold), centre}});
    return Combine({{MeshBuilder::Extrude(StarOutline(5, 0.85f, 0.38f), depth, kGold), centre},
                    {MeshBuilder::Extrude(StarOutline(5, 0.4f, 0.18f), depth + 0.06f, kGoldDeep),
                     Matrix4x4::Translate({0, 0, -(depth + 0.06f) * 0.5f})}});
}

std::shared_ptr<Mesh> FuelCanMesh(bool high) {
    if (!high) return MeshBuilder::Box({0.9f, 1.2f, 0.5f}, kFuelRed);
    // The near can adds a handle, a spout and a white band. The handle's centre at 0.66 less half
    // its height of 0.12 rests it on the body's top at 0.6. The band is 0.02 wider and deeper than
    // the body, so its faces lie 0.01 outside and do not flicker against the red.
    return Combine(
        {{MeshBuilder::Box({0.9f, 1.2f, 0.5f}, kFuelRed), Matrix4x4::identity()},
         {MeshBuilder::Box({0.5f, 0.12f, 0.3f}, Color::FromHex(0x3a3a3a)),
          Matrix4x4::Translate({-0.1f, 0.66f, 0})},
         {MeshBuilder::Cylinder(0.09f, 0.35f, 6, Color::FromHex(0xffd23f)),
          Matrix4x4::TRS({0.3f, 0.72f, 0}, Quaternion::Euler(0, 0, -30), Vector3::one())},
         {MeshBuilder::Box({0.92f, 0.12f, 0.52f}, Color::white()), Matrix4x4::Translate({0, 0.1f, 0})}});
}

std::shared_ptr<Mesh> BoxMesh() {
    // The ribbons have to clear the lid to be seen: they reach 0.75 sideways against the lid's
    // 0.73, and 0.78 up against its 0.76. Enlarging the lid means enlarging them too.
    return Combine({{MeshBuilder::Box({1.3f, 1.2f, 1.3f}, kBoxPurple), Matrix4x4::identity()},
                    {MeshBuilder::Box({1.46f, 0.32f, 1.46f}, kBoxPurple), Matrix4x4::Translate({0, 0.6f, 0})},
                    {MeshBuilder::Box({0.28f, 1.52f, 1.5f}, kRibbon), Matrix4x4::Translate({0, 0.02f, 0})},
                    {MeshBuilder::Box({1.5f, 1.52f, 0.28f}, kRibbon), Matrix4x4::Translate({0, 0.02f, 0})},
                    {MeshBuilder::Sphere(0.22f, 6, 4, kRibbon), Matrix4x4::Translate({0, 0.86f, 0})}});
}

// One mesh pair per look, made on first use and shared by every copy.
struct DetailPair {
    std::shared_ptr<Mesh> high, low;
};
const DetailPair& CoinMeshes(CoinLook look) {
    // The first call builds both looks, whichever was asked for. A look other than Star gets the
    // round pair.
    static const DetailPair round{RoundCoinMesh(true), RoundCoinMesh(false)};
    static const DetailPair star{StarCoinMesh(true), StarCoinMesh(false)};
    return look == CoinLook::Star ? star : round;
}

// The spinning graphics child of an item: shows the high mesh and is the item's detail filter.
GameObject* Graphics(GameObject* root, Item& item, const DetailPair& meshes, float spin, float bob,
                     float twist = 0.0f) {
    // The mesh sits on a child so that spinning and bobbing leave the root, which carries the
    // item, where it was placed.
    GameObject* g = GameObject::Create("Graphics", root);
    auto* filter = g->AddComponent<MeshFilter>();
    filter->sharedMesh = meshes.high;
    g->AddComponent<MeshRenderer>()->setSharedMaterial(SharedLit());
    auto* spinner = g->AddComponent<detail::Spinner>();
    spinner->degreesPerSecond = spin;
    spinner->bobHeight = bob;
    // Spinner::Start reads the twist once to set the first angle, so it has to be set before the
    // component starts. Speed and bob height are read again in Spinner::Update.
    spinner->twistPerUnit = twist;
    item.graphicsHolder = g;
    // The item receives the filter along with both meshes, which is what a detail switch needs: it
    // can change the filter's mesh without searching the tree.
    item.filter = filter;
    item.highDetailMesh = meshes.high;
    item.lowDetailMesh = meshes.low;
    return g;
}

// A short burst of sparks that ends itself.
TemplatePtr Burst(const char* name, Color a, Color b, int count, float speed, float size) {
    // The build function copies the pointer `name`, not its text, so the string must live as long
    // as the template. The callers in this file pass literals.
    return std::make_shared<ObjectTemplate>(name, [=]() {
        GameObject* go = GameObject::Create(name);
        auto* effect = go->AddComponent<GameEffect>();
        // Long enough for the 0.3 s duration plus the longest spark life of 0.6 s.
        effect->lifetime = 0.9f;
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.3f;
        // With no steady rate, the sparks come solely from the burst at time 0, so `count` is the
        // full number.
        ps->rateOverTime = 0.0f;
        ps->bursts = {ParticleSystem::Burst{0.0f, count}};
        ps->startLifetime = MinMax(0.3f, 0.6f);
        // Speed and size vary from 60 to 100 percent of the given value: a speed of 6 gives 3.6 to
        // 6.
        ps->startSpeed = MinMax(speed * 0.6f, speed);
        ps->startSize = MinMax(size * 0.6f, size);
        ps->startColor = a;
        ps->randomStartColor = true;
        ps->startColor2 = b;
        ps->gravityModifier = 0.4f;
        ps->shapeAngle = 80.0f;
        ps->simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->endSize = 0.2f;
        ps->endColor = Color(1, 1, 1, 0);
        // Upwards: the cone's axis is the emitter's +z.
        go->transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
        effect->particleSystems.push_back(ps);
        return go;
    });
}

// `count` points spaced evenly by length along a closed polyline.
std::vector<Vector3> EvenlyAlong(const std::vector<Vector3>& line, int count) {
    float total = 0;
    for (size_t i = 1; i < line.size(); ++i)
        total += Vector3::Distance(line[i - 1], line[i]);
    std::vector<Vector3> out;
    const float step = total / static_cast<float>(count);
    float walked = 0, next = 0;
    for (size_t i = 1; i < line.size() && static_cast<int>(out.size()) < count; ++i) {
        const float seg = Vector3::Distance(line[i - 1], line[i]);
        // Segments of no length are skipped, which also keeps the division below from dividing by
        // zero. One long segment can take several points, hence a loop and not an if.
        while (seg > 0 && next <= walked + seg && static_cast<int>(out.size()) < count) {
            out.push_back(Vector3::Lerp(line[i - 1], line[i], (next - walked) / seg));
            next += step;
        }
        walked += seg;
    }
    return out;
}

}  // namespace

TemplatePtr CoinCollectEffect() {
    static const TemplatePtr t = Burst("CoinCollectEffect", kGold, Color::FromHex(0xfff3b0), 12, 6.0f, 0.4f);
    return t;
}

TemplatePtr FuelCollectEffect() {
    static const TemplatePtr t =
        Burst("FuelCollectEffect", kFuelRed, Color::FromHex(0xffd23f), 14, 6.0f, 0.45f);
    return t;
}

TemplatePtr BoxCollectEffect() {
    static const TemplatePtr t = Burst("BoxCollectEffect", kBoxPurple, kRibbon, 28, 8.0f, 0.6f);
    return t;
}

TemplatePtr Coin(CoinLook look) {
    static const TemplatePtr round = std::make_shared<ObjectTemplate>("Coin", [] {
        GameObject* go = GameObject::Create("Coin");
        auto* coin = go->AddComponent<CoinItem>();
        coin->radius = kCoinRadius;
        coin->collectEffect = CoinCollectEffect();
        // With a bob height of 0 the Spinner writes only the rotation, so a coin's graphics stay
        // at their starting height. Coins alone pass a twist, because they stand in rows.
        Graphics(go, *coin, CoinMeshes(CoinLook::Round), 200.0f, 0.0f, kCoinTwist);
        return go;
    });
    static const TemplatePtr star = std::make_shared<ObjectTemplate>("StarCoin", [] {
        GameObject* go = GameObject::Create("StarCoin");
        auto* coin = go->AddComponent<CoinItem>();
        coin->radius = kCoinRadius;
        coin->collectEffect = CoinCollectEffect();
        Graphics(go, *coin, CoinMeshes(CoinLook::Star), 160.0f, 0.0f, kCoinTwist);
        return go;
    });
    return look == CoinLook::Star ? star : round;
}

TemplatePtr FuelCan() {
    // Being static, the meshes can be used in the build function without a capture, and they are
    // made once, not per can.
    static const DetailPair meshes{FuelCanMesh(true), FuelCanMesh(false)};
    static const TemplatePtr t = std::make_shared<ObjectTemplate>("FuelCan", [] {
        GameObject* go = GameObject::Create("FuelCan");
        auto* can = go->AddComponent<FuelItem>();
        can->radius = kFuelRadius;
        can->collectEffect = FuelCollectEffect();
        // A quarter turn per second, floating between the rest height and 0.25 above it; the
        // Spinner does not dip below rest.
        Graphics(go, *can, meshes, 90.0f, 0.25f);
        return go;
    });
    return t;
}

TemplatePtr MysteryBoxModel() {
    static const std::shared_ptr<Mesh> mesh = BoxMesh();
    static const TemplatePtr t = std::make_shared<ObjectTemplate>("MysteryBoxModel", [] {
        GameObject* go = GameObject::Create("MysteryBoxModel");
        // Set up by hand and not through Graphics(), because the model carries no Item to receive
        // the detail meshes and has one mesh for any distance. The spin still goes on a child,
        // leaving the root's pose to whoever places the model.
        GameObject* g = GameObject::Create("Box", go);
        g->AddComponent<MeshFilter>()->sharedMesh = mesh;
        g->AddComponent<MeshRenderer>()->setSharedMaterial(SharedLit());
        auto* spinner = g->AddComponent<detail::Spinner>();
        spinner->degreesPerSecond = 70.0f;
        spinner->bobHeight = 0.35f;
        spinner->bobRate = 0.8f;
        return go;
    });
    return t;
}

TemplatePtr MysteryBoxSpot() {
    static const TemplatePtr t = std::make_shared<ObjectTemplate>("MysteryBox", [] {
        GameObject* go = GameObject::Create("MysteryBox");
        auto* box = go->AddComponent<MysteryBox>();
        box->radius = kBoxRadius;
        // The spot holds the model's template, not a model, so creating a spot makes no mesh
        // object.
        box->boxObject = MysteryBoxModel();
        box->collectEffect = BoxCollectEffect();
        // Hidden until the piece's start picks it, so an unpicked spot never builds its model.
        go->SetActive(false);
        return go;
    });
    return t;
}

const std::vector<CoinSpawner::TemplatePtr>& CoinShapes() {
    static const std::vector<CoinSpawner::TemplatePtr> shapes = [] {
        std::vector<CoinSpawner::TemplatePtr> out;
        // A heart facing the boat, about 10 across, its coins evenly spaced along the outline.
        {
            std::vector<Vector3> outline;
            // The loop includes 400, which returns to the starting angle and closes the outline as
            // EvenlyAlong needs. The sine goes negative in the second half; pow accepts that
            // because the exponent is a whole number.
            for (int i = 0; i <= 400; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 400.0f;
                const float x = 16.0f * std::pow(std::sin(a), 3.0f);
                const float y =
                    13.0f * std::cos(a) - 5.0f * std::cos(2 * a) - 2.0f * std::cos(3 * a) - std::cos(4 * a);
                outline.push_back({x * 0.32f, y * 0.32f, 0});
            }
            // Equal steps of the angle would crowd coins near the notch at the top, where the
            // curve moves slowly, so 400 fine steps are re-spaced by length to 16 coins. The first
            // one sits in the notch.
            out.push_back(CoinSpawner::MakeTemplate("CoinShape_Heart", {EvenlyAlong(outline, 16)}));
        }
        // A ring lying across the flight, radius 4.
        {
            CoinSpawner::Shape ring;
            // Stops short of the full circle, so no coin doubles the first: 12 coins, 30 degrees
            // apart.
            for (int i = 0; i < 12; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
                ring.points.push_back({4.0f * std::cos(a), 4.0f * std::sin(a), 0});
            }
            out.push_back(CoinSpawner::MakeTemplate("CoinShape_Ring", std::move(ring)));
        }
        // A five-pointed star of coins.
        {
            CoinSpawner::Shape star;
            for (const Vector2& p : StarOutline(5, 5.0f, 2.2f))
                star.points.push_back({p.x, p.y, 0});
            // The centre coin joins the ten corners, making 11.
            star.points.push_back({0, 0, 0});
            out.push_back(CoinSpawner::MakeTemplate("CoinShape_Star", std::move(star)));
        }
        // An arrow pointing down the track, coins stretched along z.
        {
            CoinSpawner::Shape arrow;
            for (int i = 0; i < 5; ++i)
                arrow.points.push_back({0, 0, 3.0f * static_cast<float>(i)});
            // The shaft's last coin, at z = 12, is also the tip, so the head starts at 1. Its
            // pairs fall back from there: x = 2, 4 and 6 either side at z = 9.5, 7 and 4.5.
            for (int i = 1; i < 4; ++i) {
                arrow.points.push_back(
                    {-2.0f * static_cast<float>(i), 0, 12.0f - 2.5f * static_cast<float>(i)});
                arrow.points.push_back(
                    {2.0f * static_cast<float>(i), 0, 12.0f - 2.5f * static_cast<float>(i)});
            }
            out.push_back(CoinSpawner::MakeTemplate("CoinShape_Arrow", std::move(arrow)));
        }
        return out;
    }();
    return shapes;
}

namespace {

// A group of coins at `points` under one parent, which does nothing itself: the coins stay
// independent items once placed.
TemplatePtr CoinGroup(std::string name, std::vector<Vector3> points) {
    // The name and points are captured by value, since the template outlives the call that made
    // them.
    return std::make_shared<ObjectTemplate>(name, [name, points]() {
        GameObject* root = GameObject::Create(name);
        for (const Vector3& p : points) {
            GameObject* coin = Coin(CoinLook::Round)->Instantiate(root);
            // Points are local to the group, so the row turns with its piece. Spinner::Start takes
            // its first angle from the coin's world z, so the coin has to be in place before then.
            if (coin) coin->transform().setLocalPosition(p);
        }
        return root;
    });
}

// A count out of range is logged and pulled to the nearest limit, not refused: 40 coins in a row
// become 30.
int ClampCount(int count, int lo, int hi, const char* what) {
    const int c = std::clamp(count, lo, hi);
    if (c != count) Log::Warning(what, ": ", count, " coins asked for, ", c, " made");
    return c;
}

}  // namespace

TemplatePtr CoinRow(int count, float spacing) {
    count = ClampCount(count, 1, 30, "Coin row");
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({0, kRowCoinHeight, spacing * static_cast<float>(i)});
    return CoinGroup("CoinRow", std::move(points));
}

TemplatePtr CoinArcRow(int count, float length, float height) {
    // At least two, because the step below divides by count - 1.
    count = ClampCount(count, 2, 30, "Coin arc");
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        // The factor 4 makes the curve peak at exactly `height` when u = 0.5. With 5 coins, length
        // 16 and height 3, the second has u = 0.25 and sits at y = 1.2 + 2.25 = 3.45, z = 4. An
        // even count has no coin at the very top.
        points.push_back({0, kRowCoinHeight + 4.0f * height * u * (1.0f - u), length * u});
    }
    return CoinGroup("CoinArc", std::move(points));
}

TemplatePtr CoinSlalom(int count, float spacing, float sway) {
    count = ClampCount(count, 2, 30, "Coin slalom");
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        // One sine period over the row puts the first and last coins back on the centre line. Five
        // coins give x = 0, sway, 0, -sway, 0; with two or three, the samples fall on the zero
        // crossings and the row comes out straight.
        points.push_back({sway * std::sin(6.2831853f * u), kRowCoinHeight, spacing * static_cast<float>(i)});
    }
    return CoinGroup("CoinSlalom", std::move(points));
}

}  // namespace content::collectibles
