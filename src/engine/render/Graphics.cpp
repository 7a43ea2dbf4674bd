#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiBatch.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <unordered_map>

namespace bm {
namespace {

const char* LitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aTextured;
layout(location = 5) in vec4 iM0;
layout(location = 6) in vec4 iM1;
layout(location = 7) in vec4 iM2;
layout(location = 8) in vec4 iM3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iCell;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vTextured;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    vNormal = mat3(m) * aNormal;
    vColor = aColor * iColor;
    vUv = iCell.xy + vec2(aUv.x, 1.0 - aUv.y) * iCell.zw;
    vTextured = aTextured;
}
)";

const char* LitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vTextured;
uniform sampler2D uTex;
uniform vec4 uMaterial;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform float uLit;
out vec4 fragColor;
void main() {
    vec4 base = vColor * uMaterial;
    vec4 tex = texture(uTex, vUv);
    vec3 col = mix(base.rgb, tex.rgb * uMaterial.rgb, tex.a * vTextured);
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uSunDir), 0.0);
        // A little light from the sky on upward faces keeps shade from going flat.
        float sky = 0.5 + 0.5 * n.y;
        col *= uAmbient * (0.75 + 0.25 * sky) + uSun * diffuse;
    }
    fragColor = vec4(col, base.a);
}
)";

const char* FlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform float uFlipV;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = vec2(aUv.x, uFlipV > 0.5 ? 1.0 - aUv.y : aUv.y);
    vColor = aColor;
}
)";

const char* FlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Edge smoothing after the fact: where the picture's brightness changes, blend
// along the edge's direction. Cheap enough for the software driver, which
// multisampling is not.
const char* SmoothFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec4 centre = texture(uTex, vUv);
    float nw = Luma(texture(uTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = Luma(texture(uTex, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = Luma(texture(uTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = Luma(texture(uTex, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    float m = Luma(centre.rgb);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < 0.05) { fragColor = centre; return; }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, -6.0, 6.0) * uTexel;
    vec3 inner = 0.5 * (texture(uTex, vUv - dir / 6.0).rgb + texture(uTex, vUv + dir / 6.0).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uTex, vUv - dir * 0.5).rgb + texture(uTex, vUv + dir * 0.5).rgb);
    float lOuter = Luma(outer);
    fragColor = vec4((lOuter < lo || lOuter > hi) ? inner : outer, centre.a);
}
)";

struct FlatVertexData {
    Vec3 position;
    Vec2 uv; // v down from the top of the picture
    Color color;
};

struct Instance {
    Mat4 model;
    Color color;
    Vec4 cell;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei count = 0;
};

struct Target {
    GLuint fbo = 0, depth = 0, texture = 0;
    int width = 0, height = 0;
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        return uniforms[name] = glGetUniformLocation(id, name);
    }
};

struct State {
    bool ready = false;
    bool drawing = true;
    int hook = 0;
    int samples = 0;
    float groundHeight = 0;
    uint64_t frames = 0;
    int width = 540, height = 960;
    // Screen picture: multisampled colour and depth, resolved into a texture.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint screenFbo = 0, screenTex = 0, screenDepth = 0;
    // With smoothing after the fact, the 3D view is drawn here first.
    bool smoothing = false;
    GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
    Program lit, flat, smooth;
    GLuint instanceVbo = 0, flatVao = 0, flatVbo = 0, flatIbo = 0;
    GLuint white = 0, blob = 0, soft = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, Target> targets;
    std::vector<Ref<Texture>> uploaded; // their GPU copies die with the context
    RenderStats stats;
};
State& S() {
    static State s;
    return s;
}

uint64_t ObjectKey(const EngineObject* o) {
    if (!o) return 0;
    auto id = o->HandleId();
    return (uint64_t(id.generation) << 32) | id.index;
}

GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
    }
    return s;
}

bool Link(Program& p, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!error.empty()) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        return false;
    }
    return true;
}

GLuint MakeTexture(int w, int h, const uint8_t* pixels, bool smooth, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return t;
}

/// A round spot, opaque in the middle and fading to nothing at the rim.
GLuint MakeSpot(float hardness) {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = Clamp01((1 - d) / std::max(0.05f, 1 - hardness));
            a = a * a * (3 - 2 * a);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return MakeTexture(n, n, px.data(), true, false);
}

