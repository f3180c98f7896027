#include "engine/render/gles/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components.h"
#include "engine/render/instanced_mesh.h"
#include "engine/render/gles/builtin_shaders.h"
#include "engine/render/gles/egl_context.h"
#include "engine/render/gles/flush_pacing.h"
#include "engine/render/gles/frame_signature.h"
#include "engine/render/gles/gl_program.h"
#include "engine/render/gles/instanced_draw.h"
#include "engine/render/gles/vertex_packing.h"
#include "engine/render/quality_settings.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using gles::Program;
namespace shaders = gles::shaders;

constexpr int kTransparentQueue = int(RenderQueue::Transparent);
constexpr int kSkyQueue = kTransparentQueue - 1;  // where the background queue is drawn
constexpr int kMaxTextureUnits = 16;
// Cached GPU copies of meshes and textures that died are freed this often.
constexpr std::uint64_t kSweepEveryFrames = 300;
// A copy of a mesh that can be made again (scenery) is dropped once no camera has wanted it for
// this many frames (out of its detail range or swallowed by the fog: a mesh merely behind the
// camera is still wanted), and made again when it is wanted once more. Checked this often.
constexpr std::uint64_t kDropUnwantedAfterFrames = 240;
constexpr std::uint64_t kDropCheckEveryFrames = 60;
// Mesa's software rasterizer starts drawing only what has been flushed to it; handed the frame in
// pieces, its threads draw while the rest is still being submitted. (A tile-based GPU would pay
// for every flush in the middle of a frame, so only software rendering gets them.)
constexpr GLsizei kSoftwareFlushTriangles = 6000;
// Flushed pieces the software rasterizer may still be drawing before the next flush waits: bounds
// its binned scenes (~2 MB each for a level) without starving its threads.
constexpr std::size_t kSoftwareScenesAhead = 3;
constexpr size_t kKeptScratchBytes = size_t(1) << 21;

struct LocalBounds {
    glm::vec3 center{0.0f}, extents{0.0f};
};

struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    LocalBounds bounds;
    gles::VertexLayout layout;
    std::uint64_t serial = 0;  // new with every upload
    std::uint64_t boundsVersion = 0;  // the mesh version `bounds` is of (0: none yet)
    std::uint64_t wantedFrame = 0;    // the last frame a camera wanted it drawn
    bool usable = false;
    bool reported = false;
};

struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    std::uint64_t version = 0;
    GLuint id = 0;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = false;
    bool usable = false;
    bool reported = false;
};

struct CustomProgram {
    std::uint64_t version = 0;
    Program program;
    bool failed = false;
};

struct DrawItem {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 texST;  // scale xy, offset zw
    const Material* material;
    Program* program;
    GpuMesh* mesh;
    const std::shared_ptr<Texture>* texture;  // null: white
    float depth;
    int band;  // depth on a log scale, two bands per doubling
    int queue;
    int sortingOrder;
    bool blend, depthWrite, cull, mirrored, alphaTexture;
    bool unlit = false;  // an Unlit surface drawn by the lit programs
    GLuint instanceVao = 0;  // with `instances` copies: drawn instanced through this array
    GLuint instanceBuffer = 0;  // reading the copies from this buffer
    GLsizei instances = 0;
};

struct TextEntry {
    const TextMesh* text;
    Graphics::TextGeometry geometry;
};

// Planes of a view volume, from the combined view-projection matrix (OpenGL clip space).
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        glm::vec4 row[4];
        for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
        planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    }
    bool Outside(const glm::vec3& center, const glm::vec3& extents) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            if (glm::dot(n, center) + p.w + glm::dot(extents, glm::abs(n)) < 0) return true;
        }
        return false;
    }
};

// How far a point is from the nearest point of a box (0 inside it).
float distanceToBox(const glm::vec3& p, const glm::vec3& center, const glm::vec3& extents) {
    return glm::length(glm::max(glm::abs(p - center) - extents, glm::vec3(0.0f)));
}

// Under exponential-squared fog a surface this many 1/density away shows less than 1/512 of its
// own colour: under half a step of an 8-bit channel, so leaving it out changes no pixel's value
// by more than rounding would. (sqrt(ln 512))
constexpr float kFogHiddenDensityDistances = 2.4977f;

void worldBox(const glm::mat4& m, const LocalBounds& b, glm::vec3& center, glm::vec3& extents) {
    center = glm::vec3(m * glm::vec4(b.center, 1.0f));
    glm::mat3 a(m);
    extents = glm::abs(a[0]) * b.extents.x + glm::abs(a[1]) * b.extents.y + glm::abs(a[2]) * b.extents.z;
}

}  // namespace

struct GlesBackend::Impl {
    Target target;
    std::unique_ptr<EglContext> ownContext;  // offscreen backends made by CreateOffscreen

    Program standard, ui, error;
    struct BuiltinSource {
        Program* program;
        const char* vertex;
        const char* fragment;
        const char* name;
        bool tried = false;
    };
    std::array<BuiltinSource, 7> builtins{};
    // Standard and Unlit for surfaces drawn with the white texture: the same colours without a
    // texture fetch per fragment, the dearest part of their shader on a software rasterizer.
    Program plainStandard;
    std::unordered_map<std::string, CustomProgram> custom;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    gles::InstancedDraws instanced;
    std::uint64_t meshSerial = 0;
    GLuint white = 0;
    std::shared_ptr<Mesh> unitQuad = Meshes::Quad(1, 1);
    Material defaultMaterial{"Standard"};
    Material spriteMaterial{"Unlit"};
    Material textMaterial{"UI"};

    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fboW = 0, fboH = 0;
    int lastW = 0, lastH = 0;

    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLsizeiptr overlayVboSize = 0, overlayIboSize = 0;
    std::vector<std::pair<int, DrawList2D>> overlayLists;  // grown to the most overlays seen, then reused
    size_t overlayCount = 0;
    bool overlaysFilled = false;  // this frame's, already (to tell whether it repeats the last)
    // Frames that repeat the last shown one (SkipUnchangedFrames).
    bool skipUnchanged = false, skipped = false, haveShown = false;
    std::uint64_t shownSignature = 0;
    float shownTime = -1;  // the clock at the last frame a clock-reading shader drew
    FrameSignature signature;
    std::vector<int> badOverlays;  // reported already

    // Reused every frame.
    std::vector<Camera*> cameras;
    struct Drawn {
        Renderer* renderer;
        int kind;  // Kind::MeshRenderer, Kind::InstancedMeshRenderer or Kind::SpriteRenderer
    };
    std::vector<Drawn> renderers;
    std::vector<TextEntry> texts;
    std::vector<DrawItem> items;
    std::vector<std::uint32_t> order;
    gles::PackedMesh packScratch;
    std::vector<std::uint8_t> rowScratch;
    const Light* sun = nullptr;

    // GL state as last set, so consecutive draws skip what did not change.
    GLuint boundTexture[kMaxTextureUnits] = {};
    int activeUnit = 0;
    int blendOn = -1, depthWriteOn = -1, cullOn = -1, frontCw = -1;
    unsigned viewStamp = 0;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPos{0.0f};
    float fogCullDistance = 0;  // 0: none this camera
    GLuint currentFramebuffer = 0;  // what the cameras draw into this frame

