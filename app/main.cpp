// The vellory executable: starts the app on the portrait stage.

#include "engine/app/app.h"
#include "scenes/stage_scene.h"

#include <variant>

int main(int argc, char** argv) {
  auto parsed = engine::App::parseCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  return engine::App::run(std::get<engine::AppOptions>(parsed), [] { scenes::registerStageScene(); });
}
