#include "engine/render/GlRenderBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GlShaderSource.h"
#include "engine/render/detail/GpuMeshLayout.h"

namespace engine {

// A mesh's buffers. Deleted with the mesh, unless its context has gone.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t generation = Window::contextGeneration();
    bool flat = false;                      // laid out for the flat-shaded program only
    // 16-bit indices wherever the vertices fit them: half the index memory, the same triangles.
    GLenum indexType = GL_UNSIGNED_INT;
    uint32_t indexSize = sizeof(uint32_t);
    std::vector<uint32_t> subMeshVertices;  // vertices each sub-mesh's draw reaches
    ~GlMesh() {
        if (generation != Window::contextGeneration()) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

namespace {

constexpr int kFloatsPerVertex = detail::kGpuFloatsPerVertex;

struct GlTexture {
    GLuint id = 0;
    uint64_t generation = Window::contextGeneration();
    ~GlTexture() {
        if (generation == Window::contextGeneration()) glDeleteTextures(1, &id);
    }
};

// A render texture's framebuffer and depth buffer; its colour is the texture's own GlTexture.
struct GlRenderTarget {
    GLuint fbo = 0, depth = 0;
    bool complete = false;
    uint64_t generation = Window::contextGeneration();
    ~GlRenderTarget() {
        if (generation != Window::contextGeneration()) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
    }
};

// `faceted`: the draw can take the flat-shaded program, so a faceted mesh may share corners
// between faces (see GpuMeshLayout). Null for a mesh whose arrays were released and whose GPU copy
// cannot serve this draw (made in another context, or laid out for the flat-shaded program only).
GlMesh* Upload(const Mesh& m, bool faceted) {
    auto* gm = static_cast<GlMesh*>(m.gpu.get());
    if (gm && gm->generation != Window::contextGeneration()) gm = nullptr;
    if (gm && m.gpuVersion == m.version() && (faceted || !gm->flat)) return gm;
    if (m.released()) return nullptr;
    // A mesh edited since its first upload is edited every frame (particles, text): it streams as it
    // is. The rest stay put, and are worth laying out with fewer vertices once.
    const bool edited = m.gpuVersion != 0 && m.gpuVersion != m.version();
    const detail::GpuLayoutMode mode = edited    ? detail::GpuLayoutMode::AsIs
                                       : faceted ? detail::GpuLayoutMode::FlatShared
                                                 : detail::GpuLayoutMode::Shared;
    if (!gm) {
        auto fresh = std::make_shared<GlMesh>();
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glGenBuffers(1, &fresh->ibo);
        glBindVertexArray(fresh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        for (GLuint a = 0; a < 4; ++a)
            glEnableVertexAttribArray(a);
        gm = fresh.get();
        m.gpu = std::move(fresh);
    } else {
        glBindVertexArray(gm->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    }
    detail::GpuMeshLayout layout = detail::BuildGpuMeshLayout(m, mode);
    const GLenum usage = edited ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The lit kind's meshes that stay put (static batches, models: most of the vertex memory) hold
    // their colours as bytes where that loses nothing, a quarter of the colour memory. The rest
    // keep floats: streamed colours fade, and the driver compiles a vertex fetch for each layout a
    // program meets, so each program sticks to one.
    const std::vector<uint8_t> packed =
        edited || !faceted ? std::vector<uint8_t>{} : detail::PackColorBytes(layout);
    const bool bytes = !packed.empty();
    if (bytes)
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size()), packed.data(), usage);
    else
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.vertexData.size() * sizeof(float)),
                     layout.vertexData.data(), usage);
    // The VAO is bound and the buffer is current: (re)state where each attribute lies.
    const GLsizei stride = bytes ? detail::kGpuPackedVertexBytes : kFloatsPerVertex * sizeof(float);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3 * sizeof(float)));
    if (bytes)
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(6 * sizeof(float)));
    else
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(6 * sizeof(float)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(bytes ? 28 : 10 * sizeof(float)));
    if (layout.vertexCount() <= 65536) {
        std::vector<uint16_t> narrow(layout.indices.begin(), layout.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)),
                     narrow.data(), usage);
        gm->indexType = GL_UNSIGNED_SHORT;
        gm->indexSize = sizeof(uint16_t);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.indices.size() * sizeof(uint32_t)),
                     layout.indices.data(), usage);
        gm->indexType = GL_UNSIGNED_INT;
        gm->indexSize = sizeof(uint32_t);
    }
    gm->flat = layout.flat;
    gm->subMeshVertices = std::move(layout.subMeshVertices);
    m.gpuVersion = m.version();
    // The draw hands us a const mesh, but meshes are never made const: the flag is the owner's
    // consent to drop what only this upload needed.
    if (m.releaseAfterUpload && !edited) const_cast<Mesh&>(m).ReleaseArrays();
    return gm;
}

