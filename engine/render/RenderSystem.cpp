/*
 * Turns the active cameras into an ordered list of passes, fills each with culled and sorted
 * draws, and hands them to the backend. Install keeps the single system in a static slot and
 * registers it with the engine, whose Render phase then drives it. Render builds the whole list
 * first, because the two closing steps, DrawBackgroundsLast and MarkUnusedDepth, compare a pass
 * with the ones after it. The passes hold raw pointers to cameras, meshes, materials and one
 * another, so the list must not grow or move its elements once those steps have run.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Owns the system; the engine is given only a raw pointer, which is why Uninstall removes it there
// before freeing it.
std::unique_ptr<RenderSystem>& Slot() {
    static std::unique_ptr<RenderSystem> s;
    return s;
}

struct Plane {
    float a, b, c, d;
};

// The six planes of a clip-space volume, pointing inwards (Gribb and Hartmann).
void ExtractPlanes(const Matrix4x4& m, Plane out[6]) {
    auto row = [&](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto mk = [](Vector4 a, Vector4 b, float s) {
        return Plane{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
    };
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. So w + x >= 0
    // gives the left plane (row 3 plus row 0) and w - x >= 0 the right one. The planes are not
    // normalised: Touches needs only the sign, and its two terms scale alike.
    out[0] = mk(r3, r0, 1);
    out[1] = mk(r3, r0, -1);
    out[2] = mk(r3, r1, 1);
    out[3] = mk(r3, r1, -1);
    out[4] = mk(r3, r2, 1);
    out[5] = mk(r3, r2, -1);
}

bool Touches(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // The box's reach along the plane's normal. For the plane x + 5 >= 0 and a box centred at
        // x = -6, s is -1: with an extent of 2 the sum is 1 and the box stays, with 0.5 it is -0.5
        // and the box is dropped. A box outside near a corner may still pass, as it must lie
        // wholly behind one plane to be dropped.
        float r = b.extents.x * std::fabs(p.a) + b.extents.y * std::fabs(p.b) + b.extents.z * std::fabs(p.c);
        float s = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
        if (s + r < 0.0f) return false;
    }
    return true;
}

void CallOnObject(const Camera* cam, bool preCull) {
    GameObject* go = cam->gameObject();
    // Walks by index and asks for the size at each step, so a hook that adds a component leaves no
    // stale iterator behind.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->isDestroying() || !c->enabled()) continue;
        if (preCull)
            c->OnPreCull();
        else
            c->OnPreRender();
    }
}

// A pass that clears the screen and only blends (a sky), followed by one into the same pixels that
// clears only depth (the world), gives the same picture when the first is drawn after the second's
// opaque draws on the far plane: those draws covered the pixels they wrote, the rest still hold
// the clear colour and far depth, and blended draws were never depth-tested against each other.
// The world's camera then no longer shades the whole screen twice.
void DrawBackgroundsLast(std::vector<CameraPass>& passes) {
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < passes.size(); ++i) {
        CameraPass& back = passes[i];
        CameraPass& front = passes[i + 1];
        if (back.behind || back.clearFlags != CameraClearFlags::SolidColor ||
            front.clearFlags != CameraClearFlags::Depth || back.target != front.target ||
            back.viewportX != front.viewportX || back.viewportY != front.viewportY ||
            back.viewportWidth != front.viewportWidth || back.viewportHeight != front.viewportHeight)
            continue;
        // True for an empty list as well, so a pass that only clears is paired too.
        const bool onlyBlended = std::all_of(back.items.begin(), back.items.end(), [](const DrawItem& d) {
            return d.queue >= RenderQueue::FirstTransparent;
        });
        if (!onlyBlended) continue;
        back.drawnBehindNext = true;
        front.behind = &back;
        ++i;  // the front pass is taken
    }
}

// See CameraPass::depthUnused.
void MarkUnusedDepth(std::vector<CameraPass>& passes) {
    for (size_t i = 0; i < passes.size(); ++i) {
        CameraPass& pass = passes[i];
        if (pass.clearFlags != CameraClearFlags::Depth || pass.behind || pass.drawnBehindNext) continue;
        const bool onlyBlended = std::all_of(pass.items.begin(), pass.items.end(), [](const DrawItem& d) {
            return d.queue >= RenderQueue::FirstTransparent;
        });
        if (!onlyBlended) continue;
        // A later pass into the same target might test against this pass's cleared depth.
        const CameraPass* next = nullptr;
        // The nearest later pass into the same target decides; passes into other targets in
        // between don't touch this depth.
        for (size_t j = i + 1; j < passes.size() && !next; ++j)
            if (passes[j].target == pass.target) next = &passes[j];
        // The next clear must cover this pass's whole viewport. If this one spans x 0 to 540 and
        // the next only 0 to 270, the right half would keep uncleared depth, so the pass keeps its
        // own clear. With no later pass, only the backend's own target qualifies.
        const bool clearedAfter =
            next ? next->clearFlags != CameraClearFlags::Nothing && next->viewportX <= pass.viewportX &&
                       next->viewportY <= pass.viewportY &&
                       next->viewportX + next->viewportWidth >= pass.viewportX + pass.viewportWidth &&
                       next->viewportY + next->viewportHeight >= pass.viewportY + pass.viewportHeight
                 : !pass.target;
        pass.depthUnused = clearedAfter;
    }
}

}  // namespace

int64_t RenderBackend::VerticesOf(const DrawItem& d) const {
    // A sub-mesh with 150 of 300 indices in a mesh of 100 vertices counts 100 * 150 / 300 = 50. A
    // mesh without indices counts all its vertices, which also avoids dividing by zero.
    const uint64_t indices = d.mesh->subMesh(d.subMesh).indexCount;
    const uint64_t all = d.mesh->indices.size(), verts = d.mesh->vertices.size();
    return static_cast<int64_t>(all == 0 || indices >= all ? verts : verts * indices / all);
}

// Later calls swap only the backend, so a pointer from instance() stays good while a reference
// from backend() does not. A null backend becomes a NullRenderBackend, since the other methods use
// backend_ unchecked.
RenderSystem& RenderSystem::Install(std::unique_ptr<RenderBackend> backend) {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new RenderSystem());
        Engine::Get().AddSystem(slot.get());
    }
    slot->backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    return *slot;
}

void RenderSystem::Uninstall() {
    auto& slot = Slot();
    if (!slot) return;
    Engine::Get().RemoveSystem(slot.get());
    slot.reset();
}

RenderSystem* RenderSystem::instance() {
    return Slot().get();
}

bool RenderSystem::drawsWanted() {
    RenderSystem* rs = Slot().get();
    return !rs || rs->backend_->wantsDraws();
}

std::vector<CameraPass> RenderSystem::BuildPasses() {
    std::vector<CameraPass> passes;
    BuildPassesInto(passes);
    // Returning the vector leaves its elements where they are, so the `behind` pointers hold. A
    // copy's pointers would still lead into the original.
    return passes;
}

void RenderSystem::BuildPassesInto(std::vector<CameraPass>& passes) {
    int w = 1, h = 1;
    backend_->GetTargetSize(w, h);
    // Set before any hook runs, so OnPreCull reads this frame's size from Screen.
    Screen::SetSize(w, h);

    std::vector<Camera*>& cams = cameras_;
    cams.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Cameras that draw into textures go first, so the screen's cameras (and the interface) can
    // show this frame's picture; each group in depth order.
    // A handful of cameras: an insertion sort keeps equal ones in order without the buffer a
    // stable sort asks for.
    const auto before = [](const Camera* a, const Camera* b) {
        // A texture camera of depth 5 therefore still comes before a screen camera of depth 0.
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (size_t i = 1; i < cams.size(); ++i)
        for (size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j)
            std::swap(cams[j], cams[j - 1]);

    const bool draws = backend_->wantsDraws();
    // The passes of the last frame are filled again in place: their draw lists keep their room.
    size_t used = 0;
    for (Camera* cam : cams) {
        // Runs before the camera's position, rect and matrices are read, so a hook that moves the
        // camera takes effect in this same frame.
        CallOnObject(cam, true);
        if (!cam->isActiveAndEnabled()) continue;  // a hook may switch it off
        // This may move every pass in memory, so no pointer between passes may be taken inside
        // this loop.
        if (used == passes.size()) passes.emplace_back();
        CameraPass& pass = passes[used++];
        // The list is taken out around the reset, which wipes last frame's flags, `behind`,
        // lighting and cull count but would also drop the list's room.
        std::vector<DrawItem> items = std::move(pass.items);
        items.clear();
        pass = CameraPass{};
        pass.items = std::move(items);
        pass.camera = cam;
        pass.cameraPosition = cam->transform().position();
        pass.clearFlags = cam->clearFlags;
        pass.clearColor = cam->backgroundColor;
        pass.target = cam->targetTexture.get();
        const int tw = pass.target ? pass.target->width() : w, th = pass.target ? pass.target->height() : h;
        pass.viewportX = static_cast<int>(std::lround(cam->rect.x * static_cast<float>(tw)));
        pass.viewportY = static_cast<int>(std::lround(cam->rect.y * static_cast<float>(th)));
        pass.viewportWidth = cam->pixelWidth();
        pass.viewportHeight = cam->pixelHeight();
        // This replaces the frame's lighting as a whole, so the time has to be filled in here too;
        // fog stays off whatever RenderSettings says.
        if (cam->ownLighting) {
            LightingState own;
            own.lightDirection = cam->ownLighting->direction.normalized();
            own.lightColor = cam->ownLighting->color;
            own.lightColor.a = 1.0f;
            own.ambient = cam->ownLighting->ambient;
            own.fog = false;
            own.time = Time::time();
            pass.lighting = own;
        }
        if (!draws) continue;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        Plane planes[6];
        ExtractPlanes(cam->cullingMatrix(), planes);
        const Vector3 camPos = pass.cameraPosition;
        // A renderer's Prepare may enable others (particle children); walk a copy.
        std::vector<Renderer*>& renderers = renderers_;
        renderers.assign(Renderer::all().begin(), Renderer::all().end());
        for (Renderer* r : renderers) {
            if (r->isDestroying() || !r->isActiveAndEnabled()) continue;
            // Layer 5 tests bit 1 << 5 = 32; the & 31 keeps the shift within the mask's 32 bits.
            if (!(cam->cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
            if (cam->interfaceOnly && !r->drawsInterface()) continue;
            RenderDraw draw;
            // Has to come before the culling test, because Prepare fills in the bounds that are
            // tested. Its cost is thus paid for culled renderers too.
            if (!r->Prepare(*cam, draw) || !draw.mesh) continue;
            if (!Touches(planes, draw.worldBounds)) {
                pass.culled++;
                continue;
            }
            const auto& mats = r->sharedMaterials();
            if (mats.empty()) continue;
            float dist = (draw.worldBounds.center - camPos).magnitude();
            for (int s = 0; s < draw.mesh->subMeshCount(); ++s) {
                // With fewer materials than sub-meshes the last one is repeated: three sub-meshes
                // and two materials use 0, 1, 1. A null material leaves out just its own sub-mesh.
                const Material* mat = mats[std::min<size_t>(static_cast<size_t>(s), mats.size() - 1)].get();
                if (!mat) continue;
                DrawItem item;
                item.mesh = draw.mesh;
                item.subMesh = s;
                item.material = mat;
                item.model = draw.model;
                item.distance = dist;
                item.queue = mat->renderQueue();
                item.sortingOrder = r->sortingOrder;
                item.renderer = r;
                pass.items.push_back(item);
            }
        }
        // Of two blended draws in queue 3000 with equal sorting order, the one at distance 20
        // comes before the one at 5; give the far one order 1 and it comes last. Being stable, the
        // sort keeps ties in the order the renderers were enabled and their sub-meshes numbered,
        // so equal draws don't swap between frames.
        std::stable_sort(pass.items.begin(), pass.items.end(), [](const DrawItem& a, const DrawItem& b) {
            bool ta = a.queue >= RenderQueue::FirstTransparent, tb = b.queue >= RenderQueue::FirstTransparent;
            if (a.queue != b.queue) return a.queue < b.queue;
            if (ta && tb) {
                if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                return a.distance > b.distance;
            }
            return a.distance < b.distance;
        });
    }
    // Cuts off passes left from a frame with more cameras before the steps below could pair with
    // them. The pairing goes first because MarkUnusedDepth skips paired passes.
    passes.resize(used);
    DrawBackgroundsLast(passes);
    MarkUnusedDepth(passes);
}

void RenderSystem::Render() {
    LightingState lighting;
    if (Light* l = Light::main()) {
        lighting.lightDirection = l->transform().forward().normalized();
        lighting.lightColor = l->color * std::max(0.0f, l->intensity);
        lighting.lightColor.a = 1.0f;
    } else {
        // LightingState starts with a white light, so a scene without one must set black to be lit
        // by ambient alone.
        lighting.lightColor = Color::black();
    }
    lighting.ambient = RenderSettings::ambientLight;
    lighting.fog = RenderSettings::fog;
    lighting.fogColor = RenderSettings::fogColor;
    lighting.fogStart = RenderSettings::fogStartDistance;
    lighting.fogEnd = RenderSettings::fogEndDistance;
    lighting.time = Time::time();

    BuildPassesInto(lastPasses_);
    stats_ = {};
    backend_->BeginFrame(lighting);
    for (CameraPass& pass : lastPasses_) {
        // The pass's matrices and draw list are already fixed here, so moving the camera or an
        // object in OnPreRender does not change this pass.
        CallOnObject(pass.camera, false);
        backend_->DrawPass(pass);
        stats_.passes++;
        if (pass.target) stats_.texturePasses++;
        stats_.culled += pass.culled;
        // A pass drawn behind the next is counted here, in its own turn, and not again through the
        // other's `behind`.
        stats_.drawCalls += static_cast<int>(pass.items.size());
        for (const DrawItem& d : pass.items) {
            stats_.triangles += d.mesh->subMesh(d.subMesh).indexCount / 3;
            stats_.vertices += backend_->VerticesOf(d);
        }
    }
    backend_->EndFrame();
}

}  // namespace engine