/// The GL texture of a Texture asset, uploaded when its pixels changed.
GLuint Bind(const Texture* t) {
    if (!t) return S().white;
    auto* tex = const_cast<Texture*>(t);
    if (tex->renderTarget) return tex->gpuHandle ? tex->gpuHandle : S().white;
    if (tex->width <= 0 || tex->height <= 0 || tex->pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4)
        return S().white;
    if (tex->gpuHandle == 0) {
        S().uploaded.emplace_back(tex);
        tex->gpuHandle = MakeTexture(tex->width, tex->height, tex->pixels.data(), tex->smooth, tex->repeat);
        tex->gpuWidth = tex->width;
        tex->gpuHeight = tex->height;
        tex->gpuVersion = tex->Version();
    } else if (tex->gpuVersion != tex->Version()) {
        // New pixels go into the same GL texture. A frame gathers its quads
        // with the texture names of the moment and draws them later: a label
        // that adds glyphs to the shared atlas must not leave the quads
        // gathered before it holding a name that has been deleted, which
        // samples as black.
        glBindTexture(GL_TEXTURE_2D, tex->gpuHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tex->smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        if (tex->gpuWidth == tex->width && tex->gpuHeight == tex->height)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width, tex->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            tex->pixels.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->pixels.data());
        tex->gpuWidth = tex->width;
        tex->gpuHeight = tex->height;
        tex->gpuVersion = tex->Version();
    }
    return tex->gpuHandle;
}

GpuMesh& Upload(const Mesh& mesh) {
    auto& s = S();
    GpuMesh& g = s.meshes[ObjectKey(&mesh)];
    if (g.vao && g.version == mesh.Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, color));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, textured));
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        auto istride = static_cast<GLsizei>(sizeof(Instance));
        for (int i = 0; i < 4; i++) {
            glEnableVertexAttribArray(5 + i);
            glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, istride, (void*)(sizeof(Vec4) * i));
            glVertexAttribDivisor(5 + i, 1);
        }
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, istride, (void*)offsetof(Instance, color));
        glVertexAttribDivisor(9, 1);
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, istride, (void*)offsetof(Instance, cell));
        glVertexAttribDivisor(10, 1);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    g.version = mesh.Version();
    return g;
}

Target& TargetOf(Texture& t) {
    auto& s = S();
    Target& target = s.targets[ObjectKey(&t)];
    if (target.fbo && target.width == t.width && target.height == t.height && t.gpuHandle) return target;
    if (target.fbo) {
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteRenderbuffers(1, &target.depth);
    }
    if (t.gpuHandle) glDeleteTextures(1, &t.gpuHandle);
    t.renderTarget = true;
    if (!t.gpuHandle) s.uploaded.emplace_back(&t);
    t.gpuHandle = MakeTexture(t.width, t.height, nullptr, t.smooth, false);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.gpuHandle, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    target.width = t.width;
    target.height = t.height;
    target.texture = t.gpuHandle;
    return target;
}