GLuint UploadTexture(const Texture& t) {
    auto* gt = static_cast<GlTexture*>(t.gpu.get());
    if (gt && gt->generation != Window::contextGeneration()) gt = nullptr;
    if (gt && t.gpuVersion == t.version()) return gt->id;
    if (!gt) {
        auto fresh = std::make_shared<GlTexture>();
        glGenTextures(1, &fresh->id);
        gt = fresh.get();
        t.gpu = std::move(fresh);
    }
    glBindTexture(GL_TEXTURE_2D, gt->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == Texture::Format::Alpha8) {
        // A quarter of the memory of RGBA; the swizzle makes it sample as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels().data());
    }
    const GLint filter = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.gpuVersion = t.version();
    return gt->id;
}

// The framebuffer that draws into `rt`, made on first use; 0 when the driver cannot draw into it.
// Its colour texture starts as the texture's CPU pixels, so a camera that clears only depth (or
// nothing) draws over the fill colour rather than over whatever the GPU memory held.
GLuint TargetFramebuffer(const RenderTexture& rt) {
    auto* target = static_cast<GlRenderTarget*>(rt.gpuTarget.get());
    if (target && target->generation == Window::contextGeneration())
        return target->complete ? target->fbo : 0;
    rt.gpuVersion = 0;  // the colour must be (re)made in this context
    GLuint colour = UploadTexture(rt);
    auto fresh = std::make_shared<GlRenderTarget>();
    glGenFramebuffers(1, &fresh->fbo);
    glGenRenderbuffers(1, &fresh->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, fresh->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fresh->depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    fresh->complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!fresh->complete)
        Log::Error("GL: render texture \"", rt.name, "\" ", rt.width(), "x", rt.height(),
                   " cannot be drawn into (framebuffer status 0x", std::hex, status,
                   "); its camera draws nothing");
    GLuint fbo = fresh->complete ? fresh->fbo : 0;
    rt.gpuTarget = std::move(fresh);
    return fbo;
}

GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("GL: ", what, " shader does not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void SetColor(GLint loc, const Color& c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

struct GlRenderBackend::Program {
    GLuint id = 0;
    ShaderKind kind = ShaderKind::Lit;
    bool samples = true;  // reads u_mainTex (variants without a texture do not)
    GLint model, normalMatrix, view, projection, cameraPosition, curvature, time, height;
    GLint color, colorMult, visibility, waterColor, foamColor, shoreFoamColor, mainTex;
    GLint lightDirection, lightColor, ambient, fogColor, fog;
    uint64_t passStamp = 0;  // the pass whose camera values are loaded
    ~Program() {
        if (id) glDeleteProgram(id);
    }
};

GlRenderBackend::GlRenderBackend(Window& window) : window_(window) {
    ok_ = Init();
}

GlRenderBackend::GlRenderBackend(Window& window, int width, int height)
    : window_(window), offscreen_(true), width_(std::max(1, width)), height_(std::max(1, height)) {
    ok_ = Init();
}

GlRenderBackend::~GlRenderBackend() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
}

