/*
 * Draws an engine's main camera view with OpenGL: meshes, outlines, then trails, lines and
 * particles, with overlays on top and one more pass for what goes over them. Init must succeed,
 * with the context current, before Render draws; StartPrograms may run earlier to get the shader
 * compiles under way. The mesh programs come later, from PrepareMeshPrograms. Drawing collects raw
 * pointers into shared lists, sorts them and joins matching neighbours into batches through the
 * vectors in GLState. ContextLost or Shutdown ends the state, and Init can build it anew.
 */
#include "engine/backends/gl/GLRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backends/gl/GLShaders.h"
#include "engine/backends/gl/GLState.h"
#include "engine/backends/gl/MeshDrawOrder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/IOutline.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using gl::GLState;

// A program whose compiles and link are asked for but not yet waited for: a GL driver (a browser's
// above all, whose GPU works in another process) compiles while the caller goes on, and only asking
// for a status waits.
struct StartedLink {
    GLuint program = 0, vertex = 0, fragment = 0;
};

GLuint StartCompile(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The order of the pieces matters: #version has to open a shader's source, and the MODE define has
// to stand before the body that can test it. glShaderSource copies the text, so the joined strings
// may be temporaries.
StartedLink StartLink(bool es, const std::string& defines, const char* vs, const char* fs) {
    std::string head =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    head += defines;
    StartedLink l;
    l.vertex = StartCompile(GL_VERTEX_SHADER, head + vs);
    l.fragment = StartCompile(GL_FRAGMENT_SHADER, head + fs);
    l.program = glCreateProgram();
    glAttachShader(l.program, l.vertex);
    glAttachShader(l.program, l.fragment);
    glLinkProgram(l.program);
    return l;
}

// Empty when the shader compiled, else what its compiler said.
std::string CompileError(GLuint shader, const char* stage) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string(stage) + " shader: " + log;
}

// Waits for a started link: the program, or 0 with `error` naming the stage that failed.
GLuint FinishLink(StartedLink& l, std::string* error) {
    // This query is where the wait happens. The stages are asked only after a failed link, since
    // one that did not compile makes the link fail too.
    GLint ok = 0;
    glGetProgramiv(l.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string message = CompileError(l.vertex, "vertex");
        if (message.empty()) message = CompileError(l.fragment, "fragment");
        if (message.empty()) {
            char log[2048] = {};
            glGetProgramInfoLog(l.program, sizeof log, nullptr, log);
            message = std::string("link: ") + log;
        }
        if (error) *error = message;
        glDeleteProgram(l.program);
        l.program = 0;
    }
    // Wanted on success as well: a shader attached to a live program is only marked for deletion
    // and goes when the program does.
    glDeleteShader(l.vertex);
    glDeleteShader(l.fragment);
    const GLuint program = l.program;
    l = {};
    return program;
}

std::string ModeDefine(int mode) {
    return "#define MODE " + std::to_string(mode) + "\n";
}

GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint id = 0;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that a solid target stays solid: source alpha 0.5 over
            // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

const Material& DefaultMeshMaterial() {
    static const Material m(Shader::Lit, "Default");
    return m;
}

const Material& DefaultDynamicMaterial() {
    static const Material m = [] {
        Material d(Shader::Unlit, "Default Line");
        d.blend = BlendMode::Alpha;
        return d;
    }();
    return m;
}

struct DynamicItem {
    const Material* material;
    const Renderer* renderer;
    int order;
    size_t index;  // position in the collection order: keeps the sort stable without a stable sort's buffer
};

