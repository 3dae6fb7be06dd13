/*
 * Builds the meshes, attachment points and crash boxes of each hull shape from simple coloured
 * parts. BuildBoatGeometry picks a shape function, which lofts a hull from stations, adds boxes,
 * cylinders and balls to a detailed and a coarse mesh, and seals both with Finish. Spinning
 * propellers stay separate meshes so they can turn on their own. Paint is baked into the parts, so
 * two boats of one shape with different palettes need their own meshes. The bow points along +z, x
 * runs across the boat and y is up.
 */
#include "content/boats/detail/BoatGeometry.h"

#include <cmath>

#include "content/boats/detail/HullMesh.h"
#include "engine/render/MeshBuilder.h"

namespace content::boats_detail {

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

// Unit primitives, scaled as they are appended.
struct Parts {
    // The sizes are all one unit so that the scale given to AppendPart is directly the finished
    // size in world units. The rough sphere has fewer segments and serves the coarse meshes.
    std::shared_ptr<Mesh> box = MeshBuilder::Box({1, 1, 1});
    std::shared_ptr<Mesh> cylinder = MeshBuilder::Cylinder(1.0f, 1.0f, 10);
    std::shared_ptr<Mesh> cone = MeshBuilder::Cone(1.0f, 1.0f, 10);
    std::shared_ptr<Mesh> sphere = MeshBuilder::Sphere(1.0f, 10, 7);
    std::shared_ptr<Mesh> roughSphere = MeshBuilder::Sphere(1.0f, 6, 4);
};

// A function-local static delays building the primitives until the first boat needs them, and
// every later part reuses them.
const Parts& P() {
    static const Parts parts;
    return parts;
}

const Color kGlass{0.55f, 0.8f, 0.92f, 1.0f};
const Color kDarkGlass{0.12f, 0.16f, 0.22f, 1.0f};

// The helper takes size before colour and rotation last, while AppendPart wants colour, rotation,
// then scale; keep the two orders apart when calling either directly.
void Box(Mesh& m, const Vector3& pos, const Vector3& size, const Color& c, const Vector3& euler = {}) {
    AppendPart(m, *P().box, pos, c, euler, size);
}
// A cylinder standing on y, `r` in radius and `h` tall, then turned by `euler`.
void Cyl(Mesh& m, const Vector3& pos, float r, float h, const Color& c, const Vector3& euler = {}) {
    // The unit cylinder has radius 1 and height 1, so r scales x and z, and h scales y. A turn of
    // 90 about z lays it across the boat, as for the jet ski's handlebar; 90 about x lays it along
    // the boat, as for a boom.
    AppendPart(m, *P().cylinder, pos, c, euler, {r, h, r});
}
// The three radii stretch the unit sphere into an ellipsoid, so a finished ball is twice each
// radius across.
void Ball(Mesh& m, const Vector3& pos, const Vector3& radii, const Color& c, bool rough = false) {
    AppendPart(m, rough ? *P().roughSphere : *P().sphere, pos, c, {}, radii);
}
// A thin triangle sail in the yz plane: `back` units behind the luff (negative: in front), `height` tall.
void Sail(Mesh& m, const Vector3& foot, float length, float height, bool forward, const Color& c) {
    // The triangle is drawn in the xy plane with its upright edge at x = 0, then turned about y.
    // At -90 its length runs toward the bow, at +90 toward the stern; the upright edge stays at
    // the foot position either way.
    auto tri = MeshBuilder::Extrude({{0, 0}, {length, 0}, {0, height}}, 0.03f);
    AppendPart(m, *tri, foot, c, {0, forward ? -90.0f : 90.0f, 0});
}
// Both sides of the boat at once.
void Pair(Mesh& m, float x, const Vector3& pos, const Vector3& size, const Color& c) {
    // Only y and z of pos are used; x comes from the separate argument and is mirrored. A caller
    // that scales its parts must therefore scale x itself.
    Box(m, {-x, pos.y, pos.z}, size, c);
    Box(m, {x, pos.y, pos.z}, size, c);
}

// Takes over the mesh's contents, so it has to come after the last part is appended and the source
// must not be used again. The name tells the shape and detail level only: two jet skis with
// different paint share the same name.
std::shared_ptr<Mesh> Finish(Mesh&& m, const char* name) {
    auto out = std::make_shared<Mesh>(std::move(m));
    out->name = name;
    out->Apply();
    return out;
}

// Blades radiating in the xy plane around a hub; it spins about its local z.
std::shared_ptr<Mesh> Propeller(float radius, int blades, const Color& c) {
    Mesh m;
    for (int i = 0; i < blades; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / static_cast<float>(blades);
        const float rad = deg * 3.14159265f / 180.0f;
        // Each blade is one radius long and sits half a radius out, so it reaches from the hub to
        // the tip. The minus sign matches the turn by deg about z: with four blades, the second
        // has deg = 90 and lies at x = -radius / 2, where turning the y axis by 90 also points.
        const Vector3 mid{-std::sin(rad) * radius * 0.5f, std::cos(rad) * radius * 0.5f, 0};
        AppendPart(m, *P().box, mid, c, {20.0f, 0, deg}, {radius * 0.32f, radius, 0.04f});
    }
    AppendPart(m, *P().sphere, {}, c, {}, {radius * 0.22f, radius * 0.22f, radius * 0.3f});
    return Finish(std::move(m), "Propeller");
}

// A ring of short boxes around the z axis: the duct of a hovercraft fan.
void Duct(Mesh& m, const Vector3& centre, float radius, const Color& c) {
    constexpr int kSegments = 12;
    // This is the side of a regular twelve-sided polygon drawn around the circle, plus 5% so
    // neighbouring boxes overlap and leave no gaps at the corners. For radius 0.55 it is 2 * 0.55
    // * tan(15 degrees) * 1.05, about 0.31.
    const float side = 2.0f * radius * std::tan(3.14159265f / kSegments) * 1.05f;
    for (int i = 0; i < kSegments; ++i) {
        const float deg = 360.0f * static_cast<float>(i) / kSegments;
        const float rad = deg * 3.14159265f / 180.0f;
        const Vector3 p = centre + Vector3{std::cos(rad) * radius, std::sin(rad) * radius, 0};
        // Turning each box by its own angle about z points its thin x side outward and its long y
        // side along the ring.
        Box(m, p, {0.08f, side, 0.35f}, c, {0, 0, deg});
    }
}

void Points(BoatGeometry& g, float bowZ, float sternZ, float sprayX, float sprayZ, float centreY,
            float spray) {
    // The heights of the bow, stern and side points are fixed, so they do not grow with the boss's
    // scale; callers scale only the values they pass in. Left is negative x.
    g.front = {0, 0.25f, bowZ};
    g.back = {0, 0, sternZ};
    g.frontLeft = {-sprayX, 0.1f, sprayZ};
    g.frontRight = {sprayX, 0.1f, sprayZ};
    g.center = {0, centreY, 0};
    g.sprayScale = spray;
}

// The coarse hull keeps three stations where the detailed one has five, and of the fittings only
// the seat survives. Both end at the same bow station, so the outline changes little between them.
BoatGeometry Jetski(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    AppendHull(hi,
               {{-1.3f, 0.42f, 0.32f, 0.02f, -0.12f},
                {-0.5f, 0.52f, 0.38f, -0.02f, -0.2f},
                {0.5f, 0.5f, 0.42f, 0.02f, -0.18f},
                {1.1f, 0.32f, 0.46f, 0.14f, 0.0f},
                {1.45f, 0.06f, 0.48f, 0.3f, 0.24f}},
               c.deck, c.hull, c.bottom);
    Box(hi, {0, 0.52f, -0.45f}, {0.42f, 0.22f, 1.1f}, c.dark);
    Box(hi, {0, 0.56f, 0.6f}, {0.78f, 0.24f, 0.85f}, c.trim, {10, 0, 0});
    Box(hi, {0, 0.8f, 0.3f}, {0.12f, 0.42f, 0.12f}, c.dark, {-20, 0, 0});
    Cyl(hi, {0, 1.0f, 0.24f}, 0.04f, 0.9f, c.dark, {0, 0, 90});
    Pair(hi, 0.5f, {0, 0.25f, -0.2f}, {0.03f, 0.08f, 1.6f}, c.accent);
    Cyl(hi, {0, 0.05f, -1.35f}, 0.1f, 0.25f, c.dark, {90, 0, 0});
    AppendHull(lo,
               {{-1.3f, 0.45f, 0.35f, 0.0f, -0.15f},
                {0.4f, 0.52f, 0.42f, 0.0f, -0.18f},
                {1.45f, 0.06f, 0.48f, 0.3f, 0.24f}},
               c.deck, c.hull, c.bottom);
    Box(lo, {0, 0.52f, -0.45f}, {0.42f, 0.22f, 1.1f}, c.dark);
    g.high = Finish(std::move(hi), "JetskiHigh");
    g.low = Finish(std::move(lo), "JetskiLow");
    Points(g, 1.35f, -1.3f, 0.38f, 0.9f, 0.5f, 0.7f);
    g.colliderCenter = {0, 0.3f, 0};
    g.colliderSize = {1.05f, 0.7f, 2.8f};
    g.cabinCenter = {0, 0.8f, 0.2f};
    g.cabinSize = {0.9f, 0.5f, 0.6f};
    return g;
}

// Everything is laid out for s = 1 and multiplied by s, except angles. At the boss's 1.4 the bow
// station moves from 2.4 to 3.36. Any new length added here needs the factor too, or it will sit
// wrong on the larger boat.
BoatGeometry Speedboat(const BoatPalette& c, float s, bool twinMotors, bool spoiler) {
    BoatGeometry g;
    Mesh hi, lo;
    // Scales positions and sizes alike. Values that are not vectors, such as station numbers,
    // Pair's x and the propeller radius, are multiplied by hand.
    auto S = [s](Vector3 v) { return v * s; };
    AppendHull(hi,
               {{-2.1f * s, 0.85f * s, 0.55f * s, 0.05f * s, -0.2f * s},
                {-1.0f * s, 0.95f * s, 0.6f * s, 0.0f, -0.3f * s},
                {0.6f * s, 0.92f * s, 0.65f * s, 0.05f * s, -0.28f * s},
                {1.6f * s, 0.6f * s, 0.7f * s, 0.2f * s, -0.05f * s},
                {2.4f * s, 0.06f * s, 0.72f * s, 0.45f * s, 0.35f * s}},
               c.deck, c.hull, c.bottom);
    Pair(hi, 0.86f * s, S({0, 0.62f, -0.3f}), S({0.08f, 0.08f, 3.4f}), c.trim);
    Box(hi, S({0, 0.62f, -0.6f}), S({1.4f, 0.05f, 1.6f}), c.dark);
    Pair(hi, 0.4f * s, S({0, 0.8f, -0.85f}), S({0.5f, 0.35f, 0.45f}), c.accent);
    Box(hi, S({0, 0.8f, -1.6f}), S({1.5f, 0.35f, 0.5f}), c.accent);
    Box(hi, S({0, 0.72f, 0.35f}), S({1.5f, 0.2f, 0.3f}), c.dark);
    Box(hi, S({0, 0.98f, 0.25f}), S({1.5f, 0.5f, 0.05f}), spoiler ? kDarkGlass : kGlass, {-35, 0, 0});
    Box(hi, S({0, 0.72f, 1.5f}), S({0.25f, 0.02f, 1.4f}), c.accent, {-3, 0, 0});
    Pair(hi, 0.88f * s, S({0, 0.35f, 0}), S({0.03f, 0.12f, 3.6f}), c.accent);
    const float motorX = twinMotors ? 0.45f * s : 0.0f;
    // Twin motors sit at plus and minus 0.45 * s, a single one on the centre line. Each motor adds
    // its own fan entry, so the number of spinning parts follows the number of motors.
    for (float x : twinMotors ? std::vector<float>{-motorX, motorX} : std::vector<float>{0.0f}) {
        Box(hi, {x, 0.78f * s, -2.25f * s}, S({0.4f, 0.55f, 0.45f}), c.dark);
        Box(hi, {x, 1.07f * s, -2.25f * s}, S({0.42f, 0.05f, 0.47f}), c.trim);
        Box(hi, {x, 0.15f * s, -2.3f * s}, S({0.15f, 0.7f, 0.2f}), c.dark);
        g.fans.push_back({{x, -0.22f * s, -2.45f * s}, {}, Propeller(0.32f * s, 3, c.trim)});
    }
    if (spoiler) {
        Box(hi, S({0, 1.5f, -1.9f}), S({1.7f, 0.06f, 0.4f}), c.accent);
        Pair(hi, 0.65f * s, S({0, 1.15f, -1.9f}), S({0.06f, 0.65f, 0.06f}), c.dark);
    }
    AppendHull(lo,
               {{-2.1f * s, 0.9f * s, 0.55f * s, 0.0f, -0.25f * s},
                {0.6f * s, 0.92f * s, 0.65f * s, 0.0f, -0.28f * s},
                {2.4f * s, 0.06f * s, 0.72f * s, 0.45f * s, 0.35f * s}},
               c.deck, c.hull, c.bottom);
    Box(lo, S({0, 0.98f, 0.25f}), S({1.5f, 0.5f, 0.05f}), spoiler ? kDarkGlass : kGlass, {-35, 0, 0});
    // One box stands in for both outboards: they sit at 0.45 and are 0.4 wide, so their outer
    // sides are 0.65 from the centre, which gives the width of 1.3.
    Box(lo, S({0, 0.78f, -2.25f}), S({twinMotors ? 1.3f : 0.4f, 0.55f, 0.45f}), c.dark);
    g.high = Finish(std::move(hi), "SpeedboatHigh");
    g.low = Finish(std::move(lo), "SpeedboatLow");
    Points(g, 2.35f * s, -2.1f * s, 0.7f * s, 1.6f * s, 0.7f * s, s);
    // The centre and length put the crash box from 0.15 - 2.25 = -2.1 to 2.4, exactly the first
    // and last hull stations; the outboards hang out behind it. If the stations move, these
    // numbers must follow.
    g.colliderCenter = S({0, 0.3f, 0.15f});
    g.colliderSize = S({1.9f, 1.0f, 4.5f});
    g.cabinCenter = S({0, 1.0f, -0.3f});
    g.cabinSize = S({1.6f, 0.6f, 1.6f});
    return g;
}

BoatGeometry Hovercraft(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    const std::vector<Station> skirt = {{-1.9f, 1.2f, 0.45f, 0.1f, 0.0f},
                                        {-1.0f, 1.3f, 0.45f, 0.05f, -0.05f},
                                        {1.0f, 1.3f, 0.45f, 0.05f, -0.05f},
                                        {1.9f, 1.0f, 0.45f, 0.1f, 0.0f},
                                        {2.2f, 0.5f, 0.45f, 0.15f, 0.1f}};
    AppendHull(hi, skirt, c.dark, c.dark, c.dark);
    Box(hi, {0, 0.58f, 0}, {2.1f, 0.25f, 3.6f}, c.hull);
    Box(hi, {0, 1.0f, 0.5f}, {1.5f, 0.6f, 1.6f}, c.trim);
    // The glass is 0.02 wider than the cabin it wraps, so it stands 0.01 proud on each side and
    // the two faces do not flicker against each other. It is shorter than the cabin, so it shows
    // only along the sides.
    Box(hi, {0, 1.12f, 0.6f}, {1.52f, 0.22f, 1.2f}, kGlass);
    Box(hi, {0, 1.33f, 0.5f}, {1.4f, 0.06f, 1.5f}, c.accent);
    Box(hi, {0, 0.62f, 1.95f}, {2.0f, 0.18f, 0.5f}, c.accent, {15, 0, 0});
    for (float x : {-0.6f, 0.6f}) {
        Duct(hi, {x, 1.25f, -1.4f}, 0.55f, c.deck);
        Box(hi, {x, 0.85f, -1.4f}, {0.1f, 0.5f, 0.1f}, c.dark);
        Box(hi, {x, 1.25f, -1.8f}, {0.05f, 0.8f, 0.35f}, c.accent);
        // The blades end at 0.5, just inside the duct, whose boxes are 0.08 thick around a radius
        // of 0.55 and so have their inner face at 0.51.
        g.fans.push_back({{x, 1.25f, -1.4f}, {}, Propeller(0.5f, 4, c.dark)});
    }
    // The coarse hull takes the first, middle and last of the five stations by position, so adding
    // or removing a station means checking index 2 again.
    AppendHull(lo, {skirt.front(), skirt[2], skirt.back()}, c.dark, c.dark, c.dark);
    Box(lo, {0, 0.58f, 0}, {2.1f, 0.25f, 3.6f}, c.hull);
    Box(lo, {0, 1.0f, 0.5f}, {1.5f, 0.6f, 1.6f}, c.trim);
    // A single slab replaces both ducts: their outer edge is at 0.6 + 0.55 = 1.15, hence 2.3 wide,
    // and 1.1 is the ring's diameter.
    Box(lo, {0, 1.25f, -1.4f}, {2.3f, 1.1f, 0.35f}, c.deck);
    g.high = Finish(std::move(hi), "HovercraftHigh");
    g.low = Finish(std::move(lo), "HovercraftLow");
    Points(g, 2.1f, -1.9f, 1.0f, 1.5f, 0.9f, 1.1f);
    g.colliderCenter = {0, 0.4f, 0};
    g.colliderSize = {2.6f, 0.9f, 4.2f};
    g.cabinCenter = {0, 1.1f, -0.4f};
    g.cabinSize = {2.4f, 1.0f, 2.0f};
    return g;
}

BoatGeometry Tug(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    const std::vector<Station> hull = {{-2.2f, 1.1f, 0.8f, 0.1f, -0.35f},
                                       {-1.2f, 1.25f, 0.8f, 0.05f, -0.45f},
                                       {0.8f, 1.25f, 0.85f, 0.05f, -0.45f},
                                       {1.8f, 0.95f, 1.0f, 0.2f, -0.25f},
                                       {2.5f, 0.25f, 1.15f, 0.55f, 0.2f}};
    AppendHull(hi, hull, c.deck, c.hull, c.bottom);
    Pair(hi, 1.2f, {0, 0.92f, 0}, {0.1f, 0.16f, 3.6f}, c.trim);
    Box(hi, {0, 1.35f, -0.1f}, {1.5f, 1.0f, 1.5f}, c.trim);
    Box(hi, {0, 1.55f, -0.05f}, {1.52f, 0.25f, 1.3f}, kDarkGlass);
    Box(hi, {0, 2.05f, 0.1f}, {1.3f, 0.5f, 1.0f}, c.trim);
    Box(hi, {0, 2.12f, 0.1f}, {1.32f, 0.2f, 1.02f}, kGlass);
    Box(hi, {0, 2.33f, 0.1f}, {1.45f, 0.08f, 1.15f}, c.accent);
    Cyl(hi, {0, 2.1f, -0.9f}, 0.22f, 0.9f, c.dark);
    Cyl(hi, {0, 2.38f, -0.9f}, 0.23f, 0.2f, c.accent);
    // Round fenders, three along each side. The turn about z makes their flat faces look outward
    // from the hull.
    for (float z : {-1.2f, 0.0f, 1.2f})
        for (float x : {-1.3f, 1.3f})
            Cyl(hi, {x, 0.55f, z}, 0.22f, 0.14f, c.dark, {0, 0, 90});
    Box(hi, {0, 1.0f, 2.42f}, {0.5f, 0.3f, 0.3f}, c.dark);
    g.fans.push_back({{0, -0.32f, -2.3f}, {}, Propeller(0.45f, 4, c.trim)});
    AppendHull(lo, {hull.front(), hull[2], hull.back()}, c.deck, c.hull, c.bottom);
    // One block covers both storeys of the wheelhouse, from 0.85 to 2.35 in height.
    Box(lo, {0, 1.6f, -0.05f}, {1.5f, 1.5f, 1.5f}, c.trim);
    Box(lo, {0, 2.1f, -0.9f}, {0.4f, 0.9f, 0.4f}, c.dark);
    g.high = Finish(std::move(hi), "TugHigh");
    g.low = Finish(std::move(lo), "TugLow");
    Points(g, 2.45f, -2.2f, 0.9f, 1.7f, 1.2f, 1.4f);
    g.colliderCenter = {0, 0.4f, 0.15f};
    g.colliderSize = {2.5f, 1.5f, 4.7f};
    g.cabinCenter = {0, 1.7f, 0};
    g.cabinSize = {1.6f, 1.4f, 1.6f};
    return g;
}

BoatGeometry SailingBoat(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    const std::vector<Station> hull = {{-2.0f, 0.7f, 0.45f, 0.05f, -0.25f},
                                       {-0.8f, 0.85f, 0.5f, 0.0f, -0.35f},
                                       {0.8f, 0.8f, 0.55f, 0.05f, -0.3f},
                                       {1.8f, 0.4f, 0.6f, 0.25f, -0.05f},
                                       {2.4f, 0.04f, 0.62f, 0.45f, 0.3f}};
    // Mast, sails and cabin go into both meshes because they make the outline seen from afar;
    // leaving them out of the coarse one would make the boat visibly change when the detail level
    // switches.
    for (Mesh* m : {&hi, &lo}) {
        AppendHull(*m, m == &hi ? hull : std::vector<Station>{hull.front(), hull[2], hull.back()}, c.deck,
                   c.hull, c.bottom);
        Box(*m, {0, 0.7f, -0.3f}, {0.9f, 0.35f, 1.2f}, c.trim);
        Cyl(*m, {0, 2.6f, 0.5f}, 0.06f, 4.2f, c.dark);
        Sail(*m, {-0.015f, 1.0f, 0.45f}, 2.0f, 3.5f, false, c.accent);
        // The foresail starts at z = 0.58 and runs 1.6 forward to 2.18, short of the bow at 2.4.
        // The small opposite x offsets keep the two sails from sharing one plane.
        Sail(*m, {0.015f, 0.75f, 0.58f}, 1.6f, 3.0f, true, c.trim);
    }
    Pair(hi, 0.82f, {0, 0.5f, -0.2f}, {0.04f, 0.08f, 3.4f}, c.accent);
    Box(hi, {0, 0.74f, -0.3f}, {0.92f, 0.12f, 0.9f}, kDarkGlass);
    Cyl(hi, {0, 0.97f, -0.5f}, 0.05f, 2.0f, c.dark, {90, 0, 0});
    Box(hi, {0, -0.5f, -0.1f}, {0.08f, 0.6f, 0.8f}, c.dark);
    g.high = Finish(std::move(hi), "SailingBoatHigh");
    g.low = Finish(std::move(lo), "SailingBoatLow");
    Points(g, 2.3f, -2.0f, 0.6f, 1.6f, 1.5f, 0.9f);
    g.colliderCenter = {0, 0.25f, 0.2f};
    g.colliderSize = {1.7f, 1.0f, 4.4f};
    // This second box stands around the mast and the sails, from 0.6 to 4.2 in height, so the rig
    // can hit things as well as the hull.
    g.cabinCenter = {0, 2.4f, 0};
    g.cabinSize = {0.4f, 3.6f, 2.0f};
    return g;
}

BoatGeometry Catamaran(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    for (Mesh* m : {&hi, &lo}) {
        for (float x : {-0.85f, 0.85f}) {
            std::vector<Station> h = {{-2.0f, 0.3f, 0.45f, 0.05f, -0.2f},
                                      {0.6f, 0.34f, 0.5f, 0.0f, -0.25f},
                                      {2.2f, 0.04f, 0.55f, 0.35f, 0.25f}};
            // Stations describe a hull centred on x = 0, so each float is built in its own mesh
            // and then appended 0.85 to one side. The widest station reaches 0.85 + 0.34 = 1.19,
            // which the 2.4 wide crash box just covers.
            Mesh one;
            AppendHull(one, h, c.deck, c.hull, c.bottom);
            AppendPart(*m, one, {x, 0, 0}, Color::white());
        }
        Box(*m, {0, 0.55f, -0.3f}, {1.9f, 0.12f, 2.6f}, c.trim);
        Cyl(*m, {0, 2.9f, 0.3f}, 0.06f, 4.8f, c.dark);
        Sail(*m, {-0.015f, 0.8f, 0.25f}, 2.2f, 4.0f, false, c.accent);
        Sail(*m, {0.015f, 0.65f, 0.38f}, 1.5f, 3.2f, true, c.hull);
    }
    Box(hi, {0, 0.62f, 0.9f}, {1.5f, 0.02f, 1.0f}, c.dark);
    Cyl(hi, {0, 0.85f, -0.8f}, 0.05f, 2.2f, c.dark, {90, 0, 0});
    g.high = Finish(std::move(hi), "CatamaranHigh");
    g.low = Finish(std::move(lo), "CatamaranLow");
    Points(g, 2.15f, -2.0f, 0.85f, 1.5f, 1.5f, 0.8f);
    g.colliderCenter = {0, 0.25f, 0.1f};
    g.colliderSize = {2.4f, 0.9f, 4.2f};
    g.cabinCenter = {0, 2.6f, 0};
    g.cabinSize = {0.4f, 4.0f, 2.2f};
    return g;
}

BoatGeometry Duck(const BoatPalette& c) {
    BoatGeometry g;
    Mesh hi, lo;
    for (Mesh* m : {&hi, &lo}) {
        const bool rough = m == &lo;
        Ball(*m, {0, 0.35f, -0.1f}, {1.1f, 0.75f, 1.45f}, c.hull, rough);
        Ball(*m, {0, 1.35f, 0.85f}, {0.55f, 0.55f, 0.55f}, c.hull, rough);
        // The cone is scaled before it is turned, so 0.5 becomes the bill's length toward the bow,
        // 0.22 half its width and 0.12 half its height.
        AppendPart(*m, *P().cone, {0, 1.25f, 1.5f}, c.accent, {90, 0, 0}, {0.22f, 0.5f, 0.12f});
    }
    Ball(hi, {-0.3f, 1.5f, 1.25f}, {0.08f, 0.08f, 0.08f}, c.dark);
    Ball(hi, {0.3f, 1.5f, 1.25f}, {0.08f, 0.08f, 0.08f}, c.dark);
    // A turn of -60 about x tips the cone up and back, which makes the tail.
    AppendPart(hi, *P().cone, {0, 0.75f, -1.45f}, c.hull, {-60, 0, 0}, {0.3f, 0.6f, 0.18f});
    Ball(hi, {-1.0f, 0.55f, -0.2f}, {0.15f, 0.4f, 0.8f}, c.trim);
    Ball(hi, {1.0f, 0.55f, -0.2f}, {0.15f, 0.4f, 0.8f}, c.trim);
    g.high = Finish(std::move(hi), "DuckHigh");
    g.low = Finish(std::move(lo), "DuckLow");
    Points(g, 1.5f, -1.4f, 0.8f, 1.0f, 0.9f, 1.0f);
    g.colliderCenter = {0, 0.35f, 0};
    g.colliderSize = {2.2f, 1.5f, 3.0f};
    // The second crash box wraps the head: same centre as its ball, and 1.1 is twice the radius of
    // 0.55. The duck adds no fans, so its list stays empty.
    g.cabinCenter = {0, 1.35f, 0.85f};
    g.cabinSize = {1.1f, 1.1f, 1.1f};
    return g;
}

}  // namespace

// A value outside the enum falls through to the plain speedboat, so the caller gets a usable model
// in any case. With no default label, compilers that check enum switches can point out a new kind
// that has no case.
BoatGeometry BuildBoatGeometry(HullKind kind, const BoatPalette& palette) {
    switch (kind) {
        case HullKind::Jetski:
            return Jetski(palette);
        case HullKind::Speedboat:
            return Speedboat(palette, 1.0f, false, false);
        case HullKind::Hovercraft:
            return Hovercraft(palette);
        case HullKind::Tug:
            return Tug(palette);
        case HullKind::SailingBoat:
            return SailingBoat(palette);
        case HullKind::Catamaran:
            return Catamaran(palette);
        case HullKind::Boss:
            return Speedboat(palette, 1.4f, true, true);
        case HullKind::Duck:
            return Duck(palette);
    }
    return Speedboat(palette, 1.0f, false, false);
}

}  // namespace content::boats_detail