    std::uint64_t frame = 0;
    FrameStats stats;
    bool softwareRasterizer = false;
    GLsizei trianglesSinceFlush = 0;
    gles::FlushPacer pacer{kSoftwareScenesAhead};

    explicit Impl(Target t) : target(t) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        softwareRasterizer = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
        spriteMaterial.renderQueue = RenderQueue::Transparent;
        textMaterial.renderQueue = RenderQueue::Transparent;
        // Each is compiled when first used: every program costs the driver memory, and most
        // scenes use only some of them.
        builtins = {{
            {&standard, shaders::kLitVertex, shaders::kSurfaceFragment, "Standard"},
            {&ui, shaders::kMeshVertex, shaders::kUiFragment, "UI"},
            {&error, shaders::kMeshVertex, shaders::kErrorFragment, "error"},
            {&plainStandard, shaders::kLitVertex, shaders::kPlainSurfaceFragment, "Standard without texture"},
            {&skyBlit, shaders::kFarPlaneVertex, shaders::kCopyFragment, "sky copy"},
        }};

        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        boundTexture[0] = white;

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        const GLsizei stride = sizeof(Vertex2D);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, pos)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
        glBindVertexArray(0);
    }

    ~Impl() {
        for (auto& [k, m] : meshes) freeMesh(m);
        for (auto& [k, t] : textures)
            if (t.id) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &overlayVbo);
        glDeleteBuffers(1, &overlayIbo);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorRb) glDeleteRenderbuffers(1, &colorRb);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        if (skyFbo) glDeleteFramebuffers(1, &skyFbo);
        if (skyTexture) glDeleteTextures(1, &skyTexture);
        if (blitVao) glDeleteVertexArrays(1, &blitVao);
        if (blitVbo) glDeleteBuffers(1, &blitVbo);
        skyBlit.Release();
        standard.Release();
        plainStandard.Release();
        ui.Release();
        error.Release();
        custom.clear();
    }

    // A built-in program, built on first use (once: one that does not compile is reported once
    // and stays invalid). Built outside a draw pass, as building binds it.
    Program& use(Program& p) {
        if (p.valid()) return p;
        for (BuiltinSource& b : builtins) {
            if (b.program != &p) continue;
            if (!b.tried) {
                b.tried = true;
                ++stats.programsBuilt;
                std::string log;
                if (!p.Build(b.vertex, b.fragment, log))
                    Debug::LogError(std::string("Renderer: built-in shader ") + b.name + " does not compile: " + log);
            }
            break;
        }
        return p;
    }

    static void freeMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // ---- programs -------------------------------------------------------------------------

    // The program that draws a material of shader `name`. Standard and Unlit have a cheaper form
    // for surfaces without a texture; each form is built only once something is drawn with it.
    Program* programFor(const std::string& name, bool textured) {
        if (name == "Standard") return builtinForm(standard, plainStandard, textured);
        // Unlit surfaces are drawn by the same programs, told apart by u_unlit.
        if (name == "Unlit") return builtinForm(standard, plainStandard, textured);
        if (name == "UI") return &use(ui);
        auto it = custom.find(name);
        const Graphics::ShaderSource* src = Graphics::FindShader(name);
        if (it != custom.end() && src && it->second.version == src->version)
            return it->second.failed ? &use(error) : &it->second.program;
        if (it != custom.end() && !src) return &use(error);  // already reported
        CustomProgram& c = custom[name];
        if (!src) {
            c.failed = true;
            Debug::LogError("Renderer: no shader named '" + name + "'; drawing it in magenta");
            return &use(error);
        }
        c.version = src->version;
        ++stats.programsBuilt;
        std::string log;
        c.failed = !c.program.Build(src->vertex, src->fragment, log);
        if (c.failed) {
            Debug::LogError("Renderer: shader '" + name + "' does not compile; drawing it in magenta. " + log);
            return &use(error);
        }
        return &c.program;
    }

    Program* builtinForm(Program& withTexture, Program& plain, bool textured) {
        if (!textured && use(plain).valid()) return &plain;
        return &use(withTexture);
    }

    // A program telling which of the frame's uniforms (fog, clock) shader `name` reads. Both forms
    // of a built-in read the same ones, so one already built answers for the other.
    Program* uniformsOf(const std::string& name) {
        if (name == "Standard") return standard.valid() ? &standard : builtinForm(standard, plainStandard, false);
        if (name == "Unlit") return uniformsOf("Standard");
        return programFor(name, true);
    }

    // ---- textures -------------------------------------------------------------------------

    void bindTexture(int unit, GLuint id) {
        if (unit < 0 || unit >= kMaxTextureUnits || boundTexture[unit] == id) return;
        if (activeUnit != unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            activeUnit = unit;
        }
        glBindTexture(GL_TEXTURE_2D, id);
        boundTexture[unit] = id;
    }

    GLuint textureId(const std::shared_ptr<Texture>& t) {
        if (!t) return white;
        GpuTexture& g = textures[t.get()];
        if (g.owner.expired()) {
            g.owner = t;
            g.version = 0;
            g.reported = false;
        }
        if (g.version != t->version() || g.filter != t->filter || g.wrap != t->wrap || g.mipmaps != t->mipmaps) {
            if (g.version != t->version()) t->Realize();
            if (!t->pixels.empty() || g.version != t->version()) upload(g, *t);
            if (g.usable && !t->keepCpuCopy) t->ReleasePixels();
        }
        return g.usable ? g.id : white;
    }

    void upload(GpuTexture& g, const Texture& t) {
        g.version = t.version();
        g.filter = t.filter;
        g.wrap = t.wrap;
        g.mipmaps = t.mipmaps;
        const bool sane = t.width > 0 && t.height > 0 &&
                          t.pixels.size() == size_t(t.width) * size_t(t.height) * size_t(t.bytesPerPixel());
        g.usable = sane;
        if (!sane) {
            if (!g.reported)
                Debug::LogError("Renderer: texture '" + t.name + "' has " + std::to_string(t.pixels.size()) +
                                " bytes for " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                                (t.format == TextureFormat::Rgba8 ? " RGBA" : " one-byte") + " pixels; drawing it white");
            g.reported = true;
            return;
        }
        if (!g.id) glGenTextures(1, &g.id);
        bindTexture(0, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool oneByte = t.format != TextureFormat::Rgba8;
        if (oneByte)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        // A one-byte picture reads as the RGBA picture it stands for.
        static constexpr GLint kAsIs[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        static constexpr GLint kSpread[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        static constexpr GLint kWhiteAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        const GLint* channel = t.format == TextureFormat::Intensity8 ? kSpread
                               : t.format == TextureFormat::Alpha8   ? kWhiteAlpha
                                                                     : kAsIs;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, channel[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, channel[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, channel[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, channel[3]);
        const bool linear = t.filter != TextureFilter::Nearest;
        GLint minFilter = !t.mipmaps                            ? (linear ? GL_LINEAR : GL_NEAREST)
                          : t.filter == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                          : linear                               ? GL_LINEAR_MIPMAP_NEAREST
                                                                 : GL_NEAREST_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        ++stats.uploads;
    }

    // ---- meshes ---------------------------------------------------------------------------

    GpuMesh& entryFor(const std::shared_ptr<Mesh>& m) {
        GpuMesh& g = meshes[m.get()];
        if (g.owner.expired()) {
            g.owner = m;
            g.version = 0;
            g.boundsVersion = 0;
            g.reported = false;
        }
        return g;
    }

    GpuMesh* meshFor(const std::shared_ptr<Mesh>& m) {
        if (!m) return nullptr;
        GpuMesh& g = entryFor(m);
        g.wantedFrame = frame;
        if (g.version != m->version()) {
            m->Realize();
            upload(g, *m);
            if (g.usable && !m->keepCpuCopy) m->ReleaseCpuData();
        }
        return g.usable ? &g : nullptr;
    }

    // The box around `m` in its own space, without making a copy of a mesh that is not there:
    // a mesh whose arrays were released (made again when wanted) tells its box itself.
    const LocalBounds* boundsOf(const std::shared_ptr<Mesh>& m) {
        if (!m) return nullptr;
        GpuMesh& g = entryFor(m);
        if (g.boundsVersion == m->version()) return &g.bounds;
        if (m->cpuDataReleased() && m->remakeable()) {
            const Bounds b = m->bounds();
            g.bounds = {b.center, b.extents};
            g.boundsVersion = m->version();
            return &g.bounds;
        }
        GpuMesh* made = meshFor(m);
        return made ? &made->bounds : nullptr;
    }

    // Scenery that can be made again and that no camera has wanted for a while gives up its copy.
    void dropUnwanted() {
        for (auto& [key, g] : meshes) {
            if (!g.vao || frame - g.wantedFrame < kDropUnwantedAfterFrames) continue;
            const std::shared_ptr<const Mesh> m = g.owner.lock();
            if (!m || !m->remakeable() || m->keepCpuCopy || !m->cpuDataReleased()) continue;
            instanced.MeshFreed(g.vbo);
            freeMesh(g);
            g.version = 0;
            g.usable = false;
            ++stats.meshesDropped;
        }
    }


    void upload(GpuMesh& g, const Mesh& m) {
        g.version = m.version();
        g.usable = false;
        std::string why;
        if (!gles::PackMesh(m, packScratch, why)) {
            if (!why.empty() && !g.reported)
                Debug::LogError("Renderer: mesh '" + m.name + "' " + why + "; not drawing it");
            g.reported = !why.empty();
            return;
        }
        const gles::PackedMesh& pm = packScratch;
        g.bounds = {(pm.lo + pm.hi) * 0.5f, (pm.hi - pm.lo) * 0.5f};
        g.boundsVersion = m.version();
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // The layout follows the mesh (it may change with a new version of it).
        gles::SetMeshAttributes(pm.layout);
        g.layout = pm.layout;
        g.serial = ++meshSerial;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pm.vertices.size()), pm.vertices.data(), GL_STATIC_DRAW);
        if (pm.shortIndices()) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pm.indexCount * sizeof(std::uint16_t)), pm.indices16.data(),
                         GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pm.indexCount * sizeof(std::uint32_t)), pm.indices32.data(),
                         GL_STATIC_DRAW);
            g.indexType = GL_UNSIGNED_INT;
        }
        glBindVertexArray(0);
        g.indexCount = GLsizei(pm.indexCount);
        g.usable = true;
        ++stats.uploads;
        // Scratch space the size of one large mesh is not kept for the rest of the run.
        packScratch.Shrink(kKeptScratchBytes);
    }

    // A new scene: the copies of the one just destroyed go now, before the new one's are made,
    // not at the next periodic sweep (seconds later, with both scenes' copies held meanwhile).
    int sweptScene = -1;
    void sweepAfterSceneChange() {
        const int scene = World::Get().creationScene();
        if (scene == sweptScene) return;
        sweptScene = scene;
        sweep();
    }

    void sweep() {
        instanced.Sweep();
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                instanced.MeshFreed(it->second.vbo);
                freeMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                if (it->second.id) {
                    for (GLuint& b : boundTexture)
                        if (b == it->second.id) b = 0;
                    glDeleteTextures(1, &it->second.id);
                }
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- state ----------------------------------------------------------------------------

    void setBlend(bool on) {
        if (blendOn == int(on)) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blendOn = on;
    }
    void setDepthWrite(bool on) {
        if (depthWriteOn == int(on)) return;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        depthWriteOn = on;
    }
    void setCull(bool on) {
        if (cullOn == int(on)) return;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        cullOn = on;
    }
    void setFrontClockwise(bool cw) {
        if (frontCw == int(cw)) return;
        glFrontFace(cw ? GL_CW : GL_CCW);
        frontCw = cw;
    }

    void bindTarget(int w, int h) {
        if (target == Target::DefaultFramebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        bindOwnFramebuffer(w, h);
    }

    // The backend's own colour and depth target: the whole frame offscreen, the 3D scene at a
    // reduced resolution in a window.
    void bindOwnFramebuffer(int w, int h) {
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorRb);
            glGenRenderbuffers(1, &depthRb);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (w == fboW && h == fboH) return;
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("Renderer: offscreen target of " + std::to_string(w) + "x" + std::to_string(h) +
                            " is incomplete");
        fboW = w;
        fboH = h;
    }

    // ---- the frame ------------------------------------------------------------------------

    // What the renderer does with a component, by its dynamic type: found once per type with
    // dynamic_cast, which is dear on a scene of thousands of components every frame.
    enum class Kind : std::uint8_t { Other, MeshRenderer, InstancedMeshRenderer, SpriteRenderer, Renderer, Camera, Light, Text };
    std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* lastType = nullptr;
    Kind lastKind = Kind::Other;

    Kind kindOf(Component* comp) {
        const std::type_info* type = &typeid(*comp);
        if (type == lastType) return lastKind;
        auto it = kinds.find(type);
        if (it == kinds.end()) {
            const Kind k = dynamic_cast<MeshRenderer*>(comp)            ? Kind::MeshRenderer
                           : dynamic_cast<InstancedMeshRenderer*>(comp) ? Kind::InstancedMeshRenderer
                           : dynamic_cast<SpriteRenderer*>(comp)        ? Kind::SpriteRenderer
                           : dynamic_cast<Renderer*>(comp)       ? Kind::Renderer
                           : dynamic_cast<Camera*>(comp)         ? Kind::Camera
                           : dynamic_cast<Light*>(comp)   ? Kind::Light
                           : dynamic_cast<TextMesh*>(comp) ? Kind::Text
                                                           : Kind::Other;
            it = kinds.emplace(type, k).first;
        }
        lastType = type;
        lastKind = it->second;
        return lastKind;
    }

    void gather() {
        cameras.clear();
        renderers.clear();
        texts.clear();
        sun = nullptr;
        const auto& source = Graphics::textMeshSource();
        for (const auto& go : World::Get().objects()) {
            if (!go->activeInHierarchy() || go->IsPendingDestroy()) continue;
            for (const auto& c : go->components()) {
                Component* comp = c.get();
                const Kind kind = kindOf(comp);
                if (kind == Kind::Other || !comp->isActiveAndEnabled()) continue;
                if (kind == Kind::MeshRenderer || kind == Kind::InstancedMeshRenderer || kind == Kind::SpriteRenderer) {
                    renderers.push_back({static_cast<Renderer*>(comp), int(kind)});
                } else if (kind == Kind::Renderer) {
                    continue;  // a kind of renderer this backend does not draw
                } else if (kind == Kind::Camera) {
                    cameras.push_back(static_cast<Camera*>(comp));
                } else if (kind == Kind::Light) {
                    auto* l = static_cast<Light*>(comp);
                    if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
                } else {
                    auto* t = static_cast<TextMesh*>(comp);
                    // Laid out once a frame, however many cameras see it.
                    if (source && !t->text.empty()) {
                        Graphics::TextGeometry g = source(*t);
                        if (g.mesh) texts.push_back({t, std::move(g)});
                    }
                }
            }
        }
        // Insertion sort: stable like Camera::allCameras, and unlike std::stable_sort needs no buffer.
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    }

    void addItem(const glm::mat4& model, GpuMesh* mesh, const Material& mat, const glm::vec4& color,
                 const glm::vec4& st, const std::shared_ptr<Texture>* texture, int sortingOrder, bool forceBlend,
                 bool doubleSided, bool alphaTexture, const Frustum& frustum, const glm::vec3& camFwd,
                 const LocalBounds* box = nullptr) {
        glm::vec3 center, extents;
        worldBox(model, box ? *box : mesh->bounds, center, extents);
        // Skies are drawn around the eye by their shaders, wherever their objects stand.
        const bool textured = texture && *texture;
        Program* program = programFor(mat.shader, textured);
        if (mat.renderQueue != RenderQueue::Background) {
            // Only shaders that fog (they read u_fog) hide what the fog has swallowed.
            if (frustum.Outside(center, extents) ||
                (fogCullDistance > 0 && program->fog >= 0 && distanceToBox(cameraPos, center, extents) > fogCullDistance)) {
                ++stats.culled;
                return;
            }
        }
        DrawItem it;
        it.model = model;
        it.color = color;
        it.texST = st;
        it.material = &mat;
        it.program = program;
        it.mesh = mesh;
        it.texture = textured ? texture : nullptr;
        it.depth = glm::dot(center - cameraPos, camFwd);
        it.band = int(std::log2(std::max(it.depth, 1.0f)) * 2.0f);
        it.blend = forceBlend || mat.transparent() || color.a < 1.0f;
        it.queue = it.blend ? std::max(int(mat.renderQueue), kTransparentQueue) : int(mat.renderQueue);
        it.sortingOrder = sortingOrder;
        // The background (sky) never hides what is drawn after it ...
        it.depthWrite = !it.blend && it.queue > int(RenderQueue::Background);
        // ... and is drawn once the opaque surfaces are in, only where none of them stands.
        if (!it.blend && it.queue <= int(RenderQueue::Background)) it.queue = kSkyQueue;
        it.cull = !doubleSided;
        it.unlit = mat.shader == "Unlit";
        it.mirrored = glm::determinant(glm::mat3(model)) < 0;
        it.alphaTexture = alphaTexture;
        items.push_back(it);
    }

    // The mesh `r` is drawn with at its distance from the eye, its own or a stand-in; null: none.
    const std::shared_ptr<Mesh>* levelOfDetail(const MeshRenderer& r, const glm::mat4& world) {
        const LocalBounds* full = boundsOf(r.mesh);
        if (!full) return nullptr;
        glm::vec3 center, extents;
        worldBox(world, *full, center, extents);
        const float d = distanceToBox(cameraPos, center, extents) / std::max(QualitySettings::lodBias, 1e-3f);
        const MeshRenderer::Lod* pick = nullptr;
        for (const MeshRenderer::Lod& l : r.lods)
            if (d >= l.distance) pick = &l;
        return pick ? &pick->mesh : &r.mesh;
    }

    // True when the fog hides all of `mesh` drawn at `world` with `mat` (addItem leaves it out
    // then), so a mesh that can be made later need not be made for it now.
    bool hiddenByFog(const std::shared_ptr<Mesh>& mesh, const glm::mat4& world, const Material& mat) {
        if (fogCullDistance <= 0 || mat.renderQueue == RenderQueue::Background) return false;
        if (!mesh || !mesh->remakeable() || !mesh->cpuDataReleased()) return false;
        const LocalBounds* b = boundsOf(mesh);
        if (!b || uniformsOf(mat.shader)->fog < 0) return false;
        glm::vec3 center, extents;
        worldBox(world, *b, center, extents);
        return distanceToBox(cameraPos, center, extents) > fogCullDistance;
    }

    // A block of copies: its level of detail by the distance to the box around all of them, and
    // left out or drawn whole.
    void collectInstanced(const InstancedMeshRenderer& r, const glm::mat4& world, const Frustum& frustum,
                          const glm::vec3& camFwd) {
        const int uploadsBefore = instanced.uploads;
        auto draw = [&](const std::shared_ptr<Mesh>& m, GpuMesh*& gpu) -> const gles::InstancedDraws::Draw* {
            gpu = meshFor(m);
            if (!gpu) return nullptr;
            return instanced.For(r.instances, {gpu->vbo, gpu->ibo, gpu->layout, gpu->serial, gpu->bounds.center,
                                                gpu->bounds.extents});
        };
        GpuMesh* mesh = nullptr;
        const gles::InstancedDraws::Draw* d = draw(r.mesh, mesh);
        if (d && !r.lods.empty()) {
            glm::vec3 center, extents;
            worldBox(world, {d->center, d->extents}, center, extents);
            const float dist = distanceToBox(cameraPos, center, extents) / std::max(QualitySettings::lodBias, 1e-3f);
            const MeshRenderer::Lod* pick = nullptr;
            for (const MeshRenderer::Lod& l : r.lods)
                if (dist >= l.distance) pick = &l;
            if (pick && !(d = draw(pick->mesh, mesh))) ++stats.culled;
        }
        stats.uploads += instanced.uploads - uploadsBefore;
        if (!d) return;
        const Material& mat = r.material ? *r.material : defaultMaterial;
        Program* program = instanced.LitProgram(mat.mainTexture != nullptr);
        if (!program) return;
        const glm::vec4 st(mat.mainTextureScale, mat.mainTextureOffset);
        const LocalBounds box{d->center, d->extents};
        const size_t before = items.size();
        addItem(world, mesh, mat, mat.color, st, &mat.mainTexture, r.sortingOrder, false, mat.doubleSided, false, frustum,
                camFwd, &box);
        if (items.size() == before) return;
        items.back().program = program;
        items.back().instanceVao = d->vao;
        items.back().instanceBuffer = d->copies;
        items.back().instances = d->count;
    }

    void collectItems(const Camera& cam, const Frustum& frustum, const glm::vec3& camFwd) {
        items.clear();
        const unsigned mask = cam.cullingMask;
        for (const Drawn& d : renderers) {
            Renderer* r = d.renderer;
            const int layer = r->gameObject()->layer;
            if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
            const glm::mat4& world = r->transform()->localToWorldMatrix();
            if (d.kind == int(Kind::MeshRenderer)) {
                auto* mr = static_cast<MeshRenderer*>(r);
                const std::shared_ptr<Mesh>* pick = mr->lods.empty() ? &mr->mesh : levelOfDetail(*mr, world);
                if (!pick) continue;
                const Material& mat = r->material ? *r->material : defaultMaterial;
                if (hiddenByFog(*pick, world, mat)) {
                    ++stats.culled;
                    continue;
                }
                GpuMesh* mesh = meshFor(*pick);
                if (!mesh) {
                    if (pick != &mr->mesh) ++stats.culled;
                    continue;
                }
                glm::vec4 st(mat.mainTextureScale, mat.mainTextureOffset);
                addItem(world, mesh, mat, mat.color, st, &mat.mainTexture, r->sortingOrder, false, mat.doubleSided,
                        false, frustum, camFwd);
            } else if (d.kind == int(Kind::InstancedMeshRenderer)) {
                collectInstanced(*static_cast<InstancedMeshRenderer*>(r), world, frustum, camFwd);
            } else {
                auto* sr = static_cast<SpriteRenderer*>(r);
                const Sprite& s = sr->sprite;
                float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
                float w = s.width(), h = s.height();
                if (w <= 0 || h <= 0) continue;
                GpuMesh* quad = meshFor(unitQuad);
                if (!quad) continue;
                const Material& mat = r->material ? *r->material : spriteMaterial;
                glm::mat4 model = glm::scale(world, glm::vec3(w / ppu, h / ppu, 1.0f));
                // The sprite's rectangle within its texture, in the v-up space the shaders flip.
                float tw = s.texture && s.texture->width > 0 ? float(s.texture->width) : w;
                float th = s.texture && s.texture->height > 0 ? float(s.texture->height) : h;
                float x0 = s.x / tw, x1 = (s.x + w) / tw;
                float v0 = 1.0f - (s.y + h) / th, v1 = 1.0f - s.y / th;
                if (sr->flipX) std::swap(x0, x1);
                if (sr->flipY) std::swap(v0, v1);
                glm::vec4 st(x1 - x0, v1 - v0, x0, v0);
                addItem(model, quad, mat, sr->color * mat.color, st, &s.texture, r->sortingOrder, true, true, false,
                        frustum, camFwd);
            }
        }
        for (const TextEntry& t : texts) {
            const int layer = t.text->gameObject()->layer;
            if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
            GpuMesh* mesh = meshFor(t.geometry.mesh);
            if (!mesh) continue;
            // Text meshes have mesh uvs (v up); the UI shader samples rows from the top, so flip v.
            addItem(t.text->transform()->localToWorldMatrix(), mesh, textMaterial, t.text->color,
                    glm::vec4(1, -1, 0, 1), &t.geometry.atlas, 0, true, true, true, frustum, camFwd);
        }
    }

    void setViewUniforms(Program& p) {
        p.viewStamp = viewStamp;
        if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
        if (p.projection >= 0) glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
        if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
        if (p.time >= 0) glUniform1f(p.time, Time::time());
        glm::vec3 toLight(0, 1, 0);
        glm::vec4 lightColor(0.0f);
        if (sun) {
            toLight = -sun->transform()->forward();
            lightColor = sun->color * sun->intensity;
        }
        if (p.lightDir >= 0) glUniform3fv(p.lightDir, 1, glm::value_ptr(toLight));
        if (p.lightColor >= 0) glUniform4fv(p.lightColor, 1, glm::value_ptr(lightColor));
        if (p.ambient >= 0) glUniform4fv(p.ambient, 1, glm::value_ptr(RenderSettings::ambientLight));
        if (p.fog >= 0) glUniform1i(p.fog, RenderSettings::fog ? 1 : 0);
        if (p.fogColor >= 0) glUniform4fv(p.fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
        if (p.fogDensity >= 0) glUniform1f(p.fogDensity, RenderSettings::fogDensity);
    }

    // Every named parameter the program has, from this material or zero (never left over from
    // the material drawn before).
    void bindMaterial(Program& p, const Material& m) {
        for (const Program::Param& prm : p.params) {
            auto f = m.floats.find(prm.name);
            auto v = m.vectors.find(prm.name);
            const bool hasF = f != m.floats.end(), hasV = v != m.vectors.end();
            glm::vec4 vec = hasV ? v->second : glm::vec4(hasF ? f->second : 0.0f);
            float scalar = hasF ? f->second : vec.x;
            switch (prm.type) {
                case GL_FLOAT: glUniform1f(prm.location, scalar); break;
                case GL_FLOAT_VEC2: glUniform2fv(prm.location, 1, glm::value_ptr(vec)); break;
                case GL_FLOAT_VEC3: glUniform3fv(prm.location, 1, glm::value_ptr(vec)); break;
                case GL_FLOAT_VEC4: glUniform4fv(prm.location, 1, glm::value_ptr(vec)); break;
                case GL_INT:
                case GL_BOOL: glUniform1i(prm.location, int(std::lround(scalar))); break;
                case GL_SAMPLER_2D: {
                    auto t = m.textures.find(prm.name);
                    bindTexture(prm.unit, textureId(t == m.textures.end() ? nullptr : t->second));
                    break;
                }
                default: break;
            }
        }
    }

    void sortItems() {
        order.resize(items.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [this](std::uint32_t ia, std::uint32_t ib) {
            const DrawItem& a = items[ia];
            const DrawItem& b = items[ib];
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.queue >= kTransparentQueue) return a.depth > b.depth;  // back to front
            // Near to far in bands, and by program and material within a band: what is near
            // hides what is drawn after it, and a band still batches most objects.
            if (a.band != b.band) return a.band < b.band;
            if (a.program != b.program) return a.program < b.program;
            if (a.material != b.material) return a.material < b.material;
            return a.depth < b.depth;  // front to back
        });
    }

    // The program and material last bound by drawItem; null: bind afresh.
    Program* boundProgram = nullptr;
    const Material* boundMaterial = nullptr;

    void drawItem(const DrawItem& it) {
        if (!it.program->valid()) return;
        if (it.program != boundProgram) {
            boundProgram = it.program;
            glUseProgram(boundProgram->id());
            ++stats.programBinds;
            boundMaterial = nullptr;
            if (boundProgram->viewStamp != viewStamp) setViewUniforms(*boundProgram);
        }
        Program& p = *boundProgram;
        if (it.material != boundMaterial) {
            boundMaterial = it.material;
            bindMaterial(p, *boundMaterial);
            ++stats.materialBinds;
        }
        if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(it.model));
        if (p.normalMatrix >= 0) {
            glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
        }
        if (p.color >= 0) glUniform4fv(p.color, 1, glm::value_ptr(it.color));
        if (p.mainTexST >= 0) glUniform4fv(p.mainTexST, 1, glm::value_ptr(it.texST));
        if (p.alphaTexture >= 0) glUniform1i(p.alphaTexture, it.alphaTexture ? 1 : 0);
        if (p.doubleSided >= 0) glUniform1i(p.doubleSided, it.cull ? 0 : 1);
        if (p.unlit >= 0) glUniform1i(p.unlit, it.unlit ? 1 : 0);
        if (p.mainTex >= 0) bindTexture(0, textureId(it.texture ? *it.texture : nullptr));
        setBlend(it.blend);
        setDepthWrite(it.depthWrite);
        setCull(it.cull);
        setFrontClockwise(!it.mirrored);
        GLsizei triangles = it.mesh->indexCount / 3;
        if (it.instances) {
            instanced.Bind(it.instanceVao, it.instanceBuffer);
            glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, it.mesh->indexType, nullptr, it.instances);
            triangles *= it.instances;
        } else {
            glBindVertexArray(it.mesh->vao);
            glDrawElements(GL_TRIANGLES, it.mesh->indexCount, it.mesh->indexType, nullptr);
        }
        ++stats.drawCalls;
        stats.triangles += triangles;
        if (softwareRasterizer) {
            trianglesSinceFlush += triangles;
            if (trianglesSinceFlush >= kSoftwareFlushTriangles) {
                pacer.Flush();
                trianglesSinceFlush = 0;
            }
        }
    }

    // ---- the sky at a lower resolution ----------------------------------------------------
    //
    // A sky's shader is by far the dearest per pixel (scattering and cloud noise) and changes
    // slowly across the screen, so it may be worked out for fewer pixels: into a smaller picture
    // first, which is then spread over the camera's view wherever nothing nearer stands (on the
    // far plane, depth-tested), so the edges of what stands against the sky stay sharp.

    // The picture is kept a few frames: a sky changes slowly (drifting clouds, the sun) and what
    // it shows depends on the view's direction only, so a camera that has turned since is served
    // by looking each pixel's direction up in it. It reaches a margin past the view's edges and
    // is worked out afresh every kSkyKeptFrames frames, and at once when the view leaves it or the
    // camera, the picture's size or the sky's materials change, or a frame went by without it
    // (a scene change, say).
    static constexpr std::uint64_t kSkyKeptFrames = 4;
    static constexpr float kSkyMargin = 0.15f;  // past each edge, as a share of the view's half-size

    GLuint skyFbo = 0, skyTexture = 0;
    int skyW = 0, skyH = 0;
    GLuint blitVao = 0, blitVbo = 0;
    GLint skyReprojectLocation = -1;
    Program skyBlit;

    struct SkyPicture {
        bool valid = false;
        std::uint64_t camera = 0;    // its instance id (an address may be reused by the next scene's)
        std::uint64_t frame = 0;     // worked out
        std::uint64_t lastUsed = 0;  // the last frame that showed it
        glm::mat4 viewProjection{1.0f};  // direction (w = 0) to the picture's clip space
        std::vector<const Material*> materials;
    } skyPicture;
    std::vector<const Material*> skyMaterials;  // this pass's, reused

    struct Viewport {
        GLuint framebuffer;
        int x, y, w, h;
    };

    // Where a corner of the current view (NDC, on the far plane) looks, as a direction.
    static glm::vec3 cornerDirection(const glm::mat4& inverseViewProjection, float x, float y) {
        glm::vec4 p = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
        return std::fabs(p.w) > 1e-20f ? glm::vec3(p) / p.w : glm::vec3(p);
    }

    // Whether the kept picture still holds every direction of the current view (a texel in from
    // its edges, so filtering never reaches past them).
    bool skyPictureCovers(const glm::mat4& inverseViewProjection) const {
        const float limitX = 1.0f - 2.0f / float(std::max(skyW, 2)), limitY = 1.0f - 2.0f / float(std::max(skyH, 2));
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                glm::vec4 h = skyPicture.viewProjection * glm::vec4(cornerDirection(inverseViewProjection, x, y), 0.0f);
                if (!(h.w > 1e-6f) || std::fabs(h.x) > limitX * h.w || std::fabs(h.y) > limitY * h.w) return false;
            }
        return true;
    }

    void drawSkyLow(const Viewport& vp, int sw, int sh, const glm::mat4& pictureProjection) {
        if (!skyFbo) {
            glGenFramebuffers(1, &skyFbo);
            glGenTextures(1, &skyTexture);
        }
        if (sw != skyW || sh != skyH) {
            bindTexture(0, skyTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTexture, 0);
            skyW = sw;
            skyH = sh;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
        glViewport(0, 0, sw, sh);
        glScissor(0, 0, sw, sh);
        glDisable(GL_DEPTH_TEST);
        // The sky's programs take the picture's wider projection for this pass, then the view's again.
        const glm::mat4 viewProjection = projection;
        projection = pictureProjection;
        ++viewStamp;
        boundProgram = nullptr;
        boundMaterial = nullptr;
        for (std::uint32_t idx : order)
            if (items[idx].queue == kSkyQueue) drawItem(items[idx]);
        projection = viewProjection;
        ++viewStamp;
        boundProgram = nullptr;
        boundMaterial = nullptr;
        glEnable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, vp.framebuffer);
        glViewport(vp.x, vp.y, vp.w, vp.h);
        glScissor(vp.x, vp.y, vp.w, vp.h);
    }

    void compositeSky(const glm::mat4& reproject) {
        if (!use(skyBlit).valid()) return;
        if (!blitVao) {
            const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
            glGenVertexArrays(1, &blitVao);
            glGenBuffers(1, &blitVbo);
            glBindVertexArray(blitVao);
            glBindBuffer(GL_ARRAY_BUFFER, blitVbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        }
        glUseProgram(skyBlit.id());
        ++stats.programBinds;
        boundProgram = nullptr;
        boundMaterial = nullptr;
        if (skyBlit.model >= 0) glUniformMatrix4fv(skyBlit.model, 1, GL_FALSE, glm::value_ptr(reproject));
        bindTexture(0, skyTexture);
        setBlend(false);
        setDepthWrite(false);
        setCull(false);
        glBindVertexArray(blitVao);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        ++stats.drawCalls;
    }

    // Draws the sky's low-resolution picture when the kept one will not do, and answers the
    // matrix that takes the view's corners into it.
    glm::mat4 prepareSky(const Camera& cam, const Viewport& vp, float share) {
        skyMaterials.clear();
        for (std::uint32_t idx : order)
            if (items[idx].queue == kSkyQueue) skyMaterials.push_back(items[idx].material);
        // An orthographic view has no directions to look up: its picture is its own, each frame.
        const bool keep = !cam.orthographic;
        const float margin = keep ? 1.0f + kSkyMargin : 1.0f;
        const int sw = std::max(1, int(std::ceil(float(vp.w) * share * margin)));
        const int sh = std::max(1, int(std::ceil(float(vp.h) * share * margin)));
        const glm::mat4 rotation = glm::mat4(glm::mat3(view));
        const glm::mat4 inverseView = glm::inverse(projection * rotation);
        const bool kept = keep && skyPicture.valid && skyPicture.camera == cam.GetInstanceID() && sw == skyW && sh == skyH &&
                          frame - skyPicture.frame < kSkyKeptFrames && skyPicture.lastUsed + 1 >= frame &&
                          skyMaterials == skyPicture.materials &&
                          skyPictureCovers(inverseView);
        if (!kept) {
            const glm::mat4 pictureProjection = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / margin, 1.0f / margin, 1.0f)) * projection;
            drawSkyLow(vp, sw, sh, pictureProjection);
            skyPicture.valid = keep;
            skyPicture.camera = cam.GetInstanceID();
            skyPicture.frame = frame;
            skyPicture.viewProjection = pictureProjection * rotation;
            skyPicture.materials = skyMaterials;
            ++stats.skyPictures;
        }
        skyPicture.lastUsed = frame;
        if (!keep) return glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0.0f), glm::vec4(0, 0, 0, 1));
        // Far-plane points of this view lie at one depth, so their directions (w = 0) are linear
        // across the screen: one matrix serves the whole quad.
        return skyPicture.viewProjection * glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0.0f)) *
               inverseView;
    }

    void drawItems(const Camera& cam, const Viewport& vp) {
        sortItems();
        boundProgram = nullptr;
        boundMaterial = nullptr;
        const float share = std::clamp(QualitySettings::skyResolution, 0.1f, 1.0f);
        bool lowSky = share < 1.0f &&
                      std::any_of(items.begin(), items.end(), [](const DrawItem& it) { return it.queue == kSkyQueue; }) &&
                      use(skyBlit).valid();
        glm::mat4 reproject(1.0f);
        if (lowSky) reproject = prepareSky(cam, vp, share);
        bool composited = false;
        for (std::uint32_t idx : order) {
            const DrawItem& it = items[idx];
            if (lowSky && it.queue == kSkyQueue) {
                if (!composited) compositeSky(reproject);
                composited = true;
                continue;
            }
            drawItem(it);
        }
        glBindVertexArray(0);
    }

    void drawCamera(Camera& cam, int w, int h) {
        glm::vec4 r = cam.rect;
        float fx0 = std::clamp(r.x, 0.0f, 1.0f), fy0 = std::clamp(r.y, 0.0f, 1.0f);
        float fx1 = std::clamp(r.x + r.z, 0.0f, 1.0f), fy1 = std::clamp(r.y + r.w, 0.0f, 1.0f);
        int x0 = int(std::lround(fx0 * w)), y0 = int(std::lround(fy0 * h));
        int pw = int(std::lround(fx1 * w)) - x0, ph = int(std::lround(fy1 * h)) - y0;
        if (pw <= 0 || ph <= 0) return;
        ++stats.cameras;
        glViewport(x0, y0, pw, ph);
        glScissor(x0, y0, pw, ph);
        GLbitfield clear = 0;
        if (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor) {
            const glm::vec4& c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            clear = GL_DEPTH_BUFFER_BIT;
        }
        if (clear) {
            setDepthWrite(true);
            glClear(clear);
        }

        view = cam.worldToCameraMatrix();
        projection = cam.projectionMatrix(float(pw) / float(ph));
        cameraPos = cam.transform()->position();
        fogCullDistance = RenderSettings::fog && RenderSettings::fogDensity > 0 && !cam.orthographic
                              ? kFogHiddenDensityDistances / RenderSettings::fogDensity *
                                    std::clamp(QualitySettings::fogCullShare, 0.1f, 1.0f)
                              : 0.0f;
        ++viewStamp;
        Frustum frustum(projection * view);
        collectItems(cam, frustum, cam.transform()->forward());
        drawItems(cam, {currentFramebuffer, x0, y0, pw, ph});
    }

    // Every overlay's triangles for this frame, in drawing order: made while the software
    // rasterizer draws the scene, or before anything is drawn when the frame may repeat the last.
    void fillOverlays(int w, int h) {
        overlayCount = 0;
        Graphics::VisitOverlays([this, w, h](int id, const OverlaySource& s) {
            if (overlayCount == overlayLists.size()) overlayLists.emplace_back();
            auto& [listId, dl] = overlayLists[overlayCount++];
            listId = id;
            dl.Clear();
            s.fill(dl, w, h);
        });
    }

    // True when this frame would draw what the last drawn one did: the same cameras, the same
    // scene (the clock too, where a shader reads it) and the same overlays. The window then keeps
    // showing that frame.
    bool repeatsLastFrame(int w, int h) {
        if (!skipUnchanged) return false;
        signature.Begin(w, h);
        for (const Camera* cam : cameras) signature.AddCamera(*cam);
        if ((!renderers.empty() || !texts.empty()) && !addScene()) {
            haveShown = false;
            return false;
        }
        // Only now, when the frame may repeat: otherwise they are filled while the scene is drawn.
        fillOverlays(w, h);
        overlaysFilled = true;
        for (size_t i = 0; i < overlayCount; ++i) signature.AddOverlay(overlayLists[i].first, overlayLists[i].second);
        const bool same = haveShown && signature.value() == shownSignature;
        shownSignature = signature.value();
        haveShown = true;
        return same;
    }

    std::uint64_t shaderVersion(const std::string& name) const {
        const Graphics::ShaderSource* src = Graphics::FindShader(name);
        return src ? src->version : 0;
    }

    const Material& materialOf(const Drawn& d) const {
        if (d.renderer->material) return *d.renderer->material;
        return d.kind == int(Kind::SpriteRenderer) ? spriteMaterial : defaultMaterial;
    }

    // False when the frame is known to differ without summing it up.
    bool addScene() {
        // While the clock runs under a shader that reads it (a sky's clouds), every frame differs.
        bool clock = false;
        for (const Drawn& d : renderers)
            if (uniformsOf(materialOf(d).shader)->time >= 0) {
                clock = true;
                break;
            }
        if (clock && Time::time() != shownTime) {
            shownTime = Time::time();
            return false;
        }
        signature.AddSceneSettings(sun);
        for (const Drawn& d : renderers) {
            if (d.kind == int(Kind::MeshRenderer)) signature.AddRenderer(*static_cast<const MeshRenderer*>(d.renderer));
            else if (d.kind == int(Kind::InstancedMeshRenderer))
                signature.AddRenderer(*static_cast<const InstancedMeshRenderer*>(d.renderer));
            else signature.AddRenderer(*static_cast<const SpriteRenderer*>(d.renderer));
            const Material& mat = materialOf(d);
            signature.AddMaterial(mat, shaderVersion(mat.shader));
        }
        for (const TextEntry& t : texts) signature.AddText(*t.text, t.geometry.mesh.get(), t.geometry.atlas.get());
        if (clock) signature.AddTime(Time::time());
        return true;
    }

    void drawOverlays(int w, int h) {
        if (overlayCount == 0) return;
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        setDepthWrite(false);
        setCull(false);
        setBlend(true);
        if (!use(ui).valid()) return;
        glUseProgram(ui.id());
        ++stats.programBinds;
        ++viewStamp;  // the next pass sets its own view on this program again
        const glm::mat4 identity(1.0f);
        const glm::mat4 ortho = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
        const glm::mat3 identity3(1.0f);
        const glm::vec4 one(1.0f), st(1, 1, 0, 0);
        if (ui.model >= 0) glUniformMatrix4fv(ui.model, 1, GL_FALSE, glm::value_ptr(identity));
        if (ui.view >= 0) glUniformMatrix4fv(ui.view, 1, GL_FALSE, glm::value_ptr(identity));
        if (ui.projection >= 0) glUniformMatrix4fv(ui.projection, 1, GL_FALSE, glm::value_ptr(ortho));
        if (ui.normalMatrix >= 0) glUniformMatrix3fv(ui.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
        if (ui.color >= 0) glUniform4fv(ui.color, 1, glm::value_ptr(one));
        if (ui.mainTexST >= 0) glUniform4fv(ui.mainTexST, 1, glm::value_ptr(st));
        glBindVertexArray(overlayVao);
        for (size_t i = 0; i < overlayCount; ++i) drawOverlay(overlayLists[i].first, overlayLists[i].second, w, h);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    }

    void drawOverlay(int id, const DrawList2D& dl, int w, int h) {
        if (dl.commands.empty() || dl.indices.empty()) return;
        const size_t nv = dl.vertices.size();
        for (std::uint32_t i : dl.indices)
            if (i >= nv) {
                // Once per overlay: it is likely to be rebuilt the same way every frame.
                if (std::find(badOverlays.begin(), badOverlays.end(), id) == badOverlays.end()) {
                    badOverlays.push_back(id);
                    Debug::LogError("Renderer: overlay " + std::to_string(id) + " has index " + std::to_string(i) +
                                    " past its " + std::to_string(nv) + " vertices; not drawing it");
                }
                return;
            }
        // Buffers grow to the largest overlay and are then refilled in place.
        auto vbytes = GLsizeiptr(nv * sizeof(Vertex2D));
        auto ibytes = GLsizeiptr(dl.indices.size() * sizeof(std::uint32_t));
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        if (vbytes > overlayVboSize) {
            glBufferData(GL_ARRAY_BUFFER, vbytes, dl.vertices.data(), GL_STREAM_DRAW);
            overlayVboSize = vbytes;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, dl.vertices.data());
        }
        if (ibytes > overlayIboSize) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, dl.indices.data(), GL_STREAM_DRAW);
            overlayIboSize = ibytes;
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, dl.indices.data());
        }
        for (const DrawCommand2D& c : dl.commands) {
            if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > dl.indices.size()) continue;
            if (c.clip.z > 0) {
                int cx0 = std::max(0, int(std::floor(c.clip.x))), cy0 = std::max(0, int(std::floor(c.clip.y)));
                int cx1 = std::min(w, int(std::ceil(c.clip.x + c.clip.z)));
                int cy1 = std::min(h, int(std::ceil(c.clip.y + c.clip.w)));
                if (cx1 <= cx0 || cy1 <= cy0) continue;
                glScissor(cx0, cy0, cx1 - cx0, cy1 - cy0);
            } else {
                glScissor(0, 0, w, h);
            }
            bindTexture(0, textureId(c.texture));
            if (ui.alphaTexture >= 0) glUniform1i(ui.alphaTexture, c.alphaTexture ? 1 : 0);
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(std::uint32_t)));
            ++stats.overlayDraws;
        }
    }

    void renderFrame(int w, int h) {
        stats = {};
        skipped = false;
        if (w <= 0 || h <= 0) return;
        sweepAfterSceneChange();
        gather();
        overlaysFilled = false;
        if (repeatsLastFrame(w, h)) {
            skipped = true;
            return;
        }
        // Frames shown again do not count: a paused level keeps its scenery's copies.
        if (++frame % kSweepEveryFrames == 0) sweep();
        if (frame % kDropCheckEveryFrames == 0) dropUnwanted();
        // A window may draw its 3D scene smaller and scale it up before the UI goes on top.
        const float scale = target == Target::DefaultFramebuffer ? std::clamp(QualitySettings::resolutionScale, 0.25f, 1.0f) : 1.0f;
        const int sw = std::max(1, int(std::lround(float(w) * scale))), sh = std::max(1, int(std::lround(float(h) * scale)));
        const bool scaled = sw != w || sh != h;
        if (scaled) bindOwnFramebuffer(sw, sh);
        else bindTarget(w, h);
        currentFramebuffer = scaled || target == Target::Offscreen ? fbo : 0;
        // Everything this frame sets is set here, so other GL users between frames cannot leak in.
        blendOn = depthWriteOn = cullOn = frontCw = -1;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, sw, sh);
        glScissor(0, 0, sw, sh);
        setDepthWrite(true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        for (Camera* cam : cameras) drawCamera(*cam, sw, sh);
        stats.copyArrays = int(instanced.vertexArrays());
        if (scaled) {
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, w, h);
        }
        // The software rasterizer's threads draw the scene while the overlays are being filled.
        if (softwareRasterizer && !Graphics::overlays().empty()) {
            glFlush();
            trianglesSinceFlush = 0;
        }
        if (!overlaysFilled) fillOverlays(w, h);
        drawOverlays(w, h);
        glDisable(GL_SCISSOR_TEST);
        lastW = w;
        lastH = h;
    }

    void readPixels(std::vector<std::uint8_t>& out, int& w, int& h) {
        w = lastW;
        h = lastH;
        out.resize(size_t(w) * size_t(h) * 4);
        if (out.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target == Target::Offscreen ? fbo : 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        // GL reads from the bottom row up.
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(out.begin() + std::ptrdiff_t(size_t(y) * row),
                             out.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                             out.begin() + std::ptrdiff_t(size_t(h - 1 - y) * row));
    }
};