bool GlRenderBackend::Init() {
    // Each program built keeps its share of the driver's memory for as long as it lives, and a
    // race draws with four of the fifteen: the rest are built at their first draw. Those four
    // (faceted lit geometry, water, the interface's sprites and untextured particles) are built
    // here, while little else is held: the compiler's tables, megabytes in Mesa, are loaded for
    // each build and would otherwise add to the heap at its fullest mid-race. A driver that cannot
    // take our shaders shows at once (ok() false).
    const size_t warm[] = {ProgramSlot(static_cast<size_t>(ShaderKind::Lit), true, true),
                           ProgramSlot(static_cast<size_t>(ShaderKind::Water), false, true),
                           ProgramSlot(static_cast<size_t>(ShaderKind::Sprite), false, false),
                           ProgramSlot(static_cast<size_t>(ShaderKind::Particle), false, true)};
    for (size_t slot : warm)
        if (!BuildProgram(slot)) return false;
    glReleaseShaderCompiler();
    if (offscreen_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("GL: offscreen framebuffer ", width_, "x", height_, " is incomplete (0x", std::hex,
                       status, ")");
            return false;
        }
    }
    return true;
}

bool GlRenderBackend::BuildProgram(size_t slot) {
    const std::string version =
        window_.isGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const size_t k = slot % kKinds;
    const bool flat = (slot / kKinds) & 1, untextured = (slot / kKinds) & 2;
    const ShaderKind kind = static_cast<ShaderKind>(k);
    const std::string head = version + detail::kShaderKindDefines + (flat ? detail::kFlatShadeDefine : "") +
                             (untextured ? detail::kNoTextureDefine : "") + "#define KIND " +
                             std::to_string(static_cast<int>(kind)) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, head + detail::kVertexShader, "vertex");
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + detail::kFragmentShader, "fragment");
    if (!vs || !fs) {
        glDeleteShader(vs);  // (0 is ignored)
        glDeleteShader(fs);
        return false;
    }
    auto p = std::make_unique<Program>();
    p->kind = kind;
    p->samples = !untextured;
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // A shader still attached is only marked for deletion, so its compiled form would stay
    // in the driver's memory for as long as the program lives.
    glDetachShader(p->id, vs);
    glDetachShader(p->id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof(log), nullptr, log);
        Log::Error("GL: shader program does not link: ", log);
        return false;
    }
    auto u = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->model = u("u_model");
    p->normalMatrix = u("u_normalMatrix");
    p->view = u("u_view");
    p->projection = u("u_projection");
    p->cameraPosition = u("u_cameraPosition");
    p->curvature = u("u_curvature");
    p->time = u("u_time");
    p->height = u("u_height");
    p->color = u("u_color");
    p->colorMult = u("u_colorMult");
    p->visibility = u("u_visibility");
    p->waterColor = u("u_waterColor");
    p->foamColor = u("u_foamColor");
    p->shoreFoamColor = u("u_shoreFoamColor");
    p->mainTex = u("u_mainTex");
    p->lightDirection = u("u_lightDirection");
    p->lightColor = u("u_lightColor");
    p->ambient = u("u_ambient");
    p->fogColor = u("u_fogColor");
    p->fog = u("u_fog");
    programs_[slot] = std::move(p);
    return true;
}

void GlRenderBackend::GetTargetSize(int& w, int& h) const {
    if (offscreen_) {
        w = width_;
        h = height_;
    } else {
        window_.GetDrawableSize(w, h);
    }
}

void GlRenderBackend::BindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? fbo_ : 0);
    if (!offscreen_) window_.GetDrawableSize(width_, height_);
}

void GlRenderBackend::BeginFrame(const LightingState& lighting) {
    lighting_ = lighting;
    if (!ok_) return;
    BindTarget();
    // Cleared to black by the first pass that draws here, unless that pass clears all of it itself.
    clearPending_ = true;
}

