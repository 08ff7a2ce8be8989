#pragma once
// The renderer: every GL call of the engine lives in engine/gfx and nowhere else.
// OpenGL 3.3 core on the desktop or OpenGL ES 3.0, the same GLSL ES 3.00 sources.
//
// Contents: RenderTarget, PostPass, FrameDescription, Renderer.

#include "engine/base/math.h"
#include "engine/base/result.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/material.h"
#include "engine/gfx/pixel_area.h"

#include <memory>
#include <vector>

namespace engine {

// An offscreen colour buffer (RGBA8) with a depth and stencil buffer; its texture can be
// sampled. GPU objects are made by the renderer on first use and rebuilt after a context
// loss (the picture itself is lost with the context and must be rendered again).
class RenderTarget {
 public:
  // Sizes below 1 x 1 are raised to 1 (with a warning).
  static std::shared_ptr<RenderTarget> create(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  // A texture that samples this target (valid for drawing after the target was rendered).
  const TexturePtr& texture() const { return texture_; }

  struct GpuState {
    unsigned framebuffer = 0, color = 0, stencil = 0;
    std::uint32_t context = 0;
  };
  GpuState& gpu() const { return gpu_; }

 private:
  RenderTarget(int width, int height);
  int width_, height_;
  TexturePtr texture_;
  mutable GpuState gpu_;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

// One full-screen pass: its material's shader reads the previous image as _MainTex and
// gets `uniform vec4 _MainTex_TexelSize` (1/w, 1/h, w, h) and `uniform float _Time`. The
// vertex stage gets the usual attributes (a quad over the target's pixels, uv 0 to 1), so
// Shader::uiVertexSource() serves. Passes overwrite (no blending). A pass without a material,
// or whose shader does not build, copies the image through unchanged.
struct PostPass {
  MaterialPtr material;
};

struct FrameDescription {
  RenderTarget* target = nullptr;  // nullptr renders to the window's framebuffer
  int width = 0, height = 0;       // pixels of the target; 0 with a target: the target's size
  Color clearColor = Color::black();
  const DrawList* drawList = nullptr;
  std::vector<PostPass> postPasses;  // applied in order after the draw list
  const DrawList* overlay = nullptr;  // drawn (blended) over the post passes' result
  float time = 0;                    // seconds, passed to shaders as _Time
  // Draws into a picture the renderer keeps between frames, redrawing only the part where
  // the draw list differs from the last such frame (DamageTracker), and copies the picture
  // to the target. The lowest meshes, when they stay still for a few frames, are drawn
  // once into a picture of their own and copied from there (StillLayers). Frames with post
  // passes are drawn whole.
  bool retained = false;
  // Retained frames only: the target's own pixels are those of the retained frame this many
  // frames back (a window's back buffer: Window::backBufferAge), 0 when they are unknown.
  // The frame is then drawn straight into the target, repairing what changed since
  // (DamageHistory), with no picture kept aside. -1: the target's pixels are not known.
  int backBufferAge = -1;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Call once a GL context is current (OpenGL 3.3 or OpenGL ES 3.0 at least). Compiles the
  // built-in shaders; a second call does nothing.
  Status init();
  // The GL context was lost and a new one is current: every GPU object is rebuilt lazily.
  // The old context's names are forgotten, never deleted (they may be reused by the new one).
  void contextRestored();

  // Draws a frame: first deletes the GL names of objects destroyed since the last frame,
  // uploads textures whose pixels changed, clears colour and stencil, draws the list with
  // target pixels as coordinates (origin bottom left), then runs the post passes (through
  // two internal targets of the frame's size). Shader compile errors are logged once and
  // the command is skipped.
  void render(const FrameDescription& frame);
  // Reads width x height pixels from the bottom left corner of the last rendered target
  // (nullptr: the window's back buffer, so call it before swapping) as RGBA8 rows from the
  // top. A target that was never rendered reads as an empty image.
  ImageData readPixels(RenderTarget* target, int width, int height);

  // The next retained frame is drawn whole.
  void discardRetained();
  // Whether retained frames take their still lowest layers from a picture of them (on by
  // default; off draws every layer of every redraw, for comparisons).
  void keepStillLayers(bool on);

  // Waits until the GPU has carried out everything submitted so far (benchmarks, captures).
  void finish();

  // Everything the last render() submitted, post passes included (four vertices each).
  // A retained frame that found nothing changed submits no draws.
  // shadedPixels: the area of every triangle drawn, in target pixels (a full-screen quad is
  // width x height), so shadedPixels / (width x height) is the frame's overdraw in screens.
  // Parts of pictures hidden by later opaque ones, or outside the redrawn part of a retained
  // frame, are not drawn and not counted.
  struct Stats {
    int drawCalls = 0;
    int vertices = 0;
    double shadedPixels = 0;
    double opaquePixels = 0;  // of shadedPixels, those drawn with blending off
    // Pixels of the redrawn part copied from the picture of still layers (StillLayers)
    // instead of cleared and drawn; not counted in shadedPixels.
    double copiedPixels = 0;
    // The pixels drawn afresh: the whole target, or the changed part of a retained frame
    // (a window that shows parts need show only this).
    PixelArea redrawn;
  };
  const Stats& lastFrameStats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Stats stats_;
};

}  // namespace engine
