/*
 * Draws lists of textured 2D triangles through OpenGL into the window or a render target. A frame
 * takes one of three ways: repairing the changed area straight in a target of known age, repairing
 * a kept picture and blitting it across, or drawing everything, with post passes bouncing between
 * two internal targets. All three go through drawList(), which culls hidden parts, uploads
 * pictures and issues the draw calls, with program, blend and stencil state cached in Impl. GL
 * names carry a context number, so names of a lost context are neither used nor deleted. init()
 * must succeed with a context current before anything is drawn, and contextRestored() rebuilds the
 * GL objects after a loss.
 */
#include "engine/gfx/renderer.h"

#include "engine/base/log.h"
#include "engine/gfx/damage_history.h"
#include "engine/gfx/damage_tracker.h"
#include "engine/gfx/detail/builtin_shaders.h"
#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/detail/still_picture.h"
#include "engine/gfx/occlusion_culler.h"
#include "engine/gfx/still_layers.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <malloc.h>
#include <unordered_map>

namespace engine {

// ---------------------------------------------------------------------------------------
// RenderTarget

RenderTarget::RenderTarget(int width, int height)
    : width_(width), height_(height),
      texture_(new Texture(ImageData{width, height, {}}, "render target", true)) {}

// Makes no GL object yet: the framebuffer and its attachments come from ensureTarget() when the
// target is first drawn into. Sizes below 1 are raised side by side, so 0 x 50 becomes 1 x 50.
std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height) {
  if (width < 1 || height < 1) {
    log::warn("render target of {} x {} pixels requested; using at least 1 x 1", width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
  }
  return std::shared_ptr<RenderTarget>(new RenderTarget(width, height));
}

// The colour texture is the Texture's own GL name and goes away with it.
RenderTarget::~RenderTarget() {
  // The names are queued rather than deleted, because the owning context need not be current here.
  // drainDeletions() deletes them later if their context number still matches.
  detail::queueGpuDeletion(detail::GpuObjectKind::Framebuffer, gpu_.framebuffer, gpu_.context);
  detail::queueGpuDeletion(detail::GpuObjectKind::Renderbuffer, gpu_.stencil, gpu_.context);
}

// ---------------------------------------------------------------------------------------
// Renderer

namespace {

// Unknown means the GL state cannot be relied on; it equals none of the states drawing asks for,
// so the next setBlend() issues its GL calls.
enum class BlendState { Unknown, Off, Alpha, Additive };

// What setStencil() last set. A wanted ref comes from an 8-bit value, 0 to 255, so it can never
// equal the -1 of a fresh state and the first call after a reset reaches GL.
struct StencilState {
  int ref = -1;  // -1: unknown
  bool writes = false;
  bool operator==(const StencilState&) const = default;
};

// Upper bound for the units used even where the GPU reports more; createObjects() clamps to it.
constexpr int kMaxTextureUnits = 16;
// Two frames may be queued while the next is prepared; a higher value would let more stream
// buffers pile up in the driver.
constexpr std::size_t kMaxFramesInFlight = 2;
constexpr GLuint64 kFenceTimeoutNs = 1'000'000'000;  // a hung GPU must not hang the program

// The returned strings are literals, so callers may keep the pointer. They also form the log key
// in reportGlErrors(), which gives each kind of error its own single warning.
const char* glErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown GL error";
  }
}

// Records the layout in the vertex array that is bound, reading from the buffer bound to
// GL_ARRAY_BUFFER. Both must therefore be bound before the call.
void setVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(detail::kPositionAttribute);
  glVertexAttribPointer(detail::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(detail::kUvAttribute);
  glVertexAttribPointer(detail::kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(detail::kColorAttribute);
  // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 0 as 0.0.
  glVertexAttribPointer(detail::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

// GL rows run from the bottom, ImageData rows from the top.
void flipRows(const std::uint8_t* source, std::uint8_t* target, int width, int height) {
  // Four bytes per pixel with no padding between rows. With a height of 3, row 0 goes to row 2,
  // row 1 stays and row 2 goes to row 0, so the same function serves uploads and read-backs. The
  // two buffers must not overlap.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(target + static_cast<std::size_t>(height - 1 - y) * row,
                source + static_cast<std::size_t>(y) * row, row);
  }
}

// Uploads a texture's pixels into the bound GL texture. Decoded pictures arrive with their
// bottom row first and go up as they are; pixels kept with the top row first are flipped
// through a copy (they are the small pictures the engine draws itself).
void uploadPixels(const Texture& texture) {
  // Filled in by the call below, which reports how the pixels it returns are ordered.
  RowOrder order = RowOrder::TopFirst;
  const ImageData& image = texture.uploadPixels(order);
  if (order == RowOrder::BottomFirst) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // glTexImage2D has copied the pixels by the time it returns, so the CPU copy can go now.
    // Releasing it any earlier would leave the upload reading freed memory.
    texture.releaseUploadPixels();
    return;
  }
  std::vector<std::uint8_t> flipped(image.rgba.size());
  flipRows(image.rgba.data(), flipped.data(), image.width, image.height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, flipped.data());
}

// glGetError hands out one recorded error and clears it, so the loop runs until none is left;
// otherwise a leftover would be blamed on a later frame.
void reportGlErrors() {
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    log::warnOnce(std::string("renderer.glerror.") + glErrorName(error),
                  std::string("drawing a frame raised ") + glErrorName(error));
  }
}

// The pixels a command's triangles cover (overlaps counted as often as they are drawn).
double triangleArea(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                    const DrawCommand& command) {
  // Half the cross product of two edges is a triangle's area: (0,0), (10,0), (0,10) gives 100 *
  // 0.5 = 50. The absolute value makes the winding irrelevant.
  double area = 0;
  // Widened before adding, so the sum cannot wrap. With firstIndex 6 and indexCount 6 the end is
  // 12, and the loop visits the triangles at 6 and 9. drawList() has checked the range against the
  // index buffer before calling.
  const std::size_t end = static_cast<std::size_t>(command.firstIndex) + command.indexCount;
  for (std::size_t i = command.firstIndex; i + 2 < end; i += 3) {
    const Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
               c = vertices[indices[i + 2]].position;
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
  }
  return area;
}

// A deferred picture whose pixels the GPU does not hold yet (in this version).
bool awaitsUpload(const Texture* texture, std::uint32_t context) {
  // Pictures that are not deferred have nothing to wait for; bindTexture() uploads them when they
  // are drawn.
  if (!texture || !texture->isDeferred()) return false;
  const Texture::GpuState& gpu = texture->gpu();
  return gpu.context != context || gpu.name == 0 || gpu.version != texture->version();
}