void GlRenderBackend::ClearPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderBackend::BindPassTarget(const CameraPass& pass) {
    if (!pass.target) {
        BindTarget();
        return true;
    }
    GLuint fbo = TargetFramebuffer(*pass.target);
    if (!fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return true;
}

void GlRenderBackend::DrawPass(const CameraPass& pass) {
    if (!ok_) return;
    if (!BindPassTarget(pass)) return;
    if (!pass.target && clearPending_) {
        if (pass.clearFlags == CameraClearFlags::SolidColor && pass.viewportX <= 0 && pass.viewportY <= 0 &&
            pass.viewportX + pass.viewportWidth >= width_ && pass.viewportY + pass.viewportHeight >= height_)
            clearPending_ = false;
        else
            ClearPending();
    }
    glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    glScissor(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth && !pass.behind && !pass.depthUnused) {
        // (A pass behind this one cleared the depth and has drawn nothing yet.)
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (pass.drawnBehindNext) return;  // the next pass draws its items behind its own
    if (pass.depthUnused) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    // Our front faces wind clockwise on screen (the world is left-handed; flipping z for GL keeps
    // the on-screen winding), so tell GL rather than rewinding every mesh.
    glFrontFace(GL_CW);
    const auto firstBlended = std::find_if(pass.items.begin(), pass.items.end(), [](const DrawItem& d) {
        return d.queue >= RenderQueue::FirstTransparent;
    });
    if (!pass.behind) {
        DrawItems(pass, pass.items.begin(), pass.items.end());
    } else {
        DrawItems(pass, pass.items.begin(), firstBlended);
        // Behind everything drawn so far: on the far plane, where only pixels no opaque draw has
        // covered still pass the depth test, so the sky is shaded only where it shows.
        glDepthRangef(1.0f, 1.0f);
        DrawItems(*pass.behind, pass.behind->items.begin(), pass.behind->items.end());
        glDepthRangef(0.0f, 1.0f);
        DrawItems(pass, firstBlended, pass.items.end());
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawItems(const CameraPass& pass, std::vector<DrawItem>::const_iterator from,
                                std::vector<DrawItem>::const_iterator to) {
    const LightingState& lighting = pass.lighting ? *pass.lighting : lighting_;
    // Each program loads the camera's values once per run of draws.
    static uint64_t passCounter = 0;
    ++passCounter;
    for (; from != to; ++from) {
        const DrawItem& item = *from;
        const Mesh& mesh = *item.mesh;
        if (mesh.gpuVersion != mesh.version()) {
            std::string why;
            if (!mesh.IsValid(&why)) {
                if (!warnedBadMesh_) Log::Error("GL: mesh \"", mesh.name, "\" is not drawn: ", why);
                warnedBadMesh_ = true;
                continue;
            }
        }
        const ShaderKind kind = item.material->shader()->kind();
        GlMesh* gm = Upload(mesh, kind == ShaderKind::Lit);
        if (!gm) {
            if (!warnedBadMesh_)
                Log::Error("GL: mesh \"", mesh.name, "\" is not drawn: its arrays were released after "
                           "an upload that cannot serve this draw");
            warnedBadMesh_ = true;
            continue;
        }
        Program* program = ProgramFor(kind, gm->flat, !item.material->mainTexture());
        if (!program) continue;  // its shaders did not build (logged)
        Program& p = *program;
        glUseProgram(p.id);
        if (p.passStamp != passCounter) {
            p.passStamp = passCounter;
            glUniformMatrix4fv(p.view, 1, GL_FALSE, pass.view.data());
            glUniformMatrix4fv(p.projection, 1, GL_FALSE, pass.projection.data());
            glUniform3f(p.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y,
                        pass.cameraPosition.z);
            const Vector3& d = lighting.lightDirection;
            glUniform3f(p.lightDirection, d.x, d.y, d.z);
            glUniform3f(p.lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
            glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
            SetColor(p.fogColor, lighting.fogColor);
            glUniform3f(p.fog, lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f);
            glUniform1f(p.time, lighting.time);
            glUniform1i(p.mainTex, 0);
        }
        Draw(item, p, *gm);
    }
}

GlRenderBackend::Program* GlRenderBackend::ProgramFor(ShaderKind kind, bool flat, bool untextured) {
    const size_t k = static_cast<size_t>(kind);
    if (kind == ShaderKind::Water) untextured = true;
    const size_t slot = ProgramSlot(k, flat && kind == ShaderKind::Lit, untextured);
    if (!programs_[slot] && !programFailed_[slot]) {
        programFailed_[slot] = !BuildProgram(slot);
        // The compiler's own tables (megabytes in Mesa) go until another program is needed.
        glReleaseShaderCompiler();
    }
    return programs_[slot].get();
}

void GlRenderBackend::Draw(const DrawItem& item, Program& p, GlMesh& gm) {
    const Mesh& mesh = *item.mesh;
    const Material& mat = *item.material;
    SubMesh sm = mesh.subMesh(item.subMesh);
    if (sm.indexCount == 0) return;

    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.data());
    Matrix4x4 nm = item.model.inverse().transpose();
    const float n3[9] = {nm.m[0][0], nm.m[0][1], nm.m[0][2], nm.m[1][0], nm.m[1][1],
                         nm.m[1][2], nm.m[2][0], nm.m[2][1], nm.m[2][2]};
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n3);
    SetColor(p.color, mat.GetColor("_Color"));
    SetColor(p.colorMult, mat.GetColor("_ColorMult"));
    glUniform1f(p.visibility, mat.GetFloat("_Visibility"));
    glUniform1f(p.curvature, mat.GetFloat("_WorldCurvature"));
    glUniform1f(p.height, mat.GetFloat("_Height"));
    if (p.kind == ShaderKind::Water) {
        SetColor(p.waterColor, mat.GetColor("_WaterColor"));
        SetColor(p.foamColor, mat.GetColor("_FoamColor"));
        SetColor(p.shoreFoamColor, mat.GetColor("_ShoreFoamColor"));
    }
    if (p.samples) {
        std::shared_ptr<Texture> tex = mat.mainTexture();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, UploadTexture(tex ? *tex : *Texture::White()));
    }

    const bool blended = item.queue >= RenderQueue::FirstTransparent;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const bool twoSided = mat.doubleSided() || p.kind == ShaderKind::Particle ||
                          p.kind == ShaderKind::Sprite || p.kind == ShaderKind::Shadow;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (p.kind == ShaderKind::Shadow) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), gm.indexType,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * gm.indexSize));
}