void MakeScreen() {
    auto& s = S();
    if (s.screenFbo) {
        glDeleteFramebuffers(1, &s.screenFbo);
        glDeleteTextures(1, &s.screenTex);
        glDeleteRenderbuffers(1, &s.screenDepth);
    }
    if (s.msFbo) {
        glDeleteFramebuffers(1, &s.msFbo);
        glDeleteRenderbuffers(1, &s.msColor);
        glDeleteRenderbuffers(1, &s.msDepth);
        s.msFbo = 0;
    }
    if (s.sceneFbo) {
        glDeleteFramebuffers(1, &s.sceneFbo);
        glDeleteTextures(1, &s.sceneTex);
        glDeleteRenderbuffers(1, &s.sceneDepth);
        s.sceneFbo = 0;
    }
    if (s.smoothing && s.samples <= 1) {
        s.sceneTex = MakeTexture(s.width, s.height, nullptr, true, false);
        glGenFramebuffers(1, &s.sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.sceneTex, 0);
        glGenRenderbuffers(1, &s.sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
    }
    s.screenTex = MakeTexture(s.width, s.height, nullptr, false, false);
    glGenFramebuffers(1, &s.screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.screenTex, 0);
    glGenRenderbuffers(1, &s.screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.screenDepth);
    if (s.samples > 1) {
        glGenFramebuffers(1, &s.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.msFbo);
        glGenRenderbuffers(1, &s.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, s.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_RGBA8, s.width, s.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msColor);
        glGenRenderbuffers(1, &s.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, s.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH_COMPONENT24, s.width, s.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render: multisampling is not available; edges stay hard");
            s.samples = 0;
            MakeScreen();
        }
    }
}

GLuint DrawFbo() { return S().msFbo ? S().msFbo : S().sceneFbo ? S().sceneFbo : S().screenFbo; }

/// The 3D view, smoothed, into the screen picture.
void SmoothInto() {
    auto& s = S();
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(s.smooth.id);
    Mat4 unit = glm::ortho(0.f, 1.f, 0.f, 1.f, -1.f, 1.f);
    glUniformMatrix4fv(s.smooth.U("uViewProj"), 1, GL_FALSE, &unit[0][0]);
    glUniform2f(s.smooth.U("uTexel"), 1.f / s.width, 1.f / s.height);
    glUniform1i(s.smooth.U("uTex"), 0);
    // The scene texture's rows start at the bottom, as the quad's v does here.
    std::vector<FlatVertexData> quad{{{0, 0, 0}, {0, 0}, Color::White()},
                                     {{1, 0, 0}, {1, 0}, Color::White()},
                                     {{1, 1, 0}, {1, 1}, Color::White()},
                                     {{0, 1, 0}, {0, 1}, Color::White()}};
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(FlatVertexData)), quad.data(),
                 GL_STREAM_DRAW);
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.flatIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.sceneTex);
    glUniform1f(s.smooth.U("uFlipV"), 0.f);
    // A fixed cost of the picture, not counted among the scene's calls.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

// ---- unlit, blended things -------------------------------------------------

struct Blended {
    int sortOrder;
    float distance;
    GLuint texture;
    bool flipV;
    std::vector<FlatVertexData> vertices; // quads, four corners each
};

void Quad(std::vector<FlatVertexData>& out, Vec3 centre, Vec3 right, Vec3 up, Color c, Vec4 uv = {0, 0, 1, 1}) {
    // uv: left, top, right, bottom in texture space (v down).
    out.push_back({centre - right - up, {uv.x, uv.w}, c});
    out.push_back({centre + right - up, {uv.z, uv.w}, c});
    out.push_back({centre + right + up, {uv.z, uv.y}, c});
    out.push_back({centre - right + up, {uv.x, uv.y}, c});
}

void DrawFlat(const std::vector<FlatVertexData>& v, GLuint texture, bool flipV, GLenum mode = GL_TRIANGLES,
              const std::vector<uint32_t>* indices = nullptr) {
    if (v.empty()) return;
    auto& s = S();
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(FlatVertexData)), v.data(), GL_STREAM_DRAW);
    std::vector<uint32_t> quadIndices;
    if (!indices) {
        for (uint32_t q = 0; q + 3 < v.size(); q += 4)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(q + i);
        indices = &quadIndices;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.flatIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(uint32_t)), indices->data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(s.flat.U("uFlipV"), flipV ? 1.f : 0.f);
    glDrawElements(mode, static_cast<GLsizei>(indices->size()), GL_UNSIGNED_INT, nullptr);
    s.stats.drawCalls++;
    s.stats.triangles += static_cast<int>(indices->size() / 3);
}

Vec4 SpriteUv(const Sprite* sprite) {
    if (!sprite) return {0, 0, 1, 1};
    Texture* t = sprite->texture.Get();
    if (!t || t->width <= 0 || t->height <= 0) return {0, 0, 1, 1};
    Rect r = sprite->Texels();
    return {r.x / t->width, r.y / t->height, (r.x + r.width) / t->width, (r.y + r.height) / t->height};
}

