/*
 * Draws a frame from the world's cameras into an offscreen screen picture, which Present then
 * copies to the window and ReadScreen reads back. Cameras with a target texture go first, then
 * those of the screen, which draw into a multisampled buffer, a scene picture still to be
 * smoothed, or the screen picture itself. DrawFrame brings the result into the screen picture and
 * lays the widgets over it. Within a camera, the passes fill the view's lists of shadows and
 * blended things, and DrawQueue empties them. Init must succeed before anything is drawn, since it
 * makes the shaders and the buffers.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace bm {
namespace {

using draw::FlatVertex;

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

// Reads the bound framebuffer as RGBA bytes. GL hands over the bottom row first, so the rows are
// copied in reverse and the result starts with the top one: with h = 3, row 0 comes from row 2.
std::vector<uint8_t> ReadBound(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4), flipped(px.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; y++) std::memcpy(&flipped[y * row], &px[(h - 1 - y) * row], row);
    return flipped;
}

/// A colour texture with a depth buffer to draw into.
void MakeDrawable(GLuint& fbo, GLuint texture, GLuint& depth, int width, int height) {
    // The new framebuffer is left bound when this returns. The texture stays the caller's to
    // delete; the framebuffer and the depth buffer are handed back through the references.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

} // namespace

// Returns an empty string on success, else the first error, at which it stops. It needs a current
// GL context.
std::string FrameRenderer::Init(int msaaSamples) {
    // Passes in drawing order: within a stage, the earlier pass draws first.
    passes.push_back(draw::MakeMeshPass());
    passes.push_back(draw::MakeSpritePass());
    passes.push_back(draw::MakeParticlePass());
    passes.push_back(draw::MakeTextPass());
    passes.push_back(draw::MakeLinePass());
    // Ahead of the passes, which are given the context in their own Init.
    std::string error = context.Init();
    if (!error.empty()) return error;
    for (auto& pass : passes)
        if (error = pass->Init(context); !error.empty()) return error;
    if (error = smooth.Link(draw::FlatVertexSource, SmoothFragment); !error.empty()) return error;
    // A negative count means that the choice is made here, by the driver's name; zero or more is
    // taken as asked, up to the driver's limit below.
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
    samples = std::min(msaaSamples, static_cast<int>(maxSamples));
    MakeScreen();
    return {};
}

// Makes the buffers of the screen picture for the current settings and sample count, after
// deleting those of an earlier call. screenFbo needs no reset to 0 because it is always made again
// below; msFbo and sceneFbo do, because their being non-zero is what tells DrawFrame which way the
// picture goes.
void FrameRenderer::MakeScreen() {
    const int w = settings.width, h = settings.height;
    if (screenFbo) {
        glDeleteFramebuffers(1, &screenFbo);
        glDeleteTextures(1, &screenTex);
        glDeleteRenderbuffers(1, &screenDepth);
    }
    if (msFbo) {
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        msFbo = 0;
    }
    if (sceneFbo) {
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneTex);
        glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = 0;
    }
    // Smoothing in the shader stands in for multisampling, so the scene picture is made only when
    // there are no samples to blend.
    if (settings.smoothing && samples <= 1) {
        sceneTex = draw::MakeTexture(w, h, nullptr, true, false);
        MakeDrawable(sceneFbo, sceneTex, sceneDepth, w, h);
    }
    screenTex = draw::MakeTexture(w, h, nullptr, false, false);
    MakeDrawable(screenFbo, screenTex, screenDepth, w, h);
    if (samples > 1) {
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render: multisampling is not available; edges stay hard");
            // The second run sees the unusable msFbo, deletes it and, with samples at 0, skips
            // this branch, so it goes no deeper. It also makes the scene picture if smoothing is
            // on, which the first run left out.
            samples = 0;
            MakeScreen();
        }
    }
}

// Gives the framebuffer that draws into this texture, making it at first use and again when the
// size has changed or the GPU handle is gone. A texture that goes from 256 x 256 to 512 x 256 gets
// a new picture and a new depth buffer at its next draw.
FrameRenderer::Target& FrameRenderer::TargetOf(Texture& t) {
    Target& target = targets[draw::ObjectKey(&t)];
    if (target.fbo && target.width == t.width && target.height == t.height && t.gpuHandle) return target;
    if (target.fbo) {
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteRenderbuffers(1, &target.depth);
    }
    if (t.gpuHandle) glDeleteTextures(1, &t.gpuHandle);
    t.renderTarget = true;
    // Deleting a GL texture does not zero the handle, so this holds only for a texture that had
    // none.
    if (!t.gpuHandle) context.Adopt(t);
    t.gpuHandle = draw::MakeTexture(t.width, t.height, nullptr, t.smooth, false);
    MakeDrawable(target.fbo, t.gpuHandle, target.depth, t.width, t.height);
    target.width = t.width;
    target.height = t.height;
    // Kept here as well, so that Sweep can still free the picture once the asset itself is gone.
    target.texture = t.gpuHandle;
    return target;
}

/// Frees the GPU copies of meshes, textures and targets whose assets are gone.
void FrameRenderer::Sweep() {
    context.Sweep();
    for (auto& pass : passes) pass->Sweep();
    for (auto it = targets.begin(); it != targets.end();) {
        if (draw::Alive(it->first)) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.depth);
        glDeleteTextures(1, &it->second.texture);
        // Erasing gives the next entry, so the iterator moves on only in the other branch.
        it = targets.erase(it);
    }
}

void FrameRenderer::DrawFrame() {
    auto start = std::chrono::steady_clock::now();
    RenderStats& stats = context.Stats();
    // The numbers live in the context, where the draws of this frame add to them; they start from
    // zero here.
    stats = {};
    if (++frames % 300 == 0) Sweep();
    auto cameras = World::All<Camera>();
    // Pictures for textures first, so the screen's cameras can show them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        bool ta = a->targetTexture.Get() != nullptr, tb = b->targetTexture.Get() != nullptr;
        // Any camera with a texture comes before any without, whatever their depths: a texture
        // camera of depth 5 still draws before a screen camera of depth 0. Equal depths keep the
        // order of the list.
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
        // The first screen camera has no picture of this frame beneath it. If it does not clear,
        // black goes in first, or the previous frame would show through; later cameras draw over
        // what is there.
        if (!screenCleared && !c->clearColor) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        screenCleared = true;
        DrawCamera(*c, settings.width, settings.height);
    }
    // Needed when the last camera drew into a texture, or when there was no camera at all.
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFbo());
    if (!screenCleared) {
        glViewport(0, 0, settings.width, settings.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Smooth the 3D view, then lay the widgets on top: their text stays crisp.
    if (msFbo) {
        // The blit merges the samples of each pixel. Source and destination must have the same
        // rectangle for that, which they do, as MakeScreen gives both the same size.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFbo);
        glBlitFramebuffer(0, 0, settings.width, settings.height, 0, 0, settings.width, settings.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (sceneFbo) {
        SmoothInto();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    DrawWidgets();
    glBindVertexArray(0);
    // Waits for the GPU, so that drawMs covers the drawing itself and not just the handing over of
    // commands.
    glFinish();
    stats.drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FrameRenderer::DrawCamera(Camera& camera, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // A clear leaves the depth buffer untouched while depth writes are off, so they must be on
    // before either clear below.
    glDepthMask(GL_TRUE);
    if (camera.clearColor) {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The picture underneath stays, but its depths go, so that nothing in it can hide what
        // this camera draws.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Mat4 viewProj = camera.ViewProjection();
    const Transform& pose = camera.GetTransform();
    draw::CameraView view{
        camera, Frustum(viewProj), viewProj, pose.Position(), pose.Right(), pose.Up(), settings.groundHeight, {}, {}};
    using Stage = draw::RenderPass::Stage;
    for (Stage stage : {Stage::Solid, Stage::Sorted}) {
        for (auto& pass : passes)
            if (pass->When() == stage) pass->Draw(view, context);
    }
    // Only after the solid and sorted stages, since the passes put their shadows and blended
    // things into the view as they draw.
    DrawQueue(view);
    for (auto& pass : passes)
        if (pass->When() == Stage::Overlaid) pass->Draw(view, context);
    // DrawQueue turned depth writes off; later clears need them on.
    glDepthMask(GL_TRUE);
}

/// The camera's blended things: the shadows on the ground, then the rest by
/// sort order and far to near, neighbours with the same picture in one call.
void FrameRenderer::DrawQueue(draw::CameraView& view) {
    auto& blended = view.blended;
    // Items of order 0 at distances 5 and 9 and one of order 1 at 20 come out as 9, 5, 20: the
    // order decides first, then the farther one. Ties stay as the passes added them.
    std::stable_sort(blended.begin(), blended.end(), [](const draw::Blended& a, const draw::Blended& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.distance > b.distance;
    });
    draw::Program& flat = context.Flat();
    glUseProgram(flat.id);
    glUniformMatrix4fv(flat.U("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
    glUniform1i(flat.U("uTex"), 0);
    glDisable(GL_CULL_FACE);
    // Blended pictures leave no depth behind, or a near one could cut a hole into another that
    // overlaps it.
    glDepthMask(GL_FALSE);
    context.DrawFlat(view.shadows, context.Blob(), false);
    for (size_t i = 0; i < blended.size();) {
        // The vertices are moved out, not copied, so the queue is good for one drawing only.
        std::vector<FlatVertex> batch = std::move(blended[i].vertices);
        size_t j = i + 1;
        for (; j < blended.size() && blended[j].texture == blended[i].texture && blended[j].flipV == blended[i].flipV &&
               blended[j].sortOrder == blended[i].sortOrder;
             j++)
            batch.insert(batch.end(), blended[j].vertices.begin(), blended[j].vertices.end());
        // Only neighbours are joined, since fetching a match from further on would break the
        // order: textures A, A, B, A in one sort order take three calls.
        context.DrawFlat(batch, blended[i].texture, blended[i].flipV);
        i = j;
    }
}

/// The widgets' list over the whole screen picture, each run with its clip.
void FrameRenderer::DrawWidgets() {
    UiDrawList& list = UiOverlay::Current();
    if (list.runs.empty()) return;
    glViewport(0, 0, settings.width, settings.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // SmoothInto leaves blending off, so it is set here and not taken as given.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque picture stays opaque: a widget of alpha 0.5 over
    // alpha 1 gives 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw::Program& flat = context.Flat();
    glUseProgram(flat.id);
    // Widget positions are pixels from the bottom left, the same origin that glScissor uses, so
    // the clips need no turning over.
    Mat4 ortho = glm::ortho(0.f, float(settings.width), 0.f, float(settings.height), -1.f, 1.f);
    glUniformMatrix4fv(flat.U("uViewProj"), 1, GL_FALSE, &ortho[0][0]);
    glUniform1i(flat.U("uTex"), 0);
    std::vector<FlatVertex> verts;
    verts.reserve(list.vertices.size());
    for (auto& v : list.vertices) verts.push_back({{v.position, 0}, v.uv, v.color});
    // All runs share this one upload; each then draws its own stretch of the indices.
    context.StreamFlat(verts, list.indices.data(), list.indices.size());
    for (auto& run : list.runs) {
        if (run.indexCount == 0) continue;
        if (run.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards, so that no partly covered pixel is lost: x = 10.4 with a width of
            // 20.2 becomes 10 to 31.
            int x0 = static_cast<int>(std::floor(run.clip.x)), y0 = static_cast<int>(std::floor(run.clip.y));
            int x1 = static_cast<int>(std::ceil(run.clip.x + run.clip.width));
            int y1 = static_cast<int>(std::ceil(run.clip.y + run.clip.height));
            // GL rejects a negative size and would keep the clip of the run before; a size of 0
            // draws nothing.
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Texture* t = run.texture.Get();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, context.Bind(t));
        // A camera's picture has its bottom row first, so its v is turned over; other textures are
        // taken as they are.
        glUniform1f(flat.U("uFlipV"), t && t->renderTarget ? 1.f : 0.f);
        // The last argument is an offset in bytes into the bound index buffer: a first index of 6
        // gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       (void*)(run.firstIndex * sizeof(uint32_t)));
        context.Count(1, static_cast<int>(run.indexCount / 3));
    }
    // A scissor left on would also cut later clears and blits.
    glDisable(GL_SCISSOR_TEST);
}

/// The 3D view, smoothed, into the screen picture.
void FrameRenderer::SmoothInto() {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glViewport(0, 0, settings.width, settings.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The quad replaces the whole picture, so nothing of the old one may be blended in.
    glDisable(GL_BLEND);
    glUseProgram(smooth.id);
    Mat4 unit = glm::ortho(0.f, 1.f, 0.f, 1.f, -1.f, 1.f);
    glUniformMatrix4fv(smooth.U("uViewProj"), 1, GL_FALSE, &unit[0][0]);
    // The size of one pixel in texture coordinates, by which the shader steps to its neighbours:
    // 1/540 across at a width of 540.
    glUniform2f(smooth.U("uTexel"), 1.f / settings.width, 1.f / settings.height);
    glUniform1i(smooth.U("uTex"), 0);
    // The scene texture's rows start at the bottom, as the quad's v does here.
    std::vector<FlatVertex> quad{{{0, 0, 0}, {0, 0}, Color::White()},
                                 {{1, 0, 0}, {1, 0}, Color::White()},
                                 {{1, 1, 0}, {1, 1}, Color::White()},
                                 {{0, 1, 0}, {0, 1}, Color::White()}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    context.StreamFlat(quad, idx, 6);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glUniform1f(smooth.U("uFlipV"), 0.f);
    // A fixed cost of the picture, not counted among the scene's calls.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

// Copies the finished screen picture into the given rectangle of the window, stretching it if the
// sizes differ. The whole window is cleared to black first, so that whatever the rectangle leaves
// free shows as plain bars.
void FrameRenderer::Present(int fbWidth, int fbHeight, int x, int y, int width, int height) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo);
    const int w = settings.width, h = settings.height;
    // At equal size each pixel is copied exactly; otherwise neighbours are mixed to soften the
    // scaling.
    glBlitFramebuffer(0, 0, w, h, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      width == w && height == h ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the picture at the size in the settings, widgets included, without the window's bars or
// scaling. screenFbo has one sample per pixel, which glReadPixels requires.
std::vector<uint8_t> FrameRenderer::ReadScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    return ReadBound(settings.width, settings.height);
}

// Fills the texture's pixels from the GPU, top row first. It gives false, and leaves them alone,
// if no camera has drawn into the texture yet.
bool FrameRenderer::ReadTexture(Texture& t) {
    auto it = targets.find(draw::ObjectKey(&t));
    if (it == targets.end()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    t.pixels = ReadBound(t.width, t.height);
    return true;
}

} // namespace bm
