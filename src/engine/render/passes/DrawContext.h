#pragma once
// What the drawing passes share on one GL context: the flat program with its
// stream buffers, the stock pictures, the GPU copies of texture assets and
// the counts of the frame. The frame renderer makes it once the context is
// current and drops it with the context, which takes the GPU objects along.
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace bm {
class EngineObject;
}

namespace bm::draw {

/// The flat program's vertex stage: position, texture corner (flipped on
/// request) and colour. The edge smoothing draws its quad with it too.
extern const char* const FlatVertexSource;

/// A corner of an unlit, blended shape.
struct FlatVertex {
    Vec3 position;
    Vec2 uv; // v down from the top of the picture
    Color color;
};

/// A linked program, its uniforms looked up once each.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
    /// Compiles and links the two stages: an error text, empty on success.
    std::string Link(const char* vertexSource, const char* fragmentSource);
};

/// The key of an asset's GPU copy: its handle's slot and generation.
uint64_t ObjectKey(const EngineObject* o);
/// Whether the asset of such a key is still there.
bool Alive(uint64_t key);
GLuint MakeTexture(int width, int height, const uint8_t* pixels, bool smooth, bool repeat);

class DrawContext {
public:
    /// Needs the current context: an error text, empty on success.
    std::string Init();

    /// The GL texture of a texture asset, uploaded when its pixels changed;
    /// plain white for none.
    GLuint Bind(const Texture* texture);
    /// Notes a texture whose GPU copy was made elsewhere (a camera target),
    /// so that it is forgotten with the context.
    void Adopt(Texture& texture);
    /// Tells every texture with a GPU copy that the copy is gone.
    void ForgetTextures();
    /// Lets go of textures whose assets are gone.
    void Sweep();

    GLuint White() const { return white; }
    /// A round spot fading out to its rim: blob shadows and particles.
    GLuint Blob() const { return blob; }
    GLuint Soft() const { return soft; }

    Program& Flat() { return flat; }
    /// Fills the flat stream buffers and leaves them bound for drawing.
    void StreamFlat(const std::vector<FlatVertex>& vertices, const uint32_t* indices, size_t indexCount);
    /// Draws triangles with the flat program, already in use: quads of four
    /// corners each, or the given indices. Counted in the frame's figures.
    void DrawFlat(const std::vector<FlatVertex>& vertices, GLuint texture, bool flipV,
                  const std::vector<uint32_t>* indices = nullptr);

    void Count(int drawCalls, int triangles) {
        stats.drawCalls += drawCalls;
        stats.triangles += triangles;
    }
    RenderStats& Stats() { return stats; }

private:
    Program flat;
    GLuint flatVao = 0, flatVbo = 0, flatIbo = 0;
    GLuint white = 0, blob = 0, soft = 0;
    std::vector<Ref<Texture>> uploaded; // their GPU copies die with the context
    RenderStats stats;
};

} // namespace bm::draw
