// Lit meshes: renderers with equal mesh and material go in one instanced call,
// opaque groups first, then the transparent ones without writing depth. Each
// renderer with a blob shadow leaves a spot on the ground in the camera's queue.
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/passes/RenderPass.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <unordered_map>

namespace bm::draw {
namespace {

// Locations 5 to 8 are the model matrix's columns, 9 the tint and 10 the atlas cell (corner, then
// size). Mesh v runs upwards and is flipped: with cell (0.5, 0, 0.5, 0.5), uv (0, 1) lands on
// (0.5, 0).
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

// The texture's alpha picks between the two colours: where it is 1 on a textured corner, texture
// times material replaces the vertex colour, and where it is 0 the vertex colour shows. Output
// alpha comes from vertex and material colour alone, so a clear texel makes no hole. The sky term
// scales ambient from 0.75 on faces pointing down to 1 on those pointing up.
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

// Uploaded as it stands, one record per renderer. MakeArrays reads the matrix from offset 0, so
// model must stay the first field.
struct Instance {
    Mat4 model;
    Color color;
    Vec4 cell;
};

// A vao of 0 means that the GL objects have not been made yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    GLsizei count = 0;
};

// Draw runs in a fixed order: Gather fills the groups, SetUp sets program and state, DrawGroup
// issues the calls. Groups last for one camera, while the uploaded meshes stay until Sweep finds
// their assets gone.
class MeshPass final : public RenderPass {
public:
    Stage When() const override { return Stage::Solid; }

    std::string Init(DrawContext&) override {
        if (std::string error = lit.Link(LitVertex, LitFragment); !error.empty()) return error;
        // Needed before any mesh is uploaded, since MakeArrays ties every vertex array to this one
        // buffer.
        glGenBuffers(1, &instanceVbo);
        return {};
    }

    void Draw(CameraView& view, DrawContext& context) override {
        Gather(view);
        SetUp(view);
        for (bool transparent : {false, true}) {
            // Transparent groups are still tested against the opaque depth but do not hide one
            // another. The loop ends with depth writes off.
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            for (auto& g : groups) {
                // A renderer without a material counts as opaque; a group without a mesh is
                // skipped.
                bool isTransparent = g.material && g.material->transparent;
                if (isTransparent == transparent && g.mesh) DrawGroup(g, context);
            }
        }
        // The groups hold plain pointers to assets and this camera's instances, so nothing may
        // carry over to the next Draw.
        groups.clear();
        groupIndex.clear();
    }

    void Sweep() override {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (Alive(it->first)) {
                ++it;
                continue;
            }
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase gives the next entry, so the loop must not advance again here.
            it = meshes.erase(it);
        }
    }

private:
    struct Group {
        const Mesh* mesh;
        const Material* material;
        std::vector<Instance> instances;
    };

    void Gather(CameraView& view) {
        World::Each<MeshRenderer>([&](MeshRenderer& r) {
            if (!view.InView(r)) return;
            Mesh* mesh = r.GetMesh();
            const Material* material = r.material.Get();
            uint64_t key = ObjectKey(mesh) * 1000003u ^ ObjectKey(material);
            // Offers the next free index: a new key keeps it and the group is pushed right after,
            // while a known key returns the index it already had.
            auto [it, fresh] = groupIndex.try_emplace(key, groups.size());
            if (fresh) groups.push_back({mesh, material, {}});
            Vec4 cell = material ? material->CellRect(r.atlasCell) : Vec4(0, 0, 1, 1);
            groups[it->second].instances.push_back({r.GetTransform().LocalToWorld(), r.color, cell});
            if (r.blobShadow > 0) {
                // On the ground below, smaller and fainter the higher the thing is.
                Vec3 p = r.GetTransform().Position();
                // Clamped so that things below ground level keep a full spot. At 5 above it, fade
                // is 1 / (1 + 1) = 0.5: half the radius, and an alpha of 0.25.
                float height = std::max(0.f, p.y - view.groundHeight);
                float fade = 1 / (1 + 0.2f * height);
                float rad = r.blobShadow * fade;
                // Lifted by 0.02 so that the spot does not share its depth with ground at that
                // height.
                Quad(view.shadows, {p.x, view.groundHeight + 0.02f, p.z}, {rad, 0, 0}, {0, 0, rad},
                     Color(0.1f, 0.12f, 0.25f, 0.5f * fade));
            }
        });
    }