void Ribbon(std::vector<FlatVertexData>& out, std::vector<uint32_t>& indices, const LineRenderer& line, Vec3 eye) {
    auto pts = line.WorldPoints();
    if (line.loop && pts.size() > 2) pts.push_back(pts.front());
    size_t n = pts.size();
    float total = 0;
    std::vector<float> along(n, 0);
    for (size_t i = 1; i < n; i++) along[i] = total += glm::length(pts[i] - pts[i - 1]);
    auto base = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < n; i++) {
        Vec3 tangent = SafeNormalize(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
        Vec3 side = SafeNormalize(glm::cross(tangent, eye - pts[i])) * (line.width * 0.5f);
        float t = total > 0 ? along[i] / total : 0;
        Color c = Color::Lerp(line.startColor, line.endColor, t);
        out.push_back({pts[i] - side, {t, 1}, c});
        out.push_back({pts[i] + side, {t, 0}, c});
    }
    for (uint32_t i = 0; i + 1 < n; i++)
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) indices.push_back(base + i * 2 + k);
}

// ---- one camera --------------------------------------------------------

void DrawCamera(Camera& camera, int width, int height) {
    auto& s = S();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearColor) {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Mat4 viewProj = camera.ViewProjection();
    Frustum frustum(viewProj);
    Vec3 eye = camera.GetTransform().Position();
    Vec3 camRight = camera.GetTransform().Right(), camUp = camera.GetTransform().Up();

    struct Group {
        const Mesh* mesh;
        const Material* material;
        std::vector<Instance> instances;
    };
    std::unordered_map<uint64_t, size_t> groupIndex;
    std::vector<Group> groups;
    std::vector<FlatVertexData> shadows;
    std::vector<Blended> blended;

    World::Each<MeshRenderer>([&](MeshRenderer& r) {
        if (!Visibility::InView(camera, frustum, r)) return;
        Mesh* mesh = r.GetMesh();
        const Material* material = r.material.Get();
        uint64_t key = ObjectKey(mesh) * 1000003u ^ ObjectKey(material);
        auto [it, fresh] = groupIndex.try_emplace(key, groups.size());
        if (fresh) groups.push_back({mesh, material, {}});
        Vec4 cell = material ? material->CellRect(r.atlasCell) : Vec4(0, 0, 1, 1);
        groups[it->second].instances.push_back({r.GetTransform().LocalToWorld(), r.color, cell});
        if (r.blobShadow > 0) {
            // On the ground below, smaller and fainter the higher the thing is.
            Vec3 p = r.GetTransform().Position();
            float height = std::max(0.f, p.y - s.groundHeight);
            float fade = 1 / (1 + 0.2f * height);
            float rad = r.blobShadow * fade;
            Quad(shadows, {p.x, s.groundHeight + 0.02f, p.z}, {rad, 0, 0}, {0, 0, rad},
                 Color(0.1f, 0.12f, 0.25f, 0.5f * fade));
        }
    });

    // Opaque meshes first, grouped: one call per mesh and material.
    auto lights = World::All<Light>();
    Light* light = lights.empty() ? nullptr : lights.front();
    Vec3 sunDir = light ? -light->Direction() : SafeNormalize(Vec3(0.3f, 1, 0.2f));
    Color sun = light ? light->color : Color(1, 0.96f, 0.88f);
    float intensity = light ? light->intensity : 1;
    Color ambient = light ? light->ambient : Color(0.55f, 0.62f, 0.75f);
    glUseProgram(s.lit.id);
    glUniformMatrix4fv(s.lit.U("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(s.lit.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(s.lit.U("uSun"), sun.r * intensity, sun.g * intensity, sun.b * intensity);
    glUniform3f(s.lit.U("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform1i(s.lit.U("uTex"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // The view mirrors one axis, so outward faces come out clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int pass = 0; pass < 2; pass++) {
        glDepthMask(pass == 0 ? GL_TRUE : GL_FALSE);
        for (auto& g : groups) {
            bool transparent = g.material && g.material->transparent;
            if (transparent != (pass == 1) || !g.mesh) continue;
            GpuMesh& gpu = Upload(*g.mesh);
            if (gpu.count == 0) continue;
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(Instance)),
                         g.instances.data(), GL_STREAM_DRAW);
            Color mc = g.material ? g.material->color : Color::White();
            glUniform4f(s.lit.U("uMaterial"), mc.r, mc.g, mc.b, mc.a);
            glUniform1f(s.lit.U("uLit"), !g.material || g.material->lit ? 1.f : 0.f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Bind(g.material ? g.material->texture.Get() : nullptr));
            glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(g.instances.size()));
            s.stats.drawCalls++;
            s.stats.triangles += gpu.count / 3 * static_cast<int>(g.instances.size());
        }
    }

    // Blended things: sprites, lines and particles by sort order, then far to near.
    World::Each<SpriteRenderer>([&](SpriteRenderer& r) {
        if (!Visibility::InView(camera, frustum, r)) return;
        const Transform& t = r.GetTransform();
        Vec2 size = r.WorldSize();
        Vec3 scale = t.LossyScale();
        Vec3 right, up;
        if (r.billboard) {
            right = camRight * (size.x * scale.x * 0.5f);
            up = camUp * (size.y * scale.y * 0.5f);
        } else {
            // Seen by a camera that looks along +z, +x of the sprite is on the right.
            right = t.TransformDirection({size.x * scale.x * 0.5f, 0, 0});
            up = t.TransformDirection({0, size.y * scale.y * 0.5f, 0});
        }
        Blended b{r.sortOrder,
                  glm::length(t.Position() - eye),
                  Bind(r.sprite ? r.sprite->texture.Get() : nullptr),
                  false,
                  {}};
        if (const Sprite* sp = r.sprite.Get(); sp && sp->texture && sp->texture->renderTarget) b.flipV = true;
        Quad(b.vertices, t.Position(), right, up, r.color, SpriteUv(r.sprite.Get()));
        blended.push_back(std::move(b));
    });
    World::Each<ParticleSystem>([&](ParticleSystem& p) {
        if (p.Particles().empty() || !Visibility::InView(camera, frustum, p)) return;
        Blended b{p.sortOrder, glm::length(p.GetTransform().Position() - eye), s.soft, false, {}};
        for (auto& q : p.Particles()) {
            float t = Clamp01(q.age / std::max(q.life, 1e-4f));
            float size = p.size * Lerp(1, p.endSize, t) * 0.5f;
            Quad(b.vertices, q.position, camRight * size, camUp * size, Color::Lerp(p.startColor, p.endColor, t));
        }
        blended.push_back(std::move(b));
    });
    // Every label is laid out before any is gathered: a label whose glyphs
    // fill the atlas clears it, and the glyphs of those laid out before it
    // with it.
    for (int tries = 0; tries < 2; tries++) {
        uint64_t generation = GlyphAtlas::Get().Generation();
        World::Each<TextMesh>([&](TextMesh& tm) {
            if (Visibility::InView(camera, frustum, tm)) tm.Layout();
        });
        if (GlyphAtlas::Get().Generation() == generation) break;
    }
    World::Each<TextMesh>([&](TextMesh& tm) {
        if (!Visibility::InView(camera, frustum, tm)) return;
        const TextLayout& layout = tm.Layout();
        Vec2 off = tm.AnchorOffset();
        const Transform& t = tm.GetTransform();
        Vec3 scale = t.LossyScale();
        Vec3 right = (tm.billboard ? camRight : t.Rotation() * Vec3(1, 0, 0)) * scale.x;
        Vec3 up = (tm.billboard ? camUp : t.Rotation() * Vec3(0, 1, 0)) * scale.y;
        Vec3 origin = t.Position();
        float distance = glm::length(origin - eye);
        auto at = [&](float x, float y) { return origin + right * (x - off.x) + up * (y - off.y); };
        for (const GlyphQuad& q : layout.quads) {
            GLuint tex = Bind(q.texture.Get());
            if (blended.empty() || blended.back().texture != tex || blended.back().distance != distance)
                blended.push_back({tm.sortOrder, distance, tex, false, {}});
            auto& v = blended.back().vertices;
            v.push_back({at(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, q.color});
            v.push_back({at(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, q.color});
            v.push_back({at(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, q.color});
            v.push_back({at(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, q.color});
        }
    });
    std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.distance > b.distance;
    });

    glUseProgram(s.flat.id);
    glUniformMatrix4fv(s.flat.U("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(s.flat.U("uTex"), 0);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Shadows lie on the ground under everything else that is blended.
    DrawFlat(shadows, s.blob, false);
    // Neighbours with the same picture go in one call.
    for (size_t i = 0; i < blended.size();) {
        std::vector<FlatVertexData> batch = std::move(blended[i].vertices);
        size_t j = i + 1;
        for (; j < blended.size() && blended[j].texture == blended[i].texture && blended[j].flipV == blended[i].flipV &&
               blended[j].sortOrder == blended[i].sortOrder;
             j++)
            batch.insert(batch.end(), blended[j].vertices.begin(), blended[j].vertices.end());
        DrawFlat(batch, blended[i].texture, blended[i].flipV);
        i = j;
    }
    World::Each<LineRenderer>([&](LineRenderer& r) {
        if (!Visibility::InView(camera, frustum, r)) return;
        std::vector<FlatVertexData> v;
        std::vector<uint32_t> idx;
        Ribbon(v, idx, r, eye);
        DrawFlat(v, s.white, false, GL_TRIANGLES, &idx);
    });
    glDepthMask(GL_TRUE);
}

void DrawOverlay() {
    auto& s = S();
    UiDrawList& list = UiOverlay::Current();
    if (list.runs.empty()) return;
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.flat.id);
    Mat4 ortho = glm::ortho(0.f, float(s.width), 0.f, float(s.height), -1.f, 1.f);
    glUniformMatrix4fv(s.flat.U("uViewProj"), 1, GL_FALSE, &ortho[0][0]);
    glUniform1i(s.flat.U("uTex"), 0);
    std::vector<FlatVertexData> verts;
    verts.reserve(list.vertices.size());
    for (auto& v : list.vertices) verts.push_back({{v.position, 0}, v.uv, v.color});
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertexData)), verts.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.flatIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (auto& run : list.runs) {
        if (run.indexCount == 0) continue;
        if (run.clipped) {
            glEnable(GL_SCISSOR_TEST);
            int x0 = static_cast<int>(std::floor(run.clip.x)), y0 = static_cast<int>(std::floor(run.clip.y));
            int x1 = static_cast<int>(std::ceil(run.clip.x + run.clip.width));
            int y1 = static_cast<int>(std::ceil(run.clip.y + run.clip.height));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Texture* t = run.texture.Get();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Bind(t));
        glUniform1f(s.flat.U("uFlipV"), t && t->renderTarget ? 1.f : 0.f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       (void*)(run.firstIndex * sizeof(uint32_t)));
        s.stats.drawCalls++;
        s.stats.triangles += static_cast<int>(run.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
}

bool Alive(uint64_t key) {
    handles::Id id{static_cast<uint32_t>(key & 0xFFFFFFFFu), static_cast<uint32_t>(key >> 32)};
    return handles::Resolve(id) != nullptr;
}

/// Frees the buffers of meshes and targets whose assets are gone.
void Sweep() {
    auto& s = S();
    std::erase_if(s.uploaded, [](const Ref<Texture>& t) { return !t.Get(); });
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (Alive(it->first)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = s.meshes.erase(it);
    }
    for (auto it = s.targets.begin(); it != s.targets.end();) {
        if (Alive(it->first)) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.depth);
        glDeleteTextures(1, &it->second.texture);
        it = s.targets.erase(it);
    }
}

std::vector<uint8_t> ReadBound(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), flipped(px.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; y++) std::memcpy(&flipped[y * row], &px[(h - 1 - y) * row], row);
    return flipped;
}
} // namespace

