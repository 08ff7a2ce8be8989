/*
 * Keeps one shared host in a function-local static and forwards engine calls to it, turning an
 * exception into a logged warning and a false result; messages the other way go to a scene object
 * looked up by name.
 */
#include "engine/app/host_bridge.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"

#include <exception>
#include <string>

namespace engine {
namespace {

// Built on first use, so install() also works while other files' statics are still being set up.
std::shared_ptr<HostBridge::Host>& installed() {
  static std::shared_ptr<HostBridge::Host> host;
  return host;
}

}  // namespace

void HostBridge::install(std::shared_ptr<Host> host) { installed() = std::move(host); }

HostBridge::Host* HostBridge::host() { return installed().get(); }

bool HostBridge::call(std::string_view method, std::string_view argument) {
  // Held for the call, so a host that installs another one meanwhile is not destroyed
  // while it runs.
  const std::shared_ptr<Host> host = installed();
  if (!host) return false;
  try {
    // A false from the host itself passes through without a log line.
    return host->call(method, argument);
  } catch (const std::exception& e) {
    log::warn("the host failed in {}: {}", method, e.what());
  } catch (...) {
    log::warn("the host failed in {}", method);
  }
  return false;
}

bool HostBridge::sendMessage(std::string_view objectName, std::string_view method, std::string_view argument) {
  GameObject* target = findObject(objectName);
  if (!target) return false;
  target->sendMessage(method, argument);
  return true;
}

}  // namespace engine
