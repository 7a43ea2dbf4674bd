/*
 * Holds the GL objects that the drawing passes share and carries pixels and vertices to them. Init
 * comes first: it links the flat program, records the vertex layout in one vertex array and makes
 * the stock pictures that the other methods fall back on. Bind turns a texture asset into a GL
 * name, uploading on first use or when the asset's version has moved, and notes it in a list that
 * ForgetTextures and Sweep work through. DrawFlat sends its corners through StreamFlat, draws them
 * and adds to the frame's counts.
 */
#include "engine/render/passes/DrawContext.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>

namespace bm::draw {

// The attribute locations 0, 1 and 2 must match the pointers set in Init. uFlipV is a float used
// as a switch: with 1, a v of 0.25 becomes 0.75; with 0 it stays.
const char* const FlatVertexSource = R"(#version 300 es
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

namespace {

const char* FlatFragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// A failed compile still returns the shader's name, so callers must test the error text and not
// the result. On success the text is left alone, which lets Link pass one string to both stages.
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

/// A round spot, opaque in the middle and fading to nothing at the rim.
GLuint MakeSpot(float hardness) {
    const int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            // Samples at texel centres, so the spot is symmetrical: x = 0 gives about -0.984 and x
            // = 63 gives +0.984.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // With hardness 0.45 the divisor is 0.55: full alpha out to a distance of 0.45, then
            // down to 0 at distance 1. Corners lie beyond 1 and clamp to 0. The floor of 0.05
            // prevents a division by zero at hardness 1.
            float a = Clamp01((1 - d) / std::max(0.05f, 1 - hardness));
            // Smoothstep: 0.25 becomes about 0.156 and 0.5 stays, so the fade has no hard edge at
            // either end.
            a = a * a * (3 - 2 * a);
            uint8_t* p = &px[(y * n + x) * 4];
            // Clear texels are white too, so linear filtering brings no dark fringe into the rim
            // and the vertex colour alone sets the tint.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return MakeTexture(n, n, px.data(), true, false);
}

// Acts on whatever is bound to GL_TEXTURE_2D, so the texture must be bound first. The filters use
// no mipmaps because only level 0 is ever filled.
void SetSampling(const Texture& t) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

} // namespace

// A name the program does not use is stored as -1, which glUniform calls ignore, so it is not
// looked up again either.
GLint Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    return uniforms[name] = glGetUniformLocation(id, name);
}

std::string Program::Link(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, error), f = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!error.empty()) return error;
    id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here; GL keeps it until the program lets go
    // of it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        return std::string("program: ") + log;
    }
    return {};
}

uint64_t ObjectKey(const EngineObject* o) {
    if (!o) return 0;
    auto id = o->HandleId();
    // Widened before the shift so that the generation lands in the upper half: generation 2, index
    // 5 gives 0x0000000200000005.
    return (uint64_t(id.generation) << 32) | id.index;
}

bool Alive(uint64_t key) {
    // Takes the key apart as ObjectKey packed it: index in the low half, generation in the high
    // half.
    handles::Id id{static_cast<uint32_t>(key & 0xFFFFFFFFu), static_cast<uint32_t>(key >> 32)};
    return handles::Resolve(id) != nullptr;
}

// Reads w * h * 4 bytes, tightly packed, and leaves the new texture bound on the active unit.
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

std::string DrawContext::Init() {
    if (std::string error = flat.Link(FlatVertexSource, FlatFragmentSource); !error.empty()) return error;
    glGenVertexArrays(1, &flatVao);
    glGenBuffers(1, &flatVbo);
    glGenBuffers(1, &flatIbo);
    // The vertex array must be bound before the attribute pointers are set, and the vertex buffer
    // too, because each pointer records the buffer bound at that moment.
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(FlatVertex, color));
    // The index buffer binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo);
    const uint8_t opaque[4] = {255, 255, 255, 255};
    // White times the vertex colour is the vertex colour, so untextured shapes need no program of
    // their own.
    white = MakeTexture(1, 1, opaque, false, false);
    blob = MakeSpot(0.45f);
    soft = MakeSpot(0.5f);
    return {};
}

GLuint DrawContext::Bind(const Texture* t) {
    if (!t) return white;
    // The asset stays unchanged in content, but its record of the GPU copy is written below.
    auto* tex = const_cast<Texture*>(t);
    // A render target's picture lives on the GPU, so its pixel array is not consulted; until it
    // has a handle it shows white.
    if (tex->renderTarget) return tex->gpuHandle ? tex->gpuHandle : white;
    // GL would read width * height * 4 bytes, 1024 for a 16 by 16 picture, so a shorter array must
    // not reach the upload. The cast makes the product size_t and not int.
    if (tex->width <= 0 || tex->height <= 0 || tex->pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4)
        return white;
    if (tex->gpuHandle == 0) {
        uploaded.emplace_back(tex);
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
        SetSampling(*tex);
        // An equal size overwrites the storage in place; any other size needs it defined anew,
        // still under the same name.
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

void DrawContext::Adopt(Texture& texture) { uploaded.emplace_back(&texture); }

// Deletes no GL objects. A handle of 0 sends the next Bind down the first upload path, which also
// puts the texture back in the list.
void DrawContext::ForgetTextures() {
    for (auto& ref : uploaded)
        if (Texture* t = ref.Get()) {
            t->gpuHandle = 0;
            t->gpuVersion = 0;
        }
    uploaded.clear();
}

void DrawContext::Sweep() {
    std::erase_if(uploaded, [](const Ref<Texture>& t) { return !t.Get(); });
}

void DrawContext::StreamFlat(const std::vector<FlatVertex>& vertices, const uint32_t* indices, size_t indexCount) {
    // Bound first, since the index buffer below attaches to the current vertex array.
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                 GL_STREAM_DRAW);
}

void DrawContext::DrawFlat(const std::vector<FlatVertex>& v, GLuint texture, bool flipV,
                           const std::vector<uint32_t>* indices) {
    if (v.empty()) return;
    std::vector<uint32_t> quadIndices;
    if (!indices) {
        // Eight corners give 0 1 2 0 2 3 and 4 5 6 4 6 7. Adding 3 to q, not subtracting it from
        // the size, avoids unsigned wrap-around, and an incomplete last quad is left out.
        for (uint32_t q = 0; q + 3 < v.size(); q += 4)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(q + i);
        indices = &quadIndices;
    }
    StreamFlat(v, indices->data(), indices->size());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(flat.U("uFlipV"), flipV ? 1.f : 0.f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices->size()), GL_UNSIGNED_INT, nullptr);
    Count(1, static_cast<int>(indices->size() / 3));
}

} // namespace bm::draw
