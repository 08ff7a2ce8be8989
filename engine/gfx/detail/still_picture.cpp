/*
 * Owns one colour texture and the framebuffer that draws into it. bindForDrawing reuses the pair
 * while the size matches and otherwise replaces it; copyTo then reads from that framebuffer, so it
 * needs an earlier successful bind. Both work on the current GL context.
 */
#include "engine/gfx/detail/still_picture.h"

#include "engine/base/log.h"

#include <epoxy/gl.h>

namespace engine::detail {

const char* const StillPicture::kCopyFragmentSource = R"glsl(#version 300 es
precision highp float;
uniform highp sampler2D _MainTex;
out vec4 fragColor;
void main() {
  fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
}
)glsl";

bool StillPicture::bindForDrawing(int width, int height, bool desktop) {
  if (matches(width, height)) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  release();
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Mesa picks the storage that matches the upload format: BGRA, as its window buffers are.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, desktop ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // Stored before the status check so that release() can delete the pair on failure; framebuffer_
  // is then 0, matches() fails and the next call tries again.
  texture_ = texture;
  framebuffer_ = framebuffer;
  width_ = width;
  height_ = height;
  if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
    log::warnOnce("still.incomplete", "the picture of still layers cannot be drawn into (framebuffer status 0x" +
                                          fmt::format("{:x}", status) + "); every layer is drawn each frame");
    release();
    return false;
  }
  return true;
}

void StillPicture::copyTo(unsigned framebuffer, const PixelArea& area) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  const int x1 = area.x + area.width, y1 = area.y + area.height;
  glBlitFramebuffer(area.x, area.y, x1, y1, area.x, area.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Read and draw were bound apart; this points both at the target again.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void StillPicture::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  forget();
}

}  // namespace engine::detail
