/*
 * Turns the command's options into a temporary script and an argument list for a headless run of
 * the app. Options are parsed and checked first, and a failure there sets status and returns
 * before a script file exists. The script text is then put together in playing order: load the
 * slot, run the user's script, capture. It is written to the temporary folder and named in args,
 * from which the caller starts the app.
 */
#include "app/render_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

RenderRun prepareRender(int argc, char** argv) {
  RenderRun run;
  std::optional<long long> slot;
  std::string out, size = "540x960", script, dataDir;
  int scale = 1;
  bool clear = false;
  CLI::App cli{"Draws a saved portrait headless and keeps it as a PNG or a looping GIF", "vellory render"};
  cli.add_option("--slot", slot, "The saved slot to draw")->check(CLI::Range(0LL, 1'000'000LL));
  cli.add_option("--out", out, "The file to write: .png (a photo) or .gif (61 frames, 70 ms each)")->required();
  cli.add_option("--size", size, "The window size, WxH (540x960 unless given)");
  cli.add_option("--script", script, "A script run before the capture (after the slot is loaded)")->check(CLI::ExistingFile);
  cli.add_option("--scale", scale, "PNG only: draw at this multiple of the window size")->check(CLI::Range(1, 4));
  cli.add_flag("--clear", clear, "PNG only: no background picture or camera colour; alpha kept");
  cli.add_option("--data-dir", dataDir, "The data folder holding the slots");
  std::vector<char*> args(argv + 1, argv + argc);  // the command's own name stands for the program
  try {
    cli.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    // Prints the help text or the parse error and gives the matching exit code. Help gives 0,
    // which is still >= 0, so the caller stops there too.
    run.status = cli.exit(e);
    return run;
  }
  // The length test refuses a bare ".gif", which has no name before the ending. The comparison is
  // case-sensitive, so "a.GIF" counts as neither kind.
  const bool gif = out.size() > 4 && out.compare(out.size() - 4, 4, ".gif") == 0;
  const bool png = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
  int w = 0, h = 0;
  char x = 0;
  std::istringstream sizeText(size);
  if (!(sizeText >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192) {
    std::cerr << "vellory render: --size must be WxH, e.g. 540x960\n";
    run.status = 2;
    return run;
  }
  if (!gif && !png) {
    std::cerr << "vellory render: --out must end in .png or .gif\n";
    run.status = 2;
    return run;
  }
  if (gif && (clear || scale != 1)) {
    std::cerr << "vellory render: --scale and --clear are for PNG files\n";
    run.status = 2;
    return run;
  }
  if (!slot && script.empty()) {
    std::cerr << "vellory render: give --slot N, --script FILE or both\n";
    run.status = 2;
    return run;
  }

  std::ostringstream s;
  s << "frames 2\n";
  // Positions follow the window size: at 540x960 the double tap lands at 270 576 and the closing
  // tap at 270 640.
  if (slot) {
    // Slots load through the menu: open it with a double tap, load, close it with a tap
    // above its panel and let it fade out.
    s << "doubletap " << w / 2 << " " << h * 6 / 10 << "\nwait 1\nload " << *slot << "\nframes 2\n"
      << "tap " << w / 2 << " " << h * 2 / 3 << "\nwait 1\n";
  }
  // Comes after the slot commands so that the script can change the loaded portrait. The added
  // newline ends a last line that lacks one, so the capture command starts on its own line.
  if (!script.empty()) {
    std::ifstream in(script);
    s << in.rdbuf() << "\n";
  }
  // Resolved against the current folder now, so the path no longer depends on the folder the run
  // works in.
  s << "capture " << std::filesystem::absolute(out).string();
  if (scale != 1) s << " " << scale;
  if (clear) s << " clear";
  s << "\n";

  // mkstemp creates the file and replaces the X's in place, so pattern then holds the real name
  // and two renders at once get different scripts.
  std::string pattern = (std::filesystem::temp_directory_path() / "vellory_render_XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    std::cerr << "vellory render: cannot write its script\n";
    run.status = 1;
    return run;
  }
  const std::string text = s.str();
  // A short write counts as a failure too: the capture command comes last, so a cut-off script
  // would lose it.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  run.scriptPath = pattern;
  if (!written) {
    std::remove(pattern.c_str());
    run.status = 1;
    return run;
  }
  // status stays -1 here, which tells the caller to go on with these arguments.
  run.args = {argv[0], "--headless", "--size", std::to_string(w) + "x" + std::to_string(h), "--script", pattern};
  if (!dataDir.empty()) run.args.insert(run.args.end(), {"--data-dir", dataDir});
  return run;
}
