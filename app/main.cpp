// The vellory executable: starts the app on the portrait stage (or the widget gallery or the
// effects demo), or prints the wallet with `vellory wallet`.

#include "engine/app/app.h"
#include "scenes/effects_demo.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "scenes/widget_gallery.h"
#include "src/assets/wallet_report.h"
#include "src/portrait/portrait_commands.h"

#include <string_view>
#include <variant>

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "wallet") return runWalletReport(argc, argv);
  auto parsed = engine::App::parseCommandLine(argc, argv, "vellory " VELLORY_VERSION);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const auto& options = std::get<engine::AppOptions>(parsed);
  if (!options.tryKind.empty()) PortraitCommands::wearAtStart(options.tryKind, options.tryPicture);
  scenes::registerScriptCommands();
  return engine::App::run(options, [&] {
    if (options.effects) scenes::registerEffectsDemo();
    else if (options.gallery) scenes::registerWidgetGallery();
    else scenes::registerStageScene();
  });
}
