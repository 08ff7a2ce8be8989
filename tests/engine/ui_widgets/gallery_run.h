#pragma once
// Runs the widget gallery headless with a script, in a temporary folder of its own.

#include "engine/app/app.h"
#include "scenes/widget_gallery.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace engine::test {

class GalleryRun {
 public:
  explicit GalleryRun(const char* name)
      : dir(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~GalleryRun() {
    if (!keep) std::filesystem::remove_all(dir);
  }
  GalleryRun(const GalleryRun&) = delete;
  GalleryRun& operator=(const GalleryRun&) = delete;

  // The run's exit status.
  int run(const std::string& script, int width, int height) const {
    std::ofstream(dir / "run.vs") << script;
    AppOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.seed = 1;
    o.scriptPath = (dir / "run.vs").string();
    o.dataDir = (dir / "data").string();
    AppConfig config;
    config.registerScenes = scenes::registerWidgetGallery;
    return App::run(config, o);
  }
  std::string file(const char* name) const { return (dir / name).string(); }

  std::filesystem::path dir;
  bool keep = false;  // leave the folder for looking at a failure
};

}  // namespace engine::test
