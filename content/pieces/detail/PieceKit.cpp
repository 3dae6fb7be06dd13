/*
 * Provides the parts from which piece templates are assembled, each added as a child object of the
 * piece being built. Water and rope meshes are built on first use and kept in static caches, so
 * later copies with the same dimensions only create objects that point at them. Some helpers also
 * wire the piece itself: the water sets its renderer and collider, the end marker its end point,
 * and a mystery-box spot joins its list. Ramps and obstacles are placed as markers that carry
 * settings, while coins and box spots are instantiated on the spot.
 */
#include "content/pieces/detail/PieceKit.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "content/collectibles/Collectibles.h"
#include "content/pieces/TrackPieces.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "track/MysteryBox.h"
#include "track/Obstacle.h"
#include "track/TrackPieceCollider.h"
#include "track/TrackScript.h"

namespace content::pieces_detail {

using namespace engine;

namespace {

// Height of the swell at z: a smooth hump of `height` centred on `crest`, flat outside it.
float SwellAt(float z, float height, float crest, float length) {
    // Maps the hump onto 0..1 with the crest at 0.5. With height 2, crest 10 and length 16, z = 10
    // gives u = 0.5 and the full 2, z = 6 gives u = 0.25 and 1, and z = 2 gives 0.
    const float u = (z - crest) / length + 0.5f;
    // Outside 0..1 the cosine would repeat the hump along the whole strip, so it is cut off where
    // it already reaches zero.
    if (height <= 0.0f || u <= 0.0f || u >= 1.0f) return 0.0f;
    return height * 0.5f * (1.0f - std::cos(2.0f * Mathf::PI * u));
}

std::shared_ptr<const TriangleMesh> WaterCollider(float length, float height, float crest, float waveLength) {
    const float hw = kWaterHalfWidth;
    if (height <= 0.0f) {
        // One triangle covering the strip: ray casts against it are exact and a sliding hull finds
        // no inner edge to catch on. It starts at z = 0 so it never reaches under the piece before.
        std::vector<Vector3> v{
            {-2.0f * hw - 1.0f, 0, 0}, {0, 0, 2.0f * length + 2.0f}, {2.0f * hw + 1.0f, 0, 0}};
        // With a half width of 22 the base corners lie at x = -45 and 45. At z = length the
        // triangle is still more than 22.5 wide on each side of the centre, so it covers the strip
        // for any positive length. The corners run left, far, right, the same winding as the
        // strips below.
        return TriangleMesh::Create(std::move(v), {0, 1, 2});
    }
    // Strips across the track; the hump only varies along z.
    const int rows = std::max(4, static_cast<int>(length / 1.5f));
    std::vector<Vector3> v;
    std::vector<int> idx;
    // Runs one past the row count, since n strips need n + 1 vertex pairs; the last pair lands
    // exactly on z = length.
    for (int i = 0; i <= rows; ++i) {
        const float z = length * static_cast<float>(i) / static_cast<float>(rows);
        const float y = SwellAt(z, height, crest, waveLength);
        v.push_back({-hw, y, z});
        v.push_back({hw, y, z});
    }
    for (int i = 0; i < rows; ++i) {
        // a and b are the near left and right vertices, c and d the far ones. Strip 1 uses
        // vertices 2 to 5 and gives triangles (2, 4, 3) and (3, 4, 5).
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, c, b, b, c, d});
    }
    return TriangleMesh::Create(std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> WaterMesh(float length, float height, float crest, float waveLength) {
    // For lengths of 6 and up this equals the collider's row count, so the drawn swell and the
    // solid one bend at the same places. Keep the two divisors in step.
    const int cz = std::max(2, static_cast<int>(length / 1.5f));
    auto mesh = MeshBuilder::PlaneGrid(kWaterHalfWidth * 2.0f, length, 16, cz);
    // PlaneGrid is centred on its origin; the piece starts at z = 0.
    for (Vector3& p : mesh->vertices) {
        // The shift has to come before the height, because SwellAt expects z measured from the
        // start of the piece.
        p.z += length * 0.5f;
        p.y = SwellAt(p.z, height, crest, waveLength);
    }
    // The grid's own normals suit a flat strip; only a raised one needs new ones for its slopes.
    if (height > 0.0f) mesh->RecalculateNormals();
    mesh->Apply();
    return mesh;
}

// A rope of red and white floats along +z from 0 to `length`.
std::shared_ptr<Mesh> RopeMesh(float length) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    // Keys on tenths of a unit so that float noise doesn't build a second rope. Lengths that round
    // to the same tenth share whichever mesh was built first.
    const int key = static_cast<int>(std::lround(length * 10.0f));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = std::make_shared<Mesh>("LaneRope");
    const auto red = MeshBuilder::Sphere(0.32f, 8, 5, Color::FromHex(0xe63b2e));
    const auto white = MeshBuilder::Sphere(0.32f, 8, 5, Color::FromHex(0xf5f1e6));
    const auto line = MeshBuilder::Box({0.06f, 0.06f, length}, Color::FromHex(0x3a3a3a));
    MeshBuilder::Append(*mesh, *line, Matrix4x4::Translate({0, 0.05f, length * 0.5f}));
    int i = 0;
    // Floats sit at z = 1, 3, 5 and so on, short of the end. Halving i changes the colour every
    // second float: red, red, white, white.
    for (float z = 1.0f; z < length; z += 2.0f, ++i)
        MeshBuilder::Append(*mesh, (i / 2) % 2 ? *white : *red, Matrix4x4::Translate({0, 0.05f, z}));
    mesh->Apply();
    cache[key] = mesh;
    return mesh;
}

}  // namespace