// The six planes of a view-projection matrix (normals pointing inwards), for sphere tests.
struct Frustum {
    Vector4 planes[6];
    // Each plane is the matrix's fourth row plus or minus another row; r3 + r0, for one, is the
    // clip test x >= -w. glm indexes by column first, hence m[column][row]. Dividing by the
    // normal's length makes dot + w a distance in world units, which Sees compares with a radius.
    explicit Frustum(const Matrix4& m) {
        Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vector4& p : planes) p /= glm::length(Vector3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane. One just outside a corner can
    // pass, which costs a draw but loses no visible mesh.
    bool Sees(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

bool InCamera(const Camera& camera, const Component& c) {
    return camera.cullingMask.Contains(c.gameObject().Layer());
}

}  // namespace

// The renderer's frame scratch lives with the GL state so overlays can share buffers.
namespace gl {
struct FrameItems {
    std::vector<MeshItem> opaque, transparent;
    std::vector<DynamicItem> dynamic;
};
}  // namespace gl

namespace {
// The lists are shared by the renderers of the process and keep their capacity between frames.
// Their raw pointers are good only for the pass that collected them, so two renderers must not
// draw at the same time.
gl::FrameItems& Items() {
    static gl::FrameItems items;
    return items;
}
}  // namespace

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() {
    // GL objects can only be freed with the context current; Shutdown must have run. Leaking here is
    // the safe choice when the context is already gone.
    if (_state) (void)_state.release();
}

// The programs StartPrograms asked for, taken by Init and PrepareMeshPrograms.
struct GLRenderer::StartedPrograms {
    StartedLink dynamic[gl::kDynamicModes];
    StartedLink mesh[gl::kMeshModes];
};

namespace {
// The started link in `slot` if there is one (the slot is emptied), else one started now.
StartedLink TakeOrStart(StartedLink* slot, bool es, int mode, const char* vs, const char* fs) {
    // Without a StartPrograms call the slot is null, and after an earlier take it is empty; both
    // fall through to a fresh link.
    if (slot && slot->program) {
        StartedLink l = *slot;
        *slot = {};
        return l;
    }
    return StartLink(es, ModeDefine(mode), vs, fs);
}
}  // namespace

// An optional head start that needs a current context. Programs the state already holds are not
// asked for again, and further calls do nothing while the started set exists.
void GLRenderer::StartPrograms() {
    if (_started) return;
    _started = std::make_unique<StartedPrograms>();
    const bool es = !epoxy_is_desktop_gl();
    if (!_state)
        for (int i = 0; i < gl::kDynamicModes; ++i)
            _started->dynamic[i] = StartLink(es, ModeDefine(i), gl::kDynamicVertex, gl::kDynamicFragment);
    if (!_state || !_state->meshProgramsReady)
        for (int i = 0; i < gl::kMeshModes; ++i)
            _started->mesh[i] = StartLink(es, ModeDefine(i), gl::kMeshVertex, gl::kMeshFragment);
    // Sent now, so the compiles run while the caller goes on.
    glFlush();
}

// Frees links that were started but not taken. Needs the context current; slots already taken have
// a zero program and are skipped.
void GLRenderer::DropStartedPrograms() {
    if (!_started) return;
    auto drop = [](StartedLink& l) {
        if (!l.program) return;
        glDeleteProgram(l.program);
        glDeleteShader(l.vertex);
        glDeleteShader(l.fragment);
    };
    for (StartedLink& l : _started->dynamic) drop(l);
    for (StartedLink& l : _started->mesh) drop(l);
    _started.reset();
}

// Builds the state in a local and moves it into _state as the last step, so a failed call leaves
// _state null and Render draws nothing. A call after success returns at once.
bool GLRenderer::Init(std::string* error) {
    if (_state) return true;
    auto s = std::make_unique<GLState>();
    s->es = !epoxy_is_desktop_gl();
    for (int i = 0; i < gl::kDynamicModes; ++i) {
        std::string e;
        StartedLink l = TakeOrStart(_started ? &_started->dynamic[i] : nullptr, s->es, i, gl::kDynamicVertex,
                                    gl::kDynamicFragment);
        GLuint dp = FinishLink(l, &e);
        if (!dp) {
            if (error) *error = "dynamic shader " + std::to_string(i) + ": " + e;
            return false;
        }
        gl::DynamicProgram& d = s->dynamic[i];
        d.program = dp;
        d.viewProj = glGetUniformLocation(dp, "uViewProj");
        d.tex = glGetUniformLocation(dp, "uTex");
        d.tint = glGetUniformLocation(dp, "uTint");
        d.rect = glGetUniformLocation(dp, "uRect");
    }

    glGenBuffers(1, &s->instanceVbo);
    glGenVertexArrays(1, &s->dynamicVao);
    glGenBuffers(1, &s->dynamicVbo);
    glGenBuffers(1, &s->dynamicIbo);
    // The vertex array records the three attribute layouts together with the buffer bound at each
    // call, and the index buffer bound while it is active. It is unbound last so that later index
    // bindings do not change it.
    glBindVertexArray(s->dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->dynamicVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->dynamicIbo);
    glBindVertexArray(0);
    s->whiteTexture = SolidTexture(255, 255, 255, 255);
    s->blackTexture = SolidTexture(0, 0, 0, 255);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        s->Destroy();
        return false;
    }
    _state = std::move(s);
    return true;
}

// Links the mesh programs once. A failure is stored in meshProgramError and handed back on later
// calls, so a broken shader is not compiled again for each frame. Before Init it returns false and
// leaves `error` as it was.
bool GLRenderer::PrepareMeshPrograms(std::string* error) {
    if (!_state) return false;
    GLState& s = *_state;
    if (s.meshProgramsReady) return true;
    if (!s.meshProgramError.empty()) {
        if (error) *error = s.meshProgramError;
        return false;
    }
    for (int i = 0; i < gl::kMeshModes; ++i) {
        std::string e;
        StartedLink l =
            TakeOrStart(_started ? &_started->mesh[i] : nullptr, s.es, i, gl::kMeshVertex, gl::kMeshFragment);
        GLuint p = FinishLink(l, &e);
        if (!p) {
            s.meshProgramError = "mesh shader " + std::to_string(i) + ": " + e;
            if (error) *error = s.meshProgramError;
            return false;
        }
        gl::MeshProgram& m = s.mesh[i];
        m.program = p;
        // A uniform that a mode does not use gets location -1, which glUniform calls ignore;
        // bindMaterial can therefore set the same list for each mode.
        m.viewProj = glGetUniformLocation(p, "uViewProj");
        m.baseColor = glGetUniformLocation(p, "uBaseColor");
        m.emissionColor = glGetUniformLocation(p, "uEmissionColor");
        m.color1 = glGetUniformLocation(p, "uColor1");
        m.color2 = glGetUniformLocation(p, "uColor2");
        m.gridSize = glGetUniformLocation(p, "uGridSize");
        m.lightDir = glGetUniformLocation(p, "uLightDir");
        m.lightColor = glGetUniformLocation(p, "uLightColor");
        m.ambient = glGetUniformLocation(p, "uAmbient");
        m.baseMap = glGetUniformLocation(p, "uBaseMap");
        m.emissionMap = glGetUniformLocation(p, "uEmissionMap");
        m.hasGridTexture = glGetUniformLocation(p, "uHasGridTexture");
        m.outline = glGetUniformLocation(p, "uOutline");
    }
    s.meshProgramsReady = true;
    return true;
}

// For a context that is already gone; Shutdown is for one still current. Overlays stay registered,
// and Init can build a new state since _state is null again.
void GLRenderer::ContextLost() {
    // The names in the state belong to the lost context: deleting them could free objects that the
    // next context gave the same names.
    _state.reset();
    _started.reset();
}

bool GLRenderer::MeshProgramsReady() const {
    return _state && _state->meshProgramsReady;
}

void GLRenderer::Shutdown() {
    DropStartedPrograms();
    if (!_state) return;
    _state->Destroy();
    _state.reset();
}

// Null and repeated pointers are ignored. The list does not own its overlays, so one must be
// removed before it is destroyed; they draw in the order they were added.
void GLRenderer::AddOverlay(RenderOverlay* overlay) {
    if (overlay && std::find(_overlays.begin(), _overlays.end(), overlay) == _overlays.end())
        _overlays.push_back(overlay);
}

void GLRenderer::RemoveOverlay(RenderOverlay* overlay) {
    _overlays.erase(std::remove(_overlays.begin(), _overlays.end(), overlay), _overlays.end());
}

// Draws the camera's view, then the overlays, then the dynamics marked drawOverUI. The statistics
// are reset before the early return, so a call that draws nothing reports zeros.
void GLRenderer::Render(Engine& engine, int width, int height) {
    _stats = RenderStats{};
    if (!_state || width < 1 || height < 1) return;
    glViewport(0, 0, width, height);
    RenderWorld* world = engine.GetSystem<RenderWorld>();
    Camera* camera = world ? world->MainCamera() : nullptr;
    if (camera) {
        RenderCamera(*world, *camera, width, height);
    } else {
        // glClear keeps to the scissor box, so a leftover one would clear only part of the target.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // An overlay must not add or remove overlays from its Draw, since that can invalidate this
    // loop's iterators.
    for (RenderOverlay* o : _overlays) o->Draw(*this, engine, width, height);
    if (camera) {
        // What goes over the UI needs no depth: the panels under it have none.
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        // Uses the dynamic programs alone, so these still show when the mesh programs could not be
        // made. RenderCamera has given the camera its pixel size by now.
        DrawDynamics(*world, *camera, camera->ProjectionMatrix() * camera->ViewMatrix(), true);
        glEnable(GL_DEPTH_TEST);
    }
    ++_state->frame;
    _state->Sweep();
}

// Clears the target, then draws opaque meshes, outlines, transparent meshes and dynamics in that
// order. The later passes are tested against the depth that the opaque meshes wrote.
void GLRenderer::RenderCamera(RenderWorld& world, Camera& camera, int width, int height) {
    if (!_state) return;
    GLState& s = *_state;
    // The mesh programs are made for the first camera drawn: a frame of UI alone (the splash) does
    // without them. If they cannot be made the view stays its background colour, reported once.
    const bool firstFailure = !s.meshProgramsReady && s.meshProgramError.empty();
    std::string meshError;
    const bool drawMeshes = PrepareMeshPrograms(&meshError);
    if (!drawMeshes && firstFailure) Log::Error("Renderer: " + meshError + "; meshes are not drawn");
    gl::FrameItems& items = Items();
    camera.SetPixelSize(Vector2(static_cast<float>(width), static_cast<float>(height)));
    const Matrix4 view = camera.ViewMatrix();
    const Matrix4 viewProj = camera.ProjectionMatrix() * view;
    const Vector3 eye = camera.transform().Position();
    const Vector3 forward = camera.transform().Forward();

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Must be on before glClear, which leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise as the viewer sees them.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Dynamics under the UI are skipped too, as they are drawn at the end of this method.
    if (!drawMeshes) return;

    // --- Collect meshes, leaving out those wholly outside the view ------------------------------
    items.opaque.clear();
    items.transparent.clear();
    const Frustum frustum(viewProj);
    // World units per pixel at distance 1 in front of the camera.
    const float pixelsToWorldAtOne =
        2.0f * std::tan(glm::radians(camera.VerticalFieldOfView()) * 0.5f) / static_cast<float>(height);
    for (Renderer* r : world.Renderers(RendererKind::Mesh)) {
        auto* mr = static_cast<MeshRenderer*>(r);
        if (!InCamera(camera, *mr)) continue;
        const Mesh* mesh = mr->DrawMesh();
        if (!mesh) continue;
        // Comes before culling because the centre and radius tested below are kept with the
        // uploaded mesh.
        GLState::MeshGpu* gpu = s.Upload(*mesh);
        if (!gpu) continue;
        const Material* mat = mr->SharedMaterial() ? mr->SharedMaterial().get() : &DefaultMeshMaterial();
        Matrix4 model = mr->transform().LocalToWorld();
        // The longest axis counts: a scale of (1, 3, 1) turns a radius of 0.5 into 1.5.
        float scale = std::max(glm::length(Vector3(model[0])),
                               std::max(glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))));
        Vector3 centre = Vector3(model * Vector4(gpu->centre, 1.0f));
        if (!frustum.Sees(centre, gpu->radius * scale)) {
            ++_stats.culled;
            continue;
        }
        // Generated spheres that cover few pixels are drawn with fewer triangles: a software renderer
        // pays per triangle, and a ball ten pixels across looks the same with a tenth of them.
        if (mr->primitive == PrimitiveKind::Sphere && mesh == mr->mesh.get() && !camera.orthographic) {
            // The floor keeps the division below from zero or negative depths. A sphere whose
            // centre is level with or behind the eye is then sized as if it were very close.
            float depth = std::max(0.01f, glm::dot(centre - eye, forward));
            float pixels =
                mr->primitiveSize.x * 0.5f * scale / (depth * pixelsToWorldAtOne);  // on-screen radius
            // Radius 0.5 at depth 50 with a 60 degree view 1000 pixels high: 0.5 / (50 * 0.001155)
            // is about 8.7 pixels, so 10 segments. A sphere that has no more than that already
            // keeps its own mesh.
            int lod = pixels < 6.0f ? 6 : pixels < 14.0f ? 10 : mr->primitiveSegments;
            if (lod < mr->primitiveSegments) {
                mesh = SharedPrimitive(PrimitiveKind::Sphere, mr->primitiveSize, lod).get();
                ++_stats.reducedDetail;
            }
        }
        float depth = glm::dot(Vector3(model[3]) - eye, forward);
        (mat->blend == BlendMode::Opaque ? items.opaque : items.transparent)
            .push_back({mat, mesh, model, depth});
    }
    // The opaque loop joins only neighbours with the same material and mesh, so this order decides
    // how many draws it needs.
    SortOpaque(items.opaque);
    SortTransparent(items.transparent);