std::string Graphics::Init(int msaaSamples) {
    auto& s = S();
    if (s.ready) return {};
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strstr(version, "OpenGL ES 3") == nullptr)
        return std::string("OpenGL ES 3.0 is not available (got ") + (version ? version : "no context") + ")";
    std::string error;
    if (!Link(s.lit, LitVertex, LitFragment, error) || !Link(s.flat, FlatVertex, FlatFragment, error) ||
        !Link(s.smooth, FlatVertex, SmoothFragment, error))
        return error;
    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.flatVao);
    glGenBuffers(1, &s.flatVbo);
    glGenBuffers(1, &s.flatIbo);
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    auto stride = static_cast<GLsizei>(sizeof(FlatVertexData));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertexData, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertexData, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertexData, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.flatIbo);
    const uint8_t white[4] = {255, 255, 255, 255};
    s.white = MakeTexture(1, 1, white, false, false);
    s.blob = MakeSpot(0.45f);
    s.soft = MakeSpot(0.5f);
    if (msaaSamples < 0) {
        // Multisampling doubles the software driver's cost; a GPU does it for little.
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::string name = renderer ? renderer : "";
        bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("swrast") != std::string::npos;
        msaaSamples = software ? 0 : 4;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s.samples = std::min(msaaSamples, static_cast<int>(maxSamples));
    MakeScreen();
    s.ready = true;
    s.hook = Engine::AddHook(Phase::Draw, "render", [] {
        if (S().drawing) DrawFrame();
    });
    return {};
}

