#pragma once
// The bridge to the host application around the engine: on phones the activity that shows
// advertisements, on the desktop a host that the app installs. The engine calls the host by
// method name; the host answers by sending a named message to a named scene object
// (engine::findObject(name)->sendMessage(method, argument)).
//
// Main thread only: a host whose answers arrive on another thread hands them to the main
// thread before calling sendMessage.

#include <memory>
#include <string_view>

namespace engine {

class HostBridge {
 public:
  class Host {
   public:
    virtual ~Host() = default;
    // Runs the method `method` with `argument` (empty when the method takes none). Returns
    // false when the host has no such method.
    virtual bool call(std::string_view method, std::string_view argument) = 0;
  };

  // Replaces the installed host; nullptr leaves the engine without one.
  static void install(std::shared_ptr<Host> host);
  static Host* host();

  // Calls a host method. Without a host, when the host lacks the method, or when the host
  // fails (an exception, logged as a warning), nothing happens and the result is false.
  static bool call(std::string_view method, std::string_view argument = {});

  // A message from the host: onMessage(method, argument) on every component of the active
  // object named `objectName`. False when no such object exists (the message is dropped).
  static bool sendMessage(std::string_view objectName, std::string_view method, std::string_view argument = {});
};

}  // namespace engine