// Starts decoding every picture of the list that is not on the GPU yet, so that they decode
// side by side on the workers while the first of them uploads.
void prefetchTextures(const DrawList& list, std::uint32_t context) {
  // Goes through the uncut list, before culling, so decoding can begin while the culler works.
  for (const DrawCommand& command : list.commands()) {
    if (awaitsUpload(command.texture, context)) command.texture->prefetch();
  }
}

}  // namespace

struct Renderer::Impl {
  // The weak pointer lets a shader die although its program is cached; pruneDeadPrograms() then
  // removes the entry. A failed build stays here with `failed` set, so it is not tried again in
  // each frame.
  struct ProgramEntry {
    std::weak_ptr<Shader> shader;
    detail::GlProgram program;
    bool failed = false;
  };

  // True between a successful createObjects() and a failed rebuild; the public calls that need GL
  // objects check it first.
  bool ready = false;
  bool desktop = true;
  // Number of the current context, compared with the one stamped on textures and targets to tell
  // whether their names are still valid.
  std::uint32_t context = 0;
  SDL_GLContext sdlContext = nullptr;
  // The framebuffer that was bound when the GL objects were created. It stands for the window and
  // may be something other than 0.
  GLint windowFramebuffer = 0;
  // The limits here are placeholders until createObjects() asks the GPU.
  GLint maxTextureSize = 2048;
  GLint maxRenderbufferSize = 2048;
  int textureUnits = 8;

  // The list buffers are refilled for each list drawn, and by copyStill() before it. The quad
  // keeps constant indices and has only its four vertices rewritten.
  GLuint listVao = 0, listVbo = 0, listIbo = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  // Keyed by the shader's id, for shaders that go through programFor().
  std::unordered_map<std::uint64_t, ProgramEntry> programs;
  // UI/Default and UI/Additive for draws that write no stencil: nothing to discard.
  detail::GlProgram uiBlended;
  // Colour targets the post passes alternate between, made by internalTarget() when a frame first
  // needs them.
  RenderTargetPtr ping[2];
  MaterialPtr blitMaterial;
  // The picture of retained frames and what it shows.
  RenderTargetPtr kept;
  // Compares each retained frame with the one before. It must be invalidated whenever the kept
  // picture no longer shows that earlier frame.
  DamageTracker damage;
  DamageHistory history;  // of frames drawn straight into their target
  // Holds the result of the latest cull() call, which drawList() and copyStill() read; another
  // cull replaces it.
  OcclusionCuller culler;
  // The lowest meshes of retained frames that stay still, drawn once and copied from.
  StillLayers still;
  detail::StillPicture stillPicture;
  bool keepStill = true;
  detail::GlProgram stillCopy;  // built when first needed
  bool stillCopyFailed = false;

  // One fence per frame submitted and not yet known to be done, oldest first.
  std::deque<GLsync> framesInFlight;

  // This and the next two mirror GL state so that repeated settings cost nothing. Code that
  // changes the program, blending or stencil must go through them or update them.
  GLuint currentProgram = 0;
  BlendState blend = BlendState::Unknown;
  StencilState stencil;

  Status createObjects();
  void forgetObjects();
  void deleteObjects();
  void drainDeletions();
  void pruneDeadPrograms();
  void resetStateCache();

  const ProgramEntry* programFor(const ShaderPtr& shader);
  GLuint bindTexture(const Texture& texture, int unit);
  GLuint ensureTarget(RenderTarget& target);
  RenderTarget& internalTarget(int index, int width, int height);
  void setBlend(BlendState state);
  void setStencil(std::uint8_t ref, bool writes);
  // False means nothing may be drawn with this material now; the caller has to skip its draw call,
  // since the program or texture in effect would belong to an earlier draw.
  bool useMaterial(const Material& material, const Texture& mainTexture, const Mat4& projection,
                   float time, bool writesStencil = false);
  // The defaults draw the whole list: firstMesh is the first mesh taken, endMesh the one after the
  // last, and the largest size_t stands for no limit.
  void drawList(const DrawList& list, int width, int height, PixelArea area, float time, Stats& stats,
                std::size_t firstMesh = 0, std::size_t endMesh = static_cast<std::size_t>(-1),
                std::optional<GLuint> overStill = std::nullopt);
  void copyStill(GLuint framebuffer, const PixelArea& area, int width, int height, Stats& stats);
  bool drawStill(const FrameDescription& frame, const DrawList& list, std::size_t meshes, int width, int height,
                 Stats& stats);
  void uploadAsDecoded(const std::vector<DrawCommand>& commands);
  void drawFullScreen(const Material& material, const Texture& source, int width, int height,
                      float time, Stats& stats);
  void boundFramesInFlight();
  bool renderRetained(const FrameDescription& frame, GLuint finalFramebuffer, int width, int height,
                      Stats& stats);
  void renderInPlace(const FrameDescription& frame, GLuint finalFramebuffer, int width, int height,
                     Stats& stats);
  void redraw(const FrameDescription& frame, const DrawList& list, GLuint framebuffer, PixelArea area,
              int width, int height, Stats& stats);
};

namespace {

// The meshes below the first that tests or writes the stencil: the picture of still layers
// holds colour only.
std::size_t meshesWithoutStencil(const DrawList& list) {
  std::size_t m = 0;
  for (const DrawMesh& mesh : list.meshes()) {
    const DrawCommand& command = list.commands()[mesh.command];
    // Stops at the first such mesh instead of skipping it, as the picture can only replace an
    // unbroken run from the bottom. With stencil refs 0, 0, 3, 0 and no stencil writes the result
    // is 2, although the fourth mesh uses none.
    if (command.stencilRef != 0 || command.writesStencil) break;
    ++m;
  }
  return m;
}

}  // namespace

// Draws the clear colour and the first `meshes` meshes of the list, whole, into the picture
// of still layers.
bool Renderer::Impl::drawStill(const FrameDescription& frame, const DrawList& list, std::size_t meshes, int width,
                               int height, Stats& stats) {
  // On failure nothing has been drawn, and redraw() falls back to drawing the meshes directly.
  if (!stillPicture.bindForDrawing(width, height, desktop)) return false;
  glViewport(0, 0, width, height);
  // Must come before the clear: glClear obeys the colour mask, which a preceding stencil-writing
  // draw leaves switched off.
  setStencil(0, false);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  // Passes no `overStill`, so the picture being made is not itself built from a copy.
  drawList(list, width, height, {0, 0, width, height}, frame.time, stats, 0, meshes);
  return true;
}

