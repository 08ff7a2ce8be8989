/*
 * Collects the functions of three shared libraries, libportal, GIO and GObject, into one table
 * that is loaded on the first call of portalApi() and kept. The table is returned only when all
 * three have opened and bound; otherwise the first failure is returned in its place.
 */
#include "engine/io/detail/portal_api.h"

#include "engine/base/shared_library.h"

namespace engine::detail {
namespace {

Result<PortalApi> load() {
  PortalApi api{};
  // libportal brings GIO and GObject with it; they are asked by name for what is theirs.
  auto portal = SharedLibrary::open("libportal.so.1");
  if (!portal) return makeError(portal.error());
  portal->bind("xdp_portal_new", api.portalNew);
  portal->bind("xdp_portal_open_file", api.openFile);
  portal->bind("xdp_portal_open_file_finish", api.openFileFinish);
  // Each library is checked before the next is opened, so the error belongs to the library that
  // caused it.
  if (Status s = portal->bound(); !s) return makeError(s.error());
  auto gio = SharedLibrary::open("libgio-2.0.so.0");
  if (!gio) return makeError(gio.error());
  gio->bind("g_bus_get", api.busGet);
  gio->bind("g_bus_get_finish", api.busGetFinish);
  gio->bind("g_dbus_connection_call", api.connectionCall);
  gio->bind("g_dbus_connection_call_finish", api.connectionCallFinish);
  gio->bind("g_cancellable_new", api.cancellableNew);
  gio->bind("g_cancellable_cancel", api.cancellableCancel);
  gio->bind("g_io_error_quark", api.ioErrorQuark);
  if (Status s = gio->bound(); !s) return makeError(s.error());
  auto gobject = SharedLibrary::open("libgobject-2.0.so.0");
  if (!gobject) return makeError(gobject.error());
  gobject->bind("g_object_unref", api.objectUnref);
  if (Status s = gobject->bound(); !s) return makeError(s.error());
  return api;
}

}  // namespace

const Result<PortalApi>& portalApi() {
  // A local static is initialised once even when threads race to it, and the reference returned
  // stays valid until program exit.
  static const Result<PortalApi> api = load();
  return api;
}

}  // namespace engine::detail