void Graphics::Shutdown() {
    auto& s = S();
    if (!s.ready) return;
    Engine::RemoveHook(s.hook);
    // Everything on the GPU goes with the context: a later one starts afresh.
    for (auto& ref : s.uploaded)
        if (Texture* t = ref.Get()) {
            t->gpuHandle = 0;
            t->gpuVersion = 0;
        }
    bool drawing = s.drawing, smoothing = s.smoothing;
    float ground = s.groundHeight;
    s = State{};
    s.drawing = drawing;
    s.smoothing = smoothing;
    s.groundHeight = ground;
}

bool Graphics::Ready() { return S().ready; }

void Graphics::SetScreenSize(int width, int height) {
    auto& s = S();
    width = std::max(1, width);
    height = std::max(1, height);
    Input::SetScreenSize({float(width), float(height)});
    if (s.width == width && s.height == height && s.screenFbo) return;
    s.width = width;
    s.height = height;
    if (s.ready) MakeScreen();
}

int Graphics::ScreenWidth() { return S().width; }
int Graphics::ScreenHeight() { return S().height; }
void Graphics::SetDrawing(bool on) { S().drawing = on; }
bool Graphics::Drawing() { return S().drawing; }
const RenderStats& Graphics::LastFrame() { return S().stats; }
void Graphics::SetGroundHeight(float y) { S().groundHeight = y; }

