#pragma once
// The desktop portal's functions (libportal) and the parts of GIO they are asked through,
// loaded with the first picture chooser: libportal, GIO, GObject and the half dozen libraries
// they bring stay out of the program's start-up. GLib itself is loaded anyway (the text
// shaper needs it) and is linked as usual.

#include "engine/base/result.h"

#include <libportal/portal.h>

namespace engine::detail {

struct PortalApi {
  decltype(&::xdp_portal_new) portalNew;
  decltype(&::xdp_portal_open_file) openFile;
  decltype(&::xdp_portal_open_file_finish) openFileFinish;
  decltype(&::g_bus_get) busGet;
  decltype(&::g_bus_get_finish) busGetFinish;
  decltype(&::g_dbus_connection_call) connectionCall;
  decltype(&::g_dbus_connection_call_finish) connectionCallFinish;
  decltype(&::g_cancellable_new) cancellableNew;
  decltype(&::g_cancellable_cancel) cancellableCancel;
  decltype(&::g_io_error_quark) ioErrorQuark;
  decltype(&::g_object_unref) objectUnref;
};

// Loads the libraries once (thread-safe); every later call returns the same functions, or
// the same reason why they are not there.
const Result<PortalApi>& portalApi();

}  // namespace engine::detail