// Clears and draws `area` of the framebuffer (scissored: the rest stays as it was). Where the
// lowest meshes stayed still, `area` starts as a copy of their picture and only the meshes
// above them are drawn.
void Renderer::Impl::redraw(const FrameDescription& frame, const DrawList& list, GLuint framebuffer,
                            PixelArea area, int width, int height, Stats& stats) {
  // firstChanged() belongs to the latest damage.update(), so the callers must run the update for
  // this list before they get here.
  const StillLayers::Plan plan =
      keepStill ? still.plan(damage.firstChanged(), meshesWithoutStencil(list), list.meshes().size()) : StillLayers::Plan{};
  if (plan.release) stillPicture.release();
  // Index of the first mesh still to be drawn. With 5 still meshes and a usable picture drawing
  // starts at mesh 5; whenever the picture fails this drops to 0 and the full list is drawn over
  // the clear colour.
  std::size_t fromPicture = plan.meshes;
  if (plan.draw && !drawStill(frame, list, plan.meshes, width, height, stats)) fromPicture = 0;
  if (fromPicture > 0 && !stillPicture.matches(width, height)) fromPicture = 0;
  // Tells the planner that its picture does not exist, so that later plans do not count on it.
  if (plan.meshes > 0 && fromPicture == 0) still.lost();
  // Tested after the plan has been carried out, so the picture can be made or released even in a
  // frame that changes nothing on screen.
  if (area.empty()) return;
  // Restores the full stencil mask and the colour mask, without which the clears below would leave
  // old stencil values or colours in place.
  setStencil(0, false);
  // Bound here and not earlier, because drawStill() binds the framebuffer of its own picture.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // Multiplied as long long so that a large size cannot overflow int. When the area is the whole
  // frame the scissor stays off, as it would cut nothing.
  const bool part = area.pixels() < static_cast<long long>(width) * height;
  if (part) {
    // The scissor limits glClear as well as the draws, which is what keeps the pixels outside
    // `area` untouched.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
  }
  glClearStencil(0);
  if (fromPicture > 0) {
    // The colour is not cleared: copyStill() fills what the opaque parts of the upper meshes leave
    // open, and those parts overwrite the rest.
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Handing over the framebuffer is what tells drawList() to put the still picture under the
  // remaining meshes.
  drawList(list, width, height, area, frame.time, stats, fromPicture, static_cast<std::size_t>(-1),
           fromPicture > 0 ? std::optional<GLuint>(framebuffer) : std::nullopt);
  // Left on, the scissor would also cut the blit in renderRetained() and the clears of later
  // frames.
  if (part) glDisable(GL_SCISSOR_TEST);
  stats.redrawn = area;
}

// The target holds the frame of `backBufferAge` frames ago: what changed in each frame since
// is drawn again, and no picture is kept aside.
void Renderer::Impl::renderInPlace(const FrameDescription& frame, GLuint finalFramebuffer, int width,
                                   int height, Stats& stats) {
  // Frees the picture's memory while it is not needed. Should a later frame use renderRetained(),
  // it finds none, makes a new one and invalidates the damage.
  kept.reset();
  // A frame without a list is treated as an empty one, so damage is still tracked and the clear
  // colour is still drawn.
  static const DrawList kEmpty;
  const DrawList& list = frame.drawList ? *frame.drawList : kEmpty;
  // This frame's change has to be in the history before repair() is asked, since the target lacks
  // it as well as the changes of the frames it missed.
  history.push(damage.update(list, width, height, frame.clearColor));
  redraw(frame, list, finalFramebuffer, history.repair(frame.backBufferAge, {0, 0, width, height}), width,
         height, stats);
  // redraw() can return before binding the target when there is nothing to repair, so the final
  // framebuffer is bound here in any case.
  glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
}

// Draws the changed part of the kept picture (scissored: the rest of it stays as it was) and
// copies the whole picture to the final framebuffer. False when the kept picture cannot be
// made; the caller then draws the frame whole.
bool Renderer::Impl::renderRetained(const FrameDescription& frame, GLuint finalFramebuffer, int width,
                                    int height, Stats& stats) {
  // A new target holds undefined pixels. Invalidating the damage makes the coming update treat the
  // whole picture as changed instead of only what differs from the last list.
  if (!kept || kept->width() != width || kept->height() != height) {
    kept = RenderTarget::create(width, height);
    damage.invalidate();
  }
  const GLuint framebuffer = ensureTarget(*kept);
  // Nothing was drawn, so the damage record must not claim the picture is current. render() then
  // draws the frame whole into its real target.
  if (framebuffer == 0) {
    damage.invalidate();
    return false;
  }
  history.clear();  // frames drawn here are no record for a back buffer's repair
  static const DrawList kEmpty;
  const DrawList& list = frame.drawList ? *frame.drawList : kEmpty;
  // The update is evaluated as an argument, so it is complete before redraw() asks for the first
  // changed mesh.
  redraw(frame, list, framebuffer, damage.update(list, width, height, frame.clearColor), width, height, stats);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalFramebuffer);
  // Both rectangles are the same size, so GL_NEAREST copies pixel for pixel. Colour alone is
  // copied; the stencil served the drawing of the kept picture.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binds reading and drawing together again; otherwise reads would still come from the kept
  // picture.
  glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
  return true;
}

// A frame's commands are queued by the driver and carried out later; nothing else stops a
// headless run (no vertical sync) from queueing frames, and their memory, without end. Each
// frame leaves a fence; the frame kMaxFramesInFlight back is waited for.
void Renderer::Impl::boundFramesInFlight() {
  // Called after a frame's last draw, so the fence is signalled once all of that frame's work is
  // done.
  framesInFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  // After the third frame the queue holds three fences, so the first is waited for and two remain.
  while (framesInFlight.size() > kMaxFramesInFlight) {
    GLsync oldest = framesInFlight.front();
    framesInFlight.pop_front();
    // The flush bit sends the fence to the GPU if it is still in the command queue, as an unsent
    // fence could never be signalled. The result is not looked at: after the one-second limit the
    // program simply goes on.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
    glDeleteSync(oldest);
  }
}