    Vector3 light = world.lightDirection;
    // Selects the program by the shader's number and sets its full list of uniforms, since they
    // stay with the program and may hold another material's values. The numbers 0 to 3 of Shader
    // must therefore match the mesh modes.
    auto bindMaterial = [&](const Material& m) -> gl::MeshProgram& {
        int index = static_cast<int>(m.shader);
        if (index < 0 || index > 3) index = 1;  // particle materials on meshes draw unlit
        gl::MeshProgram& p = s.mesh[index];
        glUseProgram(p.program);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        Color base = m.GetColor(Material::BaseColorId(), Color::White());
        glUniform4f(p.baseColor, base.r, base.g, base.b, base.a);
        Color em = m.GetColor(Material::EmissionColorId(), Color::Black());
        glUniform4f(p.emissionColor, em.r, em.g, em.b, em.a);
        Color c1 = m.GetColor(Material::Color1Id(), Color::White());
        Color c2 = m.GetColor(Material::Color2Id(), Color::Black());
        glUniform4f(p.color1, c1.r, c1.g, c1.b, c1.a);
        glUniform4f(p.color2, c2.r, c2.g, c2.b, c2.a);
        float grid = m.GetFloat(Material::GridSizeId(), 1.0f);
        // Zero, negative values and NaN fail the comparison and become 1e-4.
        glUniform1f(p.gridSize, grid > 1e-4f ? grid : 1e-4f);
        glUniform3f(p.lightDir, light.x, light.y, light.z);
        glUniform3f(p.lightColor, world.lightColor.r, world.lightColor.g, world.lightColor.b);
        glUniform3f(p.ambient, world.ambientColor.r, world.ambientColor.g, world.ambientColor.b);
        const Texture* baseMap =
            m.shader == Shader::Grid ? m.GetTexture(Material::GridId()) : m.GetTexture(Material::BaseMapId());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.Bind(baseMap, s.whiteTexture));
        glUniform1i(p.baseMap, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.Bind(m.GetTexture(Material::EmissionMapId()), s.whiteTexture));
        glUniform1i(p.emissionMap, 1);
        glUniform1i(p.hasGridTexture, m.shader == Shader::Grid && baseMap ? 1 : 0);
        glUniform1f(p.outline, 0.0f);
        glActiveTexture(GL_TEXTURE0);
        return p;
    };
    auto drawInstances = [&](const Mesh& mesh) {
        // Asked again because a sphere may have been swapped for a coarser mesh that the
        // collecting loop did not upload.
        GLState::MeshGpu* g = s.Upload(mesh);
        if (!g || s.instances.empty()) {
            s.instances.clear();
            return;
        }
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        // Grows to twice what is needed: 100 instances in a buffer for 64 make room for 200. New
        // storage keeps the buffer's name, so vertex arrays that refer to it stay valid.
        if (s.instances.size() > s.instanceCapacity) {
            s.instanceCapacity = s.instances.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(Matrix4)),
                         nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Matrix4)),
                        s.instances.data());
        glBindVertexArray(g->vao);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(s.instances.size()));
        glBindVertexArray(0);
        ++_stats.drawCalls;
        _stats.meshInstances += static_cast<int>(s.instances.size());
        s.instances.clear();
    };

    // --- Opaque meshes, one instanced draw per (material, mesh) ----------------------------------
    SetBlend(BlendMode::Opaque);
    const Material* boundMaterial = nullptr;
    for (size_t i = 0; i < items.opaque.size(); ++i) {
        const MeshItem& it = items.opaque[i];
        if (it.material != boundMaterial || it.material->shader == Shader::Gradient) {
            bindMaterial(*it.material);
            boundMaterial = it.material;
        }
        // Background gradients face the camera from behind everything: draw them double-sided.
        if (it.material->shader == Shader::Gradient) glDisable(GL_CULL_FACE);
        s.instances.push_back(it.model);
        // A run ends where material or mesh changes. For (A, x), (A, x), (A, y), (B, y) that makes
        // three draws, the first with two instances, and two material binds if neither is a
        // gradient.
        bool last = i + 1 == items.opaque.size() || items.opaque[i + 1].material != it.material ||
                    items.opaque[i + 1].mesh != it.mesh;
        if (last) drawInstances(*it.mesh);
        if (it.material->shader == Shader::Gradient) glEnable(GL_CULL_FACE);
    }

    // --- Outlines: each outlined mesh again, pushed out along its normals, back faces only, in the
    // outline colour. Where the object itself stands its nearer front faces hide the hull, so only a
    // rim around its silhouette shows.
    if (!world.Outlines().empty()) {
        gl::MeshProgram& p = s.mesh[static_cast<int>(Shader::Unlit)];
        glUseProgram(p.program);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
        glUniform1i(p.baseMap, 0);
        glCullFace(GL_FRONT);
        // World size of a pixel, at distance 1 for a perspective view. An orthographic half height
        // of 5 over 1000 pixels gives 0.01.
        float pixelsToWorld = camera.orthographic
                                  ? 2.0f * camera.OrthographicHalfHeight() / static_cast<float>(height)
                                  : 2.0f * std::tan(glm::radians(camera.VerticalFieldOfView()) * 0.5f) /
                                        static_cast<float>(height);
        for (const IOutline* o : world.Outlines()) {
            const Color c = o->OutlineColor();
            glUniform4f(p.baseColor, c.r, c.g, c.b, c.a);
            for (MeshRenderer* mr : o->OutlinedObject().GetComponentsInChildren<MeshRenderer>()) {
                // These renderers come from the object's children and not from the world's list,
                // so active state and layer are checked here.
                if (!mr->IsActiveAndEnabled() || !InCamera(camera, *mr)) continue;
                const Mesh* mesh = mr->DrawMesh();
                if (!mesh) continue;
                Matrix4 model = mr->transform().LocalToWorld();
                float distance =
                    camera.orthographic ? 1.0f : std::max(0.01f, glm::dot(Vector3(model[3]) - eye, forward));
                // Scaling with distance keeps the rim equally wide on screen: 3 pixels of 0.001 at
                // distance 10 make 0.03. The value differs per mesh, hence one draw for each.
                glUniform1f(p.outline, o->OutlineWidth() * pixelsToWorld * distance);
                s.instances.push_back(model);
                drawInstances(*mesh);
            }
        }
        glUniform1f(p.outline, 0.0f);
        glCullFace(GL_BACK);
    }

    // --- Transparent meshes, back to front -------------------------------------------------------
    glDepthMask(GL_FALSE);
    for (const MeshItem& it : items.transparent) {
        SetBlend(it.material->blend);
        bindMaterial(*it.material);
        s.instances.push_back(it.model);
        drawInstances(*it.mesh);
    }

    DrawDynamics(world, camera, viewProj, false);
}

