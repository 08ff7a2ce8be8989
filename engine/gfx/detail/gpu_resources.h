#pragma once
// Bookkeeping shared by the GPU-side objects of engine/gfx: context numbers and the list of
// GL names waiting for deletion.
//
// A context number identifies one GL context for the lifetime of the process. Every GPU copy
// records the number of the context it was made in; a renderer that finds another number
// makes a new copy. Objects may be destroyed while no context is current (or after the
// context that owns their names is gone), so their names go to a pending list that the
// renderer drains at the start of a frame, deleting only the names of its own context.

#include <cstdint>
#include <vector>

namespace engine::detail {

// A number never handed out before; 0 is never returned, so 0 means "no GPU copy".
std::uint32_t newContextNumber();

enum class GpuObjectKind { Texture, Framebuffer, Renderbuffer };

struct PendingDeletion {
  GpuObjectKind kind;
  unsigned name;
  std::uint32_t context;
};

// Thread safe: the last reference to a texture may be dropped by a loader thread.
void queueGpuDeletion(GpuObjectKind kind, unsigned name, std::uint32_t context);
// Removes and returns everything queued so far.
std::vector<PendingDeletion> takeGpuDeletions();

}  // namespace engine::detail