// Reads the GPU's limits, makes the buffers and builds the built-in programs. Both init() and
// contextRestored() call it, with the context current and the window's framebuffer bound, since
// that binding is taken to be the window.
Status Renderer::Impl::createObjects() {
  // Errors raised before the renderer existed are not its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  windowFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  // Keeps the count between 1 and 16, so unit 0 is there for the main texture even if the query
  // returned nothing.
  textureUnits = std::clamp(static_cast<int>(units), 1, kMaxTextureUnits);

  glGenVertexArrays(1, &listVao);
  glGenBuffers(1, &listVbo);
  glGenBuffers(1, &listIbo);
  // The vertex array must be bound first, because it records the index buffer binding and the
  // attribute layout. It does not record GL_ARRAY_BUFFER, which is why the drawing code binds the
  // vertex buffer again before filling it.
  glBindVertexArray(listVao);
  glBindBuffer(GL_ARRAY_BUFFER, listVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, listIbo);
  setVertexLayout();

  // Two triangles sharing the diagonal from corner 0 to corner 2.
  const std::uint32_t quadIndices[6] = {0, 1, 2, 2, 3, 0};
  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVbo);
  glGenBuffers(1, &quadIbo);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  // Reserves room for four vertices without contents; drawFullScreen() writes them with
  // glBufferSubData, which needs storage of that size to exist.
  glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
  setVertexLayout();
  // Unbound so that a later index buffer binding elsewhere cannot change the quad's vertex array.
  glBindVertexArray(0);
  resetStateCache();

  // The built-ins are compiled now, so a broken driver shows at start-up, not mid-frame.
  for (const ShaderPtr& shader : {Shader::uiDefault(), Shader::uiAdditive(), blitMaterial->shader()}) {
    Result<detail::GlProgram> program =
        detail::buildGlProgram(shader->vertexSource(), shader->fragmentSource(), desktop);
    if (!program) return makeError("built-in shader " + shader->name() + ": " + program.error());
    // Stored under the shader's id, where programFor() finds it without building it again.
    programs[shader->id()] = {shader, std::move(program).value(), false};
  }
  Result<detail::GlProgram> blended =
      detail::buildGlProgram(detail::kUiVertexSource, detail::kUiBlendedFragmentSource, desktop);
  if (!blended) return makeError("built-in shader UI/Blended: " + blended.error());
  // Built from source constants and not from a Shader, so it has no entry in `programs` and is
  // deleted and forgotten separately.
  uiBlended = std::move(blended).value();
  // GL calls report nothing themselves; this catches what failed above, such as a buffer that
  // could not be allocated.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    return makeError(std::string("setting up the renderer raised ") + glErrorName(error));
  }
  return {};
}

// For a lost context: its names are gone with it, nothing to delete.
void Renderer::Impl::forgetObjects() {
  // Fences are dropped without glDeleteSync, since they belonged to the old context. The targets
  // reset below still queue their names, but under the old context number, so drainDeletions()
  // will drop them.
  framesInFlight.clear();
  kept.reset();
  damage.invalidate();
  stillPicture.forget();
  still.lost();
  stillCopy = {};
  listVao = listVbo = listIbo = 0;
  quadVao = quadVbo = quadIbo = 0;
  programs.clear();
  uiBlended = {};
  ping[0].reset();
  ping[1].reset();
}

// Needs the renderer's own context to be current, as the names are deleted directly.
void Renderer::Impl::deleteObjects() {
  for (GLsync fence : framesInFlight) glDeleteSync(fence);
  framesInFlight.clear();
  for (auto& [id, entry] : programs) {
    // An entry whose build failed has no program name and nothing to delete.
    if (entry.program.name) glDeleteProgram(entry.program.name);
  }
  programs.clear();
  if (uiBlended.name) glDeleteProgram(uiBlended.name);
  uiBlended = {};
  if (stillCopy.name) glDeleteProgram(stillCopy.name);
  stillCopy = {};
  const GLuint arrays[2] = {listVao, quadVao};
  const GLuint buffers[4] = {listVbo, listIbo, quadVbo, quadIbo};
  glDeleteVertexArrays(2, arrays);
  glDeleteBuffers(4, buffers);
  listVao = listVbo = listIbo = quadVao = quadVbo = quadIbo = 0;
  ping[0].reset();
  ping[1].reset();
  kept.reset();
  damage.invalidate();
  stillPicture.release();
  // Has to stay last: resetting the targets above only queues their names, and this call is what
  // deletes them in GL.
  drainDeletions();
}

// Names of other (lost) contexts are dropped: in this context the same numbers may belong
// to live objects.
void Renderer::Impl::drainDeletions() {
  for (const detail::PendingDeletion& item : detail::takeGpuDeletions()) {
    if (item.context != context) continue;
    const GLuint name = item.name;
    switch (item.kind) {
      case detail::GpuObjectKind::Texture: glDeleteTextures(1, &name); break;
      case detail::GpuObjectKind::Framebuffer: glDeleteFramebuffers(1, &name); break;
      case detail::GpuObjectKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    }
  }
}

void Renderer::Impl::pruneDeadPrograms() {
  for (auto it = programs.begin(); it != programs.end();) {
    if (it->second.shader.expired()) {
      if (it->second.program.name) glDeleteProgram(it->second.program.name);
      // GL may hand the same number to a program linked later. If the cache still held it,
      // glUseProgram would be skipped for that new program.
      if (currentProgram == it->second.program.name) currentProgram = 0;
      it = programs.erase(it);
    } else {
      ++it;
    }
  }
}

// Makes the next setting of each state reach GL. It runs at the start of a frame because other
// code may have used the context since the last one; 0 is never the name of a linked program.
void Renderer::Impl::resetStateCache() {
  currentProgram = 0;
  blend = BlendState::Unknown;
  stencil = {};
}

// Builds a shader's program at first use. Null means the build failed, now or earlier. The pointer
// stays valid while other programs are added, because an unordered_map does not move its elements,
// but not past pruneDeadPrograms().
const Renderer::Impl::ProgramEntry* Renderer::Impl::programFor(const ShaderPtr& shader) {
  auto it = programs.find(shader->id());
  if (it == programs.end()) {
    Result<detail::GlProgram> program =
        detail::buildGlProgram(shader->vertexSource(), shader->fragmentSource(), desktop);
    // A failed build gets an entry too, so the compiler runs once per shader and not once per
    // draw.
    ProgramEntry entry{shader, {}, !program.ok()};
    if (program) {
      entry.program = std::move(program).value();
    } else {
      log::warnOnce("shader." + std::to_string(shader->id()),
                    "shader '" + shader->name() + "' is not drawn: " + program.error());
    }
    it = programs.emplace(shader->id(), std::move(entry)).first;
  }
  return it->second.failed ? nullptr : &it->second;
}