    void SetUp(const CameraView& view) {
        auto lights = World::All<Light>();
        // Only the first light counts; without one, a fixed sun and ambient colour stand in.
        Light* light = lights.empty() ? nullptr : lights.front();
        // The shader takes the dot product with a vector towards the light, hence the minus.
        Vec3 sunDir = light ? -light->Direction() : SafeNormalize(Vec3(0.3f, 1, 0.2f));
        Color sun = light ? light->color : Color(1, 0.96f, 0.88f);
        float intensity = light ? light->intensity : 1;
        Color ambient = light ? light->ambient : Color(0.55f, 0.62f, 0.75f);
        // glUniform calls write to the program in use, so this comes before them.
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.U("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
        glUniform3f(lit.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(lit.U("uSun"), sun.r * intensity, sun.g * intensity, sun.b * intensity);
        glUniform3f(lit.U("uAmbient"), ambient.r, ambient.g, ambient.b);
        glUniform1i(lit.U("uTex"), 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // The view mirrors one axis, so outward faces come out clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_BLEND);
        // Alpha adds up as coverage: 0.5 drawn over 1 gives 0.5 + 1 * 0.5 = 1. With the colour
        // factors it would give 0.75 and leave an opaque target partly see-through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void DrawGroup(const Group& g, DrawContext& context) {
        GpuMesh& gpu = Upload(*g.mesh);
        if (gpu.count == 0) return;
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Refilled for each group; every mesh's vertex array refers to this buffer by name and so
        // reads the new records.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instances.size() * sizeof(Instance)),
                     g.instances.data(), GL_STREAM_DRAW);
        Color mc = g.material ? g.material->color : Color::White();
        glUniform4f(lit.U("uMaterial"), mc.r, mc.g, mc.b, mc.a);
        glUniform1f(lit.U("uLit"), !g.material || g.material->lit ? 1.f : 0.f);
        // Comes before Bind, which may itself bind and upload on the active unit. Without a
        // texture Bind gives white, so textured parts show the plain material colour.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, context.Bind(g.material ? g.material->texture.Get() : nullptr));
        auto instances = static_cast<GLsizei>(g.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr, instances);
        // 36 indices and 10 instances count as 120 triangles in one call.
        context.Count(1, gpu.count / 3 * instances);
    }

    /// The mesh's GPU copy, uploaded again when the mesh changed.
    GpuMesh& Upload(const Mesh& mesh) {
        // Creates an empty record for a mesh seen for the first time.
        GpuMesh& g = meshes[ObjectKey(&mesh)];
        if (g.vao && g.version == mesh.Version()) return g;
        if (!g.vao) MakeArrays(g);
        // Must come before the index buffer is bound, or that binding would go into another mesh's
        // vertex array.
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

    /// A mesh's vertex arrays: its own corners, and one instance record per renderer.
    void MakeArrays(GpuMesh& g) {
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
        // The pointers set from here on read from the instance buffer, no longer from the mesh's
        // corners.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        auto istride = static_cast<GLsizei>(sizeof(Instance));
        for (int i = 0; i < 4; i++) {
            glEnableVertexAttribArray(5 + i);
            // A mat4 attribute takes four locations, one vec4 column each; i = 2 feeds location 7
            // with the third column.
            glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, istride, (void*)(sizeof(Vec4) * i));
            // A divisor of 1 moves on once per instance, not once per corner.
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

    Program lit;
    GLuint instanceVbo = 0;
    // Keyed by ObjectKey, which lets Sweep ask whether the asset still exists without touching it.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    // The groups of the camera being drawn.
    std::unordered_map<uint64_t, size_t> groupIndex;
    std::vector<Group> groups;
};

} // namespace

std::unique_ptr<RenderPass> MakeMeshPass() { return std::make_unique<MeshPass>(); }

} // namespace bm::draw