void Graphics::SetSmoothEdges(bool on) {
    auto& s = S();
    if (s.smoothing == on) return;
    s.smoothing = on;
    if (s.ready) MakeScreen();
}

void Graphics::DrawFrame() {
    auto& s = S();
    if (!s.ready) return;
    auto start = std::chrono::steady_clock::now();
    s.stats = {};
    if (++s.frames % 300 == 0) Sweep();
    auto cameras = World::All<Camera>();
    // Pictures for textures first, so the screen's cameras can show them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        bool ta = a->targetTexture.Get() != nullptr, tb = b->targetTexture.Get() != nullptr;
        return ta != tb ? ta : a->depth < b->depth;
    });
    bool screenCleared = false;
    for (Camera* c : cameras) {
        if (Texture* t = c->targetTexture.Get()) {
            if (t->width <= 0 || t->height <= 0) continue;
            Target& target = TargetOf(*t);
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            DrawCamera(*c, t->width, t->height);
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, DrawFbo());
        if (!screenCleared && !c->clearColor) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        screenCleared = true;
        DrawCamera(*c, s.width, s.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFbo());
    if (!screenCleared) {
        glViewport(0, 0, s.width, s.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Smooth the 3D view, then lay the widgets on top: their text stays crisp.
    if (s.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.screenFbo);
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (s.sceneFbo) {
        SmoothInto();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    DrawOverlay();
    glBindVertexArray(0);
    glFinish();
    s.stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Graphics::Present(int fbWidth, int fbHeight, int x, int y, int width, int height) {
    auto& s = S();
    if (!s.ready) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screenFbo);
    glBlitFramebuffer(0, 0, s.width, s.height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      width == s.width && height == s.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> Graphics::ReadScreen() {
    auto& s = S();
    if (!s.ready) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    return ReadBound(s.width, s.height);
}

bool Graphics::ReadTexture(Texture& t) {
    auto& s = S();
    auto it = s.targets.find(ObjectKey(&t));
    if (!s.ready || it == s.targets.end()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    t.pixels = ReadBound(t.width, t.height);
    return true;
}

std::string Graphics::SavePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h) {
    if (rgba.size() < static_cast<size_t>(w) * h * 4 || w <= 0 || h <= 0) return "no picture to save";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return SDL_GetError();
    int rc = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return rc == 0 ? std::string() : std::string("cannot write ") + file + ": " + IMG_GetError();
}

std::string Graphics::SaveScreenshot(const std::string& file) {
    if (!Ready()) return "nothing is drawn: there is no screen";
    return SavePng(file, ReadScreen(), S().width, S().height);
}

} // namespace bm