// Binds the texture to the unit, first bringing its GL copy up to date: a new name where this
// context has none, pixels where the version differs, sampling settings where they changed.
// Returns the GL name, or 0 for a texture beyond the GPU's limit. The unit stays active
// afterwards.
GLuint Renderer::Impl::bindTexture(const Texture& texture, int unit) {
  Texture::GpuState& gpu = texture.gpu();
  if (texture.width() > maxTextureSize || texture.height() > maxTextureSize) {
    log::warnOnce("texture.size." + std::to_string(texture.id()),
                  "texture '" + texture.name() + "' is larger than this GPU allows (" +
                      std::to_string(maxTextureSize) + " pixels a side); it is not drawn");
    return 0;
  }
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  // After a context change the stored name may mean another object or none, so a different context
  // number counts as having no name.
  const bool fresh = gpu.context != context || gpu.name == 0;
  if (fresh) {
    GLuint name = 0;
    glGenTextures(1, &name);
    gpu.name = name;
    gpu.context = context;
    // A version kept from an earlier context must not pass for pixels uploaded under the new name.
    gpu.version = 0;
  }
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  if (gpu.version != texture.version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.isRenderTexture()) {
      // Only the storage is made; the pixels come from drawing into the texture.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    } else if (texture.width() == 0 || texture.height() == 0) {
      // An empty picture gets one transparent pixel, so that sampling it is well defined and adds
      // nothing when blended.
      const std::uint8_t transparent[4] = {0, 0, 0, 0};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
    } else {
      uploadPixels(texture);
    }
    gpu.version = texture.version();
  }
  // A fresh name must be set up even if the recorded settings match. GL's default minifying filter
  // expects mipmaps, and with level 0 alone the texture would be incomplete.
  if (fresh || gpu.filter != texture.filter || gpu.wrap != texture.wrap) {
    const GLint filter = texture.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.filter = texture.filter;
    gpu.wrap = texture.wrap;
  }
  return gpu.name;
}

// Returns the target's framebuffer, making it with a colour texture and a combined depth and
// stencil buffer if this context has none; 0 means it cannot be drawn into. The framebuffer
// binding may or may not change, so callers bind what they need afterwards.
GLuint Renderer::Impl::ensureTarget(RenderTarget& target) {
  RenderTarget::GpuState& gpu = target.gpu();
  if (gpu.context == context && gpu.framebuffer != 0) return gpu.framebuffer;
  if (target.width() > maxRenderbufferSize || target.height() > maxRenderbufferSize) {
    log::warnOnce("target.size", "a render target of " + std::to_string(target.width()) + " x " +
                                     std::to_string(target.height()) +
                                     " pixels is larger than this GPU allows; it is not drawn");
    return 0;
  }
  // Allocates the colour texture at the target's size, which must exist before it can be attached.
  const GLuint color = bindTexture(*target.texture(), 0);
  if (color == 0) return 0;
  GLuint depthStencil = 0, framebuffer = 0;
  glGenRenderbuffers(1, &depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width(), target.height());
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::warnOnce("target.incomplete", "a render target cannot be drawn into (framebuffer status 0x" +
                                           fmt::format("{:x}", status) + ")");
    // The broken framebuffer is unbound before it is deleted. Nothing is stored in the target, so
    // the next call tries again.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    return 0;
  }
  // Recorded only once the framebuffer is complete. The destructor queues these names together
  // with the context number set here.
  gpu.framebuffer = framebuffer;
  gpu.color = color;
  gpu.stencil = depthStencil;
  gpu.context = context;
  return framebuffer;
}

// Returns post target 0 or 1 at the given size. After a change of size the old target is replaced,
// and its GL names wait in the deletion queue until the next frame. The GL side is not made here;
// callers pass the result to ensureTarget().
RenderTarget& Renderer::Impl::internalTarget(int index, int width, int height) {
  RenderTargetPtr& target = ping[index];
  if (!target || target->width() != width || target->height() != height) {
    target = RenderTarget::create(width, height);
  }
  return *target;
}

