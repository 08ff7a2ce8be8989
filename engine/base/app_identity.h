#pragma once
// The names of the program running on the engine. The engine names what it makes for the
// program after them: the data folder ($XDG_DATA_HOME/<folder>), the configuration files
// ($XDG_CONFIG_HOME/<folder>/<folder>.toml, <folder>.toml among the resources), the installed
// resources (<prefix>/share/<folder>), the log file (<folder>.log), the environment variables
// that override them (<ENV>_DATA_DIR, <ENV>_RESOURCE_DIR, <ENV>_LANGUAGE), the window title
// and the user agent of web requests. The program sets its identity first thing (App::run
// does, from its AppConfig); until then a generic one holds. It is not engine state: the
// context's reset leaves it.

#include <string>
#include <string_view>

namespace engine {

struct AppIdentity {
  std::string name = "Engine";       // shown to people: window title, user agent
  std::string folder = "engine";     // folder and file names
  std::string envPrefix = "ENGINE";  // environment variable names

  // "<envPrefix>_<suffix>", e.g. variable("DATA_DIR").
  std::string variable(std::string_view suffix) const { return envPrefix + "_" + std::string(suffix); }

  static const AppIdentity& current();
  static void set(AppIdentity identity);
};

}  // namespace engine