GlesBackend::GlesBackend(Target target) : impl_(std::make_unique<Impl>(target)) {}

std::unique_ptr<GlesBackend> GlesBackend::CreateOffscreen(std::string& error) {
    auto context = EglContext::CreateSurfaceless(error);
    if (!context) return nullptr;
    auto backend = std::make_unique<GlesBackend>(Target::Offscreen);
    backend->impl_->ownContext = std::move(context);
    return backend;
}

GlesBackend::~GlesBackend() {
    if (impl_->ownContext) {
        // GL objects die with the context they belong to, so free them while it is current.
        impl_->ownContext->MakeCurrent();
        auto context = std::move(impl_->ownContext);
        impl_.reset();
    }
}

void GlesBackend::RenderFrame(int width, int height) {
    if (impl_->ownContext) impl_->ownContext->MakeCurrent();
    impl_->renderFrame(width, height);
}

void GlesBackend::SkipUnchangedFrames(bool on) {
    impl_->skipUnchanged = on;
    impl_->haveShown = false;
}

bool GlesBackend::lastFrameSkipped() const { return impl_->skipped; }

void GlesBackend::Invalidate() { impl_->haveShown = false; }

void GlesBackend::Prepare(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return;
    // Scenery that can be made again is copied when a camera first wants it; here it is only
    // made (once, for its box) and gives up its arrays.
    if (!mesh->keepCpuCopy && (mesh->deferred() || mesh->remakeable())) {
        mesh->Realize();
        if (mesh->remakeable()) {
            mesh->ReleaseCpuData();
            return;
        }
    }
    if (impl_->ownContext) impl_->ownContext->MakeCurrent();
    impl_->sweepAfterSceneChange();
    impl_->meshFor(mesh);
}

std::vector<std::uint8_t> GlesBackend::ReadPixels(int& width, int& height) {
    std::vector<std::uint8_t> out;
    ReadPixelsInto(out, width, height);
    return out;
}

void GlesBackend::ReadPixelsInto(std::vector<std::uint8_t>& out, int& width, int& height) {
    if (impl_->ownContext) impl_->ownContext->MakeCurrent();
    impl_->readPixels(out, width, height);
}

void GlesBackend::Finish() {
    if (impl_->ownContext) impl_->ownContext->MakeCurrent();
    glFinish();
}

const GlesBackend::FrameStats& GlesBackend::stats() const { return impl_->stats; }

size_t GlesBackend::copiesHeld() const { return impl_->meshes.size() + impl_->textures.size(); }

std::string GlesBackend::rendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace engine