void Renderer::Impl::setBlend(BlendState state) {
  // Saves the GL calls when neighbouring draws blend alike, and is correct only because drawing
  // changes blending through this method.
  if (state == blend) return;
  blend = state;
  switch (state) {
    case BlendState::Off:
    case BlendState::Unknown: glDisable(GL_BLEND); break;
    case BlendState::Alpha:
      // Straight alpha; coverage accumulates in the target's alpha so that a target read
      // back as a picture keeps its transparency.
      glEnable(GL_BLEND);
      // The separate alpha factors matter: alpha 0.5 drawn over alpha 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75. With the colour factors it would give 0.25 + 0.25 = 0.5, and the target would not
      // gain coverage.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendState::Additive:
      glEnable(GL_BLEND);
      // The target's colour is kept in full and the source added by its alpha: 0.4 at alpha 0.5
      // over 0.3 gives 0.5. Alpha accumulates as in the other mode.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

// Has three modes: write `ref` into the stencil without touching colour, draw colour only where
// the stencil equals a non-zero `ref`, or draw without a stencil test. `writes` wins over the
// value of `ref`.
void Renderer::Impl::setStencil(std::uint8_t ref, bool writes) {
  const StencilState wanted{ref, writes};
  if (wanted == stencil) return;
  stencil = wanted;
  if (writes) {
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // A mask shape marks pixels in the stencil but must not be seen itself.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  } else if (ref != 0) {
    glEnable(GL_STENCIL_TEST);
    // Drawing inside a mask must not change it, so stencil writes are blocked.
    glStencilMask(0x00);
    glStencilFunc(GL_EQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  } else {
    glDisable(GL_STENCIL_TEST);
    // The mask is opened even though the test is off, because glClear obeys it. Left at 0 after a
    // masked draw, it would keep the stencil from being cleared.
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
}

// Makes the material's program current, binds its textures and sets its uniforms. Blending and
// stencil are left to the caller. `_MainTex` comes from the argument, even if the material has a
// parameter of that name.
bool Renderer::Impl::useMaterial(const Material& material, const Texture& mainTexture,
                                 const Mat4& projection, float time, bool writesStencil) {
  const ShaderPtr& shader = material.shader() ? material.shader() : Shader::uiDefault();
  // The two built-in UI shaders can share one program here because additive and alpha drawing
  // differ in blend state, which the caller sets. When stencil is written their own programs are
  // used instead.
  const bool blendsOnly = !writesStencil && (shader == Shader::uiDefault() || shader == Shader::uiAdditive());
  const ProgramEntry* entry = blendsOnly ? nullptr : programFor(shader);
  if (!blendsOnly && !entry) return false;
  // May upload the texture. It fails for one larger than the GPU allows, and then the draw is
  // given up.
  if (bindTexture(mainTexture, 0) == 0) return false;
  const detail::GlProgram& program = blendsOnly ? uiBlended : entry->program;
  if (currentProgram != program.name) {
    glUseProgram(program.name);
    currentProgram = program.name;
  }
  // A uniform the program does not have is passed over; this holds for the others below too.
  if (const auto* u = program.uniform("u_projection")) {
    glUniformMatrix4fv(u->location, 1, GL_FALSE, &projection[0][0]);
  }
  if (const auto* u = program.uniform("_MainTex")) glUniform1i(u->location, 0);
  if (const auto* u = program.uniform("_MainTex_TexelSize")) {
    // A 200 x 100 texture gives (0.005, 0.01, 200, 100). The lower limit of 1 avoids dividing by
    // zero for an empty picture and matches the one pixel uploaded for it.
    const auto w = static_cast<float>(std::max(mainTexture.width(), 1));
    const auto h = static_cast<float>(std::max(mainTexture.height(), 1));
    glUniform4f(u->location, 1.0f / w, 1.0f / h, w, h);
  }
  if (const auto* u = program.uniform("_Time")) glUniform1f(u->location, time);

  // Unit 0 holds the main texture, so 8 units leave 1 to 7 for the material's own textures.
  int unit = 1;
  for (const auto& parameter : material.parameters()) {
    // Named, not a structured binding: the lambda below captures it (clang builds the fuzzers).
    const std::string& name = parameter.first;
    const auto& value = parameter.second;
    if (name == "_MainTex") continue;
    const detail::UniformInfo* u = program.uniform(name);
    if (!u) continue;
    const auto mismatch = [&](const char* kind) {
      log::warnOnce("uniform.type." + shader->name() + "." + name,
                    "material parameter '" + name + "' is a " + kind + " but shader '" +
                        shader->name() + "' declares another type; it is not set");
    };
    if (const float* f = std::get_if<float>(&value)) {
      // The declared type is checked first, since glUniform with the wrong type raises
      // GL_INVALID_OPERATION and leaves the uniform unset. The mismatch is logged once by shader
      // and parameter name.
      if (u->type == GL_FLOAT) glUniform1f(u->location, *f); else mismatch("float");
    } else if (const Vec4* v = std::get_if<Vec4>(&value)) {
      if (u->type == GL_FLOAT_VEC4) glUniform4f(u->location, v->x, v->y, v->z, v->w);
      else mismatch("vector");
    } else if (const Color* c = std::get_if<Color>(&value)) {
      if (u->type == GL_FLOAT_VEC4) glUniform4f(u->location, c->r, c->g, c->b, c->a);
      else mismatch("colour");
    } else if (const TexturePtr* t = std::get_if<TexturePtr>(&value)) {
      if (u->type != GL_SAMPLER_2D) {
        mismatch("texture");
      } else if (unit >= textureUnits) {
        log::warnOnce("uniform.units." + shader->name(),
                      "material of shader '" + shader->name() + "' has more textures than the " +
                          std::to_string(textureUnits) + " units this GPU has; '" + name +
                          "' is not set");
      } else {
        // An unset texture parameter is sampled as white. The unit number advances only for
        // textures that were bound, so skipped ones leave no gaps.
        bindTexture(*t ? **t : *Texture::white(), unit);
        glUniform1i(u->location, unit);
        ++unit;
      }
    }
  }
  return true;
}

// Uploads the pictures the commands draw that are still to go up, each as soon as its
// decoding ends rather than in drawing order: the quick ones go up while the slowest still
// decodes, and each lets go of its CPU pixels early.
void Renderer::Impl::uploadAsDecoded(const std::vector<DrawCommand>& commands) {
  std::vector<const Texture*> waiting;
  for (const DrawCommand& command : commands) {
    // Commands the culler emptied draw nothing, so their pictures are neither waited for nor
    // uploaded.
    if (command.indexCount == 0 || !awaitsUpload(command.texture, context)) continue;
    // A picture used by several commands is listed once; the erase below would otherwise leave its
    // duplicates behind.
    if (std::find(waiting.begin(), waiting.end(), command.texture) == waiting.end()) waiting.push_back(command.texture);
  }
  while (!waiting.empty()) {
    const auto decoded = std::find_if(waiting.begin(), waiting.end(), [](const Texture* t) { return t->arrived(); });
    if (decoded == waiting.end()) {
      // Nothing is ready: pass a short time limit to the first picture's arrived() instead of
      // spinning, then look through all of them again, as a different one may have finished first.
      waiting.front()->arrived(std::chrono::milliseconds(1));
      continue;
    }
    // Binding is what uploads. The picture leaves the list whatever the result, so one too large
    // for the GPU cannot keep the loop going.
    bindTexture(**decoded, 0);
    waiting.erase(decoded);
  }
}

// Puts the picture of still layers back into the parts of `area` that the meshes just culled
// leave uncovered by opaque pixels: one draw, blending off. Where its shader does not build,
// the whole area is blitted into `framebuffer` instead.
void Renderer::Impl::copyStill(GLuint framebuffer, const PixelArea& area, int width, int height, Stats& stats) {
  // Built at first need; a failure is remembered so that the compiler is not run again for each
  // frame.
  if (!stillCopy.name && !stillCopyFailed) {
    Result<detail::GlProgram> program =
        detail::buildGlProgram(detail::kUiVertexSource, detail::StillPicture::kCopyFragmentSource, desktop);
    if (program) {
      stillCopy = std::move(program).value();
    } else {
      stillCopyFailed = true;
      log::warnOnce("still.shader", "the copy of still layers is blitted instead of drawn: " + program.error());
    }
  }
  if (!stillCopy.name) {
    // Unscissored: a driver may copy a blit without scissor as plain memory.
    GLboolean scissored = GL_FALSE;
    glGetBooleanv(GL_SCISSOR_TEST, &scissored);
    glDisable(GL_SCISSOR_TEST);
    stillPicture.copyTo(framebuffer, area);
    stats.copiedPixels += static_cast<double>(area.pixels());
    if (scissored) glEnable(GL_SCISSOR_TEST);
    return;
  }
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  double pixels = 0;
  // Reads the culler's latest result, so this must run after cull() for the same area and before
  // another one. Each rectangle adds 4 vertices and 6 indices; the second has base 4 and indices
  // 4, 5, 6, 6, 7, 4.
  for (const PixelArea& r : culler.uncovered(area)) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const auto x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const auto x1 = static_cast<float>(r.x + r.width), y1 = static_cast<float>(r.y + r.height);
    for (const Vec2 corner : {Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}})
      vertices.push_back({corner, {0, 0}, {255, 255, 255, 255}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    pixels += static_cast<double>(r.pixels());
  }
  // Opaque pixels hide the entire area, so nothing of the picture would be seen.
  if (indices.empty()) return;
  // Borrows the list's buffers and overwrites them, so drawList() has to upload its own vertices
  // after this call, not before.
  glBindVertexArray(listVao);
  glBindBuffer(GL_ARRAY_BUFFER, listVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STREAM_DRAW);
  // This program does not pass through useMaterial(), so the cached name is updated here to keep
  // the next draw from skipping a needed switch.
  if (currentProgram != stillCopy.name) {
    glUseProgram(stillCopy.name);
    currentProgram = stillCopy.name;
  }
  const Mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  if (const auto* u = stillCopy.uniform("u_projection")) glUniformMatrix4fv(u->location, 1, GL_FALSE, &projection[0][0]);
  if (const auto* u = stillCopy.uniform("_MainTex")) glUniform1i(u->location, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, stillPicture.texture());
  // The picture replaces what is there. Blending would let leftovers of the previous frame show
  // through, as the colour was not cleared.
  setBlend(BlendState::Off);
  setStencil(0, false);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.vertices += static_cast<int>(vertices.size());
  stats.copiedPixels += pixels;
}

// Draws what the list shows inside `area` (the rest is cut off by the caller's scissor or
// lies outside the target), leaving out the parts hidden by pictures drawn later. With
// `overStill` (the framebuffer being drawn), the meshes are drawn over the picture of
// still layers, which goes first where they do not hide it.
void Renderer::Impl::drawList(const DrawList& list, int width, int height, PixelArea area, float time,
                              Stats& stats, std::size_t firstMesh, std::size_t endMesh,
                              std::optional<GLuint> overStill) {
  if (list.empty()) return;
  // The order of the steps matters: decoding starts first, culling then decides which pictures are
  // needed, those are uploaded, and the still picture is laid down before this list's vertices go
  // into the shared buffers.
  prefetchTextures(list, context);
  culler.cull(list, width, height, area, firstMesh, endMesh);
  uploadAsDecoded(culler.commands());
  if (overStill) copyStill(*overStill, area, width, height, stats);
  const std::vector<Vertex>& vertices = culler.vertices();
  const std::vector<std::uint32_t>& indices = culler.indices();
  glBindVertexArray(listVao);
  glBindBuffer(GL_ARRAY_BUFFER, listVbo);
  // New storage is given at each upload, so draws already queued from the old contents are not
  // disturbed.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  // Goes to the index buffer recorded in the vertex array bound above.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  stats.vertices += static_cast<int>(vertices.size());

  // One unit per pixel with the origin at the bottom left, so vertex positions are target pixels.
  const Mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                     static_cast<float>(height), -1.0f, 1.0f);
  for (std::size_t c = 0; c < culler.commands().size(); ++c) {
    const DrawCommand& command = culler.commands()[c];
    if (command.indexCount == 0) continue;
    // Keeps GL from reading past the index buffer, and triangleArea() from reading past the
    // vector. With 12 indices, a command at 6 with 6 passes and one at 9 with 6 is skipped.
    if (static_cast<std::size_t>(command.firstIndex) + command.indexCount > indices.size()) {
      log::warnOnce("drawlist.range", "a draw command reaches past the draw list's indices; "
                                      "it is skipped");
      continue;
    }
    // Without a material or texture a command is drawn with the default UI shader in white,
    // leaving the vertex colours.
    const Material& material = command.material ? *command.material : *Material::uiDefault();
    const Texture& texture = command.texture ? *command.texture : *Texture::white();
    if (!useMaterial(material, texture, projection, time, command.writesStencil)) continue;
    const ShaderPtr& shader = material.shader() ? material.shader() : Shader::uiDefault();
    // Opaque pixels replace what is below them, so the cost of reading and mixing the target is
    // saved.
    if (culler.opaque(c)) setBlend(BlendState::Off);
    else setBlend(shader->blend() == BlendMode::Additive ? BlendState::Additive : BlendState::Alpha);
    setStencil(command.stencilRef, command.writesStencil);
    glBindVertexArray(listVao);
    // The last argument is a byte offset into the index buffer, not a pointer: firstIndex 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(command.firstIndex * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    // Measured from whole triangles, so parts cut off by the scissor are counted too.
    const double shaded = triangleArea(vertices, indices, command);
    stats.shadedPixels += shaded;
    if (culler.opaque(c)) stats.opaquePixels += shaded;
  }
}

// Runs one post pass: draws `source` over the whole bound framebuffer with `material`. The source
// must not be the texture being drawn into.
void Renderer::Impl::drawFullScreen(const Material& material, const Texture& source, int width,
                                    int height, float time, Stats& stats) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // Position and texture coordinates both start at the bottom left, so the picture is neither
  // flipped nor shifted.
  const Vertex quad[4] = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                          {{0, h}, {0, 1}, {255, 255, 255, 255}},
                          {{w, h}, {1, 1}, {255, 255, 255, 255}},
                          {{w, 0}, {1, 0}, {255, 255, 255, 255}}};
  const Mat4 projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
  // A pass whose shader does not build copies the picture through, so one broken effect
  // does not blank the screen.
  if (!useMaterial(material, source, projection, time) &&
      !useMaterial(*blitMaterial, source, projection, time)) {
    return;
  }
  // The pass overwrites the target, which is not cleared beforehand and may hold an older picture.
  setBlend(BlendState::Off);
  setStencil(0, false);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.vertices += 4;
  stats.shadedPixels += static_cast<double>(width) * static_cast<double>(height);
}

// Makes no GL call, so a Renderer can exist before there is a context.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// GL objects are deleted only while the context they belong to is current; otherwise they
// went (or will go) with their context.
Renderer::~Renderer() {
  if (impl_->ready && impl_->sdlContext && SDL_GL_GetCurrentContext() == impl_->sdlContext) {
    impl_->deleteObjects();
  }
}

// Checks the context, then creates the GL objects. A second call after success does nothing; after
// a failure `ready` stays false, render() draws nothing and init() can be called again.
Status Renderer::init() {
  if (impl_->ready) return {};
  // Pictures pass through large short-lived buffers on their way to the GPU. Served by their
  // own mappings, they go back to the system when freed; glibc's default would raise the
  // threshold after the first such free and keep later ones in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (!current) return makeError("the renderer needs a current GL context; none is current");
  impl_->desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // Epoxy gives the version as major * 10 + minor: desktop 3.2 is 32 and is refused, while OpenGL
  // ES 3.0 is 30 and passes.
  if (impl_->desktop ? version < 33 : version < 30) {
    return makeError(std::string("the renderer needs OpenGL 3.3 or OpenGL ES 3.0; the context "
                                 "offers ") + (impl_->desktop ? "OpenGL " : "OpenGL ES ") +
                     std::to_string(version / 10) + "." + std::to_string(version % 10));
  }
  // Drawn before the objects are made, so names stamped from here on belong to this context.
  impl_->context = detail::newContextNumber();
  impl_->sdlContext = current;
  // Kept across repeated calls and context changes, as it is not a GL object; only its program is
  // built anew.
  if (!impl_->blitMaterial) impl_->blitMaterial = Material::create(detail::builtinBlitShader());
  if (Status status = impl_->createObjects(); !status) return status;
  impl_->ready = true;
  return {};
}

// Call it with the new context current. The old names are forgotten before the new number is
// taken, and textures and targets then notice the different number and are made again at their
// next use.
void Renderer::contextRestored() {
  if (!impl_->ready) return;
  impl_->forgetObjects();
  impl_->context = detail::newContextNumber();
  impl_->sdlContext = SDL_GL_GetCurrentContext();
  impl_->desktop = epoxy_is_desktop_gl();
  if (Status status = impl_->createObjects(); !status) {
    log::error("the renderer could not be rebuilt on the new GL context: {}", status.error());
    impl_->ready = false;
  }
}

void Renderer::render(const FrameDescription& frame) {
  // Reset before the early returns, so a frame that draws nothing does not report the figures of
  // the last one.
  stats_ = {};
  if (!impl_->ready) {
    log::warnOnce("renderer.ready", "Renderer::render was called before a successful init(); "
                                    "nothing is drawn");
    return;
  }
  int width = frame.width, height = frame.height;
  // If either side is missing, both are taken from the target. A frame for the window has no such
  // fallback and must bring its size.
  if (frame.target && (width <= 0 || height <= 0)) {
    width = frame.target->width();
    height = frame.target->height();
  }
  if (width <= 0 || height <= 0) {
    log::warnOnce("renderer.size", "a frame without a size was rendered; nothing is drawn");
    return;
  }
  Impl& gl = *impl_;
  // These three come before the first draw: names whose owners died are deleted, programs of dead
  // shaders go, and then the state caches are emptied.
  gl.drainDeletions();
  gl.pruneDeadPrograms();
  gl.resetStateCache();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);

  GLuint finalFramebuffer = static_cast<GLuint>(gl.windowFramebuffer);
  if (frame.target) {
    // May leave another framebuffer bound, or none newly bound; each path below binds its own
    // before drawing.
    finalFramebuffer = gl.ensureTarget(*frame.target);
    if (finalFramebuffer == 0) return;
  }
  // Post passes need the complete scene in an internal target, so such frames take neither of the
  // two repairing ways.
  const bool post = !frame.postPasses.empty();
  // A negative age means the contents of the target are not known, and the kept picture is used
  // instead.
  const bool inPlace = frame.retained && !post && frame.backBufferAge >= 0;
  if (inPlace) gl.renderInPlace(frame, finalFramebuffer, width, height, stats_);
  // renderRetained() is tried only when the frame was not drawn in place. If it returns false,
  // control falls through to drawing the frame whole.
  if (inPlace || (frame.retained && !post && gl.renderRetained(frame, finalFramebuffer, width, height, stats_))) {
    glBindVertexArray(0);
    gl.setStencil(0, false);
    gl.boundFramesInFlight();
    reportGlErrors();
    return;
  }
  gl.damage.invalidate();  // drawn elsewhere: the kept picture is behind
  stats_.redrawn = {0, 0, width, height};
  GLuint sceneFramebuffer = finalFramebuffer;
  if (post) {
    // The scene goes into internal target 0, which is the first pass's source.
    sceneFramebuffer = gl.ensureTarget(gl.internalTarget(0, width, height));
    if (sceneFramebuffer == 0) return;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
  glViewport(0, 0, width, height);
  // As in redraw(), the masks must be open before the clear.
  gl.setStencil(0, false);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.drawList) gl.drawList(*frame.drawList, width, height, {0, 0, width, height}, frame.time, stats_);

  // Post passes ping-pong between the two internal targets; the last writes the real one.
  int source = 0;
  // With three passes the way is target 0 to 1, 1 to 0, then 0 to the final framebuffer. With one
  // pass it is target 0 straight to the final one, and target 1 is never made.
  for (std::size_t i = 0; i < frame.postPasses.size(); ++i) {
    const bool last = i + 1 == frame.postPasses.size();
    const int next = 1 - source;
    // The window's framebuffer may be 0; only an internal target can fail to exist.
    GLuint framebuffer = finalFramebuffer;
    if (!last) {
      framebuffer = gl.ensureTarget(gl.internalTarget(next, width, height));
      if (framebuffer == 0) break;
    }
    const TexturePtr image = gl.ping[source]->texture();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const MaterialPtr& material = frame.postPasses[i].material;
    gl.drawFullScreen(material ? *material : *gl.blitMaterial, *image, width, height, frame.time,
                      stats_);
    source = next;
  }
  // Drawn after the passes, straight into the final framebuffer, so the effects do not change it.
  if (frame.overlay) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
    glViewport(0, 0, width, height);
    gl.drawList(*frame.overlay, width, height, {0, 0, width, height}, frame.time, stats_);
  }

  glBindVertexArray(0);
  // Leaves the colour and stencil masks open for whatever uses the context next.
  gl.setStencil(0, false);
  // The fence must follow the frame's last command, or the wait would not cover all of its work.
  gl.boundFramesInFlight();
  reportGlErrors();
}