// Runs up to twice in a frame: from RenderCamera for what lies under the UI, and from Render for
// what lies over it. Both passes use the same list, cleared at the start.
void GLRenderer::DrawDynamics(RenderWorld& world, const Camera& camera, const Matrix4& viewProj,
                              bool overUI) {
    GLState& s = *_state;
    gl::FrameItems& items = Items();
    const Vector3 eye = camera.transform().Position();
    // --- Trails, lines, particles: batched by (order, material) --------------------------------
    glDisable(GL_CULL_FACE);
    items.dynamic.clear();
    for (RendererKind kind : {RendererKind::Trail, RendererKind::Line, RendererKind::Particles})
        for (Renderer* r : world.Renderers(kind)) {
            if (r->drawOverUI != overUI || !InCamera(camera, *r)) continue;
            const Material* mat = r->SharedMaterial() ? r->SharedMaterial().get() : &DefaultDynamicMaterial();
            items.dynamic.push_back({mat, r, r->sortingOrder, items.dynamic.size()});
        }
    // sortingOrder decides first, then the material's renderQueue. The address only brings equal
    // materials together and gives no order to rely on: what must draw over something else needs a
    // higher sortingOrder or renderQueue.
    std::sort(items.dynamic.begin(), items.dynamic.end(), [](const DynamicItem& a, const DynamicItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material < b.material;
        return a.index < b.index;
    });
    const Vector3 right = camera.transform().Right();
    const Vector3 up = camera.transform().Up();
    for (size_t i = 0; i < items.dynamic.size(); ++i) {
        const DynamicItem& it = items.dynamic[i];
        switch (it.renderer->Kind()) {
            case RendererKind::Trail:
                static_cast<const TrailRenderer*>(it.renderer)
                    ->AppendGeometry(eye, s.ribbon, s.vertices, s.indices);
                break;
            case RendererKind::Line:
                static_cast<const LineRenderer*>(it.renderer)
                    ->AppendGeometry(eye, s.ribbon, s.vertices, s.indices);
                break;
            case RendererKind::Particles:
                static_cast<const ParticleSystem*>(it.renderer)
                    ->AppendGeometry(right, up, s.vertices, s.indices);
                break;
            default:
                break;
        }
        // Geometry piles up in s.vertices and s.indices until material or order changes; orders
        // and materials (0, A), (0, A), (0, B), (1, B) make three draws. renderQueue needs no
        // test, as it belongs to the material.
        bool last = i + 1 == items.dynamic.size() || items.dynamic[i + 1].material != it.material ||
                    items.dynamic[i + 1].order != it.order;
        if (!last) continue;
        const Material& m = *it.material;
        SetBlend(m.blend);
        gl::DynamicMode mode =
            m.shader == Shader::Particle ? gl::DynamicMode::Particle : gl::DynamicMode::Textured;
        GLuint tex = s.Bind(m.GetTexture(Material::BaseMapId()), s.whiteTexture);
        _stats.dynamicVertices += static_cast<int>(s.vertices.size());
        if (!s.vertices.empty()) ++_stats.drawCalls;
        s.DrawDynamic(viewProj, mode, tex, m.GetColor(Material::BaseColorId(), Color::White()));
    }
    glDepthMask(GL_TRUE);
    SetBlend(BlendMode::Opaque);
}

// Reads from the framebuffer bound for reading, so the wanted target must be bound before the
// call. 540 x 960 pixels take 540 * 960 * 4 = 2073600 bytes.
void GLRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GLRenderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
    // A buffer shorter than the given size needs is refused, as the encoder would read past its
    // end.
    if (rgba.size() < static_cast<size_t>(width) * height * 4 || width < 1 || height < 1) {
        if (error) *error = "screenshot \"" + path + "\": no pixels to write";
        return false;
    }
    // GL rows come bottom first; image files want the top row first. Encoded in memory, so that the
    // file is written (and every failure of it seen) by one checked writer.
    std::string png;
    // This switch is global to stb, so it is put back after encoding; otherwise images written
    // elsewhere later would come out upside down.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &png, width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    std::string why = "the image could not be encoded";
    // `why` starts with the encoder's message and is passed to WriteWhole, which runs only if
    // encoding worked.
    if (!ok || !OutputFile::WriteWhole(path, png, &why)) {
        if (error) *error = "screenshot \"" + path + "\": could not be written: " + why;
        return false;
    }
    return true;
}

}  // namespace engine
