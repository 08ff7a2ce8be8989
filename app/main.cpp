// The vellory executable: starts the app on the portrait stage (or the widget gallery or the
// effects demo), prints the wallet with `vellory wallet`, moves a saved portrait with
// `vellory export SLOT FILE` and `vellory import FILE`, or draws one into a picture with
// `vellory render`.

#include "app/render_command.h"
#include "app/vellory_identity.h"
#include "engine/app/app.h"
#include "engine/app/process_end.h"
#include "scenes/effects_demo.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "scenes/widget_gallery.h"
#include "src/assets/wallet_report.h"
#include "src/lang/notification_manager.h"
#include "src/portrait/portrait_commands.h"
#include "src/saves/slot_file_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Vellory's own command-line options, beside the engine's.
struct VelloryOptions {
  bool gallery = false;          // the widget gallery instead of the portrait stage
  bool effects = false;          // the effects demo instead of the portrait stage
  std::vector<std::string> tryItem;  // KIND PICTURE: an item worn from the start, to look at it

  void addTo(CLI::App& cli) {
    cli.add_flag("--gallery", gallery, "Show the widget gallery instead of the portrait stage");
    cli.add_flag("--effects", effects, "Show the effects demo instead of the portrait stage");
    cli.add_option("--try", tryItem, "Wear an item from the start: --try KIND PICTURE (e.g. --try glasses glasses_hart)")
        ->expected(2);
    cli.footer(
        "Commands (each with --help):\n"
        "  vellory wallet                          print the stars wallet of a data folder as JSON\n"
        "  vellory export SLOT FILE                write a saved portrait to a portable .vellory file\n"
        "  vellory import FILE                     store a .vellory file as a new saved portrait\n"
        "  vellory render --slot N --out FILE      draw a saved portrait into a PNG or a looping GIF");
  }

  void registerScenes() const {
    if (effects) scenes::registerEffectsDemo();
    else if (gallery) scenes::registerWidgetGallery();
    else scenes::registerStageScene();
  }
};

}  // namespace

int main(int argc, char** argv) {
  engine::AppIdentity::set(velloryIdentity());
  if (argc > 1 && std::string_view(argv[1]) == "wallet") return runWalletReport(argc, argv);
  if (argc > 1 && (std::string_view(argv[1]) == "export" || std::string_view(argv[1]) == "import"))
    return runSlotFileCommand(argc, argv);
  RenderRun render;
  std::vector<char*> renderArgs;
  if (argc > 1 && std::string_view(argv[1]) == "render") {
    render = prepareRender(argc, argv);
    if (render.status >= 0) return render.status;
    for (std::string& a : render.args) renderArgs.push_back(a.data());
    argc = static_cast<int>(renderArgs.size());
    argv = renderArgs.data();
  }

  VelloryOptions own;
  engine::AppConfig config;
  config.identity = velloryIdentity();
  config.description = "Vellory: an animated portrait creator";
  config.version = "vellory " VELLORY_VERSION;
  config.endsProcess = true;
  config.addOptions = [&own](CLI::App& cli) { own.addTo(cli); };
  config.registerScenes = [&own] {
    NotificationManager::reportFailedSettingsWrites();
    own.registerScenes();
  };

  auto parsed = engine::App::parseCommandLine(config, argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  if (own.tryItem.size() == 2) PortraitCommands::wearAtStart(own.tryItem[0], own.tryItem[1]);
  scenes::registerScriptCommands();
  const int status = engine::App::run(config, std::get<engine::AppOptions>(parsed));
  if (!render.scriptPath.empty()) std::remove(render.scriptPath.c_str());
  return engine::endProcess(status);
}