int64_t GlRenderBackend::VerticesOf(const DrawItem& item) const {
    const auto* gm = static_cast<const GlMesh*>(item.mesh->gpu.get());
    if (!gm || gm->generation != Window::contextGeneration() || item.mesh->gpuVersion != item.mesh->version() ||
        item.subMesh < 0 || static_cast<size_t>(item.subMesh) >= gm->subMeshVertices.size())
        return RenderBackend::VerticesOf(item);
    return gm->subMeshVertices[static_cast<size_t>(item.subMesh)];
}

void GlRenderBackend::EndFrame() {
    if (!ok_) return;
    BindTarget();
    ClearPending();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!screenshotPath_.empty()) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        lastShotOk_ = ReadPixels(px, w, h) && Screenshot::WritePng(screenshotPath_, px, w, h);
        screenshotPath_.clear();
    }
}

int GlRenderBackend::programsBuilt() const {
    return static_cast<int>(std::count_if(programs_.begin(), programs_.end(), [](const auto& p) { return p != nullptr; }));
}

void GlRenderBackend::Finish() {
    if (ok_) glFinish();
}

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!ok_) return false;
    BindTarget();
    w = width_;
    h = height_;
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("GL: reading the frame back failed (0x", std::hex, err, ")");
        return false;
    }
    return true;
}

bool GlRenderBackend::ReadPixels(const RenderTexture& texture, std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!ok_) return false;
    GLuint fbo = TargetFramebuffer(texture);
    if (!fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    w = texture.width();
    h = texture.height();
    rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLenum err = glGetError();
    BindTarget();
    if (err != GL_NO_ERROR) {
        Log::Error("GL: reading render texture \"", texture.name, "\" back failed (0x", std::hex, err, ")");
        return false;
    }
    return true;
}

}  // namespace engine