// One material object is shared by all callers, so changing a property on it would show on every
// piece still using it.
const std::shared_ptr<Material>& DefaultWaterMaterial() {
    static const auto m = Material::Create("Wakeflip/Water", Color::FromHex(0x1f9bd1));
    return m;
}

const std::shared_ptr<Material>& PaintMaterial() {
    static const auto m = Material::Create("Wakeflip/Lit", Color::white());
    return m;
}

GameObject* AddWater(TrackScript& piece, float length, float waveHeight, float waveZ, float waveLength) {
    // Every copy of a piece shares its water's meshes: a wave rises through its object's scale, never
    // by editing them, and building a collider tree per laid piece would cost the frame it lands in.
    struct Shared {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<const TriangleMesh> collider;
    };
    static std::map<std::tuple<float, float, float, float>, Shared> cache;
    // The first request for a set of dimensions inserts an empty entry, and the null mesh marks it
    // as still to be built. The key compares floats exactly, so callers should pass the same
    // constants. The reference stays valid because map entries do not move.
    Shared& shared = cache[{length, waveHeight, waveZ, waveLength}];
    if (!shared.mesh) {
        shared.mesh = WaterMesh(length, waveHeight, waveZ, waveLength);
        shared.collider = WaterCollider(length, waveHeight, waveZ, waveLength);
    }
    GameObject* go = GameObject::Create("Water", piece.gameObject());
    go->layer = kWaterLayer;
    go->AddComponent<MeshFilter>()->sharedMesh = shared.mesh;
    auto* rend = go->AddComponent<MeshRenderer>();
    rend->setSharedMaterial(DefaultWaterMaterial());
    auto* col = go->AddComponent<MeshCollider>();
    col->setSharedMesh(shared.collider);
    // Leads from the collider's object back to the piece it belongs to; the ropes carry the same
    // link.
    go->AddComponent<TrackPieceCollider>()->owner = &piece;
    piece.rend = rend;
    piece.meshCollider = col;
    return go;
}

void AddLaneRopes(TrackScript& piece, float length) {
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* go = GameObject::Create(side < 0 ? "RopeLeft" : "RopeRight", piece.gameObject());
        go->layer = kTrackLayer;
        go->tag = "trackSide";
        go->isStatic = true;
        // The box is 0.8 wide and centred 0.4 outside the lane, so its inner face stands exactly
        // at kLaneHalfWidth: 9.4 - 0.4 = 9.
        go->transform().setLocalPosition({side * (kLaneHalfWidth + 0.4f), 0.0f, 0.0f});
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize({0.8f, 3.0f, length});
        // Spans y from -1 to 2, well above the floats, and z from 0 to length like the water.
        box->setCenter({0, 0.5f, length * 0.5f});
        go->AddComponent<MeshFilter>()->sharedMesh = RopeMesh(length);
        go->AddComponent<MeshRenderer>()->setSharedMaterial(PaintMaterial());
        go->AddComponent<TrackPieceCollider>()->owner = &piece;
    }
}

void SetEnd(TrackScript& piece, float length) {
    GameObject* end = GameObject::Create("EndPoint", piece.gameObject());
    end->transform().setLocalPosition({0, 0, length});
    // Points into a child object of the piece, so the marker must live as long as the piece does.
    piece.endPoint = &end->transform();
}

GameObject* AddRamp(TrackScript& piece, RampSpawner::Type type, const Vector3& pos, float power,
                    const Vector3& scale) {
    GameObject* go = GameObject::Create("RampMarker", piece.gameObject());
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale(scale);
    auto* spawner = go->AddComponent<RampSpawner>();
    spawner->type = type;
    spawner->power = power;
    return go;
}

// `pos` is local to `parent` when one is given, otherwise to the piece. The template is only
// stored here; the Obstacle component holds it together with the shove direction.
GameObject* AddObstacle(TrackScript& piece, const TemplatePtr& object, const Vector3& pos,
                        ObstacleBase::pushDir dir, GameObject* parent) {
    GameObject* go = GameObject::Create("Obstacle", parent ? parent : piece.gameObject());
    go->transform().setLocalPosition(pos);
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->obstacleObject = object;
    obstacle->dir = dir;
    return go;
}

GameObject* AddCoinRow(TrackScript& piece, const Vector3& pos, int count, float spacing, GameObject* parent) {
    GameObject* row =
        collectibles::CoinRow(count, spacing)->Instantiate(parent ? parent : piece.gameObject());
    // Instantiate may yield null, which is passed on, so callers that use the result have to check
    // it.
    if (row) row->transform().setLocalPosition(pos);
    return row;
}

GameObject* AddCoinArc(TrackScript& piece, const Vector3& pos, int count, float length, float height) {
    GameObject* arc = collectibles::CoinArcRow(count, length, height)->Instantiate(piece.gameObject());
    if (arc) arc->transform().setLocalPosition(pos);
    return arc;
}

void AddMysteryBoxSpot(TrackScript& piece, const Vector3& pos) {
    GameObject* spot = collectibles::MysteryBoxSpot()->Instantiate(piece.gameObject());
    if (!spot) return;
    spot->transform().setLocalPosition(pos);
    // A spot without the component stays in the scene but is not listed on the piece; the warning
    // names the piece so the template can be found.
    if (auto* box = spot->GetComponentInChildren<MysteryBox>(true))
        piece.mysteryBoxes.emplace_back(box);
    else
        Log::Warning("Track piece '", piece.name(), "': mystery-box spot without a MysteryBox");
}

// The group keeps the piece's origin, so children placed under it can use piece coordinates
// unchanged.
GameObject* AddGroup(TrackScript& piece, const std::string& name) {
    return GameObject::Create(name, piece.gameObject());
}

}  // namespace content::pieces_detail