// For when the kept picture or the window's contents can no longer be relied on; the next retained
// frame is then compared with nothing earlier.
void Renderer::discardRetained() { impl_->damage.invalidate(); }

void Renderer::keepStillLayers(bool on) {
  if (on == impl_->keepStill) return;
  impl_->keepStill = on;
  // Starts planning afresh in both directions, so no earlier count of still meshes is applied to a
  // picture that may be gone.
  impl_->still = {};
  if (impl_->ready && impl_->sdlContext && SDL_GL_GetCurrentContext() == impl_->sdlContext) impl_->stillPicture.release();
}

// Blocks until the GPU has carried out everything submitted so far, unlike the per-frame fences,
// which allow frames to stay queued.
void Renderer::finish() {
  if (impl_->ready) glFinish();
}

// Returns the pixels with the top row first, or an empty image if nothing can be read. It waits
// for the drawing before it to finish and leaves the framebuffer it read bound.
ImageData Renderer::readPixels(RenderTarget* target, int width, int height) {
  ImageData image;
  if (!impl_->ready) {
    log::warnOnce("renderer.read.ready", "Renderer::readPixels was called before a successful "
                                         "init(); nothing is read");
    return image;
  }
  GLuint framebuffer = static_cast<GLuint>(impl_->windowFramebuffer);
  if (target) {
    // A framebuffer name from an earlier context could now belong to something else, so it counts
    // as never rendered.
    if (target->gpu().context != impl_->context || target->gpu().framebuffer == 0) {
      log::warnOnce("renderer.read.target", "readPixels on a render target that was never "
                                            "rendered; nothing is read");
      return image;
    }
    framebuffer = target->gpu().framebuffer;
    // A request for 500 x 500 from a 300 x 400 target yields 300 x 400; the image carries the size
    // actually read.
    width = std::min(width, target->width());
    height = std::min(height, target->height());
  }
  if (width <= 0 || height <= 0) return image;
  // Multiplied as size_t, since width * height * 4 could overflow int.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  image.width = width;
  image.height = height;
  image.rgba.resize(rows.size());
  // GL delivered the bottom row first; flipping restores the row order of ImageData.
  flipRows(rows.data(), image.rgba.data(), width, height);
  return image;
}

}  // namespace engine
