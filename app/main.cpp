// tiara: runs the game headless, drives it with scenario scripts, checks content.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/bundle_command.h"
#include "app/check_content_command.h"
#include "app/game_host.h"
#include "app/play_summary.h"
#include "app/process_heap.h"
#include "app/run_setup.h"
#include "app/scenario_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/time_zone.h"
#include "app/timeline.h"
#include "app/trace.h"
#include "app/window/window_command.h"

namespace {

// Turns the command line into one options value per subcommand and hands control to the chosen
// one, whose result becomes the exit status. Options write straight into locals of main, so
// nothing runs until the whole line has parsed. Play first takes what can fail (script, UTC
// offset, data folder, trace), then lets a runner drive a host. Host and runner share the trace,
// whose events also feed the timeline and the summary. The status 2 below covers a bad command
// line and a failure in those first steps.
constexpr int kBadArguments = 2;
// The game's heap is reserved in steps of this: above what an hour of play holds.
constexpr std::size_t kGameHeapStep = std::size_t{64} << 20;

// An empty string means the option was not given; Play or the code it calls then picks the
// default.
struct PlayArgs {
  std::string script;
  std::string data;
  std::string trace;
  std::string shots;
  std::uint64_t seed = 1;
  std::string promote_host;
  std::optional<std::pair<int, int>> screen;  // the host's default size without one
  std::string tz;
  bool quiet = false;
  bool keep = false;
};

int Play(const PlayArgs& args, std::chrono::steady_clock::time_point started) {
  std::string error;
  auto script = tiara::LoadScenario(args.script, error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kBadArguments;
  }

  std::optional<int> utc_offset;
  // Parsed only when text was given; otherwise the offset stays unset and the host uses this
  // machine's zone. The test is on the optional, not the number, so an offset of 0 is accepted;
  // -05:00 becomes -300.
  if (!args.tz.empty() && !(utc_offset = tiara::ParseUtcOffsetMinutes(args.tz))) {
    std::fprintf(stderr, "tiara: --tz %s is not an offset from UTC such as -05:00, +0530 or UTC\n", args.tz.c_str());
    return kBadArguments;
  }

  // Set by DataFolderFor when it makes a fresh folder; it later decides both how writes are synced
  // and whether the folder is removed.
  bool temporary = false;
  const std::filesystem::path data = tiara::DataFolderFor(args.data, temporary);
  if (data.empty()) {
    std::fprintf(stderr, "tiara: cannot make a data folder\n");
    return kBadArguments;
  }

  tiara::Trace trace(args.trace);
  if (!trace.Ok()) {
    std::fprintf(stderr, "tiara: cannot write the trace %s\n", args.trace.c_str());
    return kBadArguments;
  }
  // The readable timeline and the closing summary (the trace file keeps every event).
  tiara::Timeline timeline(stdout);
  // The echo holds references to the summary and the timeline, so both must outlive the host,
  // whose shutdown can still record events.
  tiara::PlaySummary summary;
  if (!args.quiet)
    trace.SetEcho([&timeline, &summary](const nlohmann::json& e) {
      timeline.Event(e);
      summary.Event(e);
    });

  int status;
  {
    // The enclosing block ends the host before the totals are printed. Its destructor quits a game
    // still running, which runs object hooks and saves preferences, so those last events and files
    // are there for the summary.
    tiara::HostOptions options;
    options.content_dir = TIARA_CONTENT_DIR;
    options.data_dir = data;
    // With --keep even a temporary folder gets durable writes, because its files are meant to
    // outlast the run.
    options.disposable_data = temporary && !args.keep;
    options.seed = args.seed;
    options.promote_host = args.promote_host;
    // 800x600 sets width 800 and height 600; without --screen the host's 1024x768 stands.
    if (args.screen) std::tie(options.screen_width, options.screen_height) = *args.screen;
    options.utc_offset_minutes = utc_offset;
    tiara::GameHost host(options, trace);
    // The host has no runtime until this call, and its accessors dereference one, so it comes
    // before the script runs.
    host.Launch();
    // The runner's messages go to stderr, apart from the timeline on stdout, and are printed under
    // --quiet too.
    tiara::ScenarioRunner runner(host, trace, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    // Pictures go where --shots says; a script's own pictures otherwise into the data
    // folder; the built-in demo then writes none.
    if (!args.shots.empty())
      runner.SetShotsFolder(args.shots);
    else if (!args.script.empty())
      runner.SetShotsFolder(data);
    else
      runner.SkipShots();
    if (!args.quiet) runner.SetCommandEcho([&timeline](const tiara::ScriptCommand& c, double t) { timeline.Command(c, t); });
    status = runner.Run(*script);
  }
  if (!args.quiet) {
    // The timeline and the summary share stdout, so anything the timeline still holds has to come
    // out first.
    timeline.Flush();
    summary.Write(stdout, data, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  // Must follow the summary, which reads the data folder that this may delete.
  tiara::EndDataFolder(data, temporary, args.keep);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so the time the summary reports includes parsing and setup.
  const auto started = std::chrono::steady_clock::now();
  // Applies to every subcommand and comes early because the thresholds affect only later
  // allocations.
  tiara::KeepLargeBuffersOnTheHeap();
  CLI::App app{"tiara: the game, headless"};
  app.set_version_flag("--version", std::string("tiara ") + TIARA_VERSION);
  // Exactly one subcommand is needed; with none, the parse throws and the program ends with status
  // 2.
  app.require_subcommand(1);

  PlayArgs play_args;
  auto* play = app.add_subcommand("play", "run the game (the built-in demo without --script)");
  play->add_option("--script", play_args.script, "a scenario script to run");
  play->add_option("--data", play_args.data, "the persistent data folder (default: a fresh temporary one)");
  play->add_option("--trace", play_args.trace, "write the event trace as JSON lines");
  play->add_option("--shots", play_args.shots,
                   "where `shot` writes pictures (default: a script's into the data folder, the demo's nowhere)");
  play->add_option("--seed", play_args.seed, "seeds every random source");
  play->add_option("--promote-host", play_args.promote_host,
                   "the host of the cross-promotion services, e.g. http://127.0.0.1:8080 (default: "
                   "promote_hosts.json in the data folder, or promotion off)");
  play->add_option_function<std::string>(
         "--screen",
         [&play_args](const std::string& text) {
           // Runs during the parse, so the error thrown for text such as "0x768" or "1024x"
           // reaches the catch below like any other bad option.
           const auto size = tiara::ParseScreenSize(text);
           if (!size)
             throw CLI::ValidationError("--screen", "'" + text + "' is not a screen size WxH in pixels, each side from 1 to " +
                                                       std::to_string(tiara::kMaxScreenSide));
           play_args.screen = size;
         },
         "the screen size in pixels, WxH (default 1024x768)")
      ->type_name("WxH");
  play->add_option("--tz", play_args.tz,
                   "the phone's offset from UTC, e.g. -05:00, +0530 or UTC (default: this machine's time zone)");
  play->add_flag("--quiet", play_args.quiet, "print no timeline");
  play->add_flag("--keep", play_args.keep, "keep the temporary data folder");
  play->footer(tiara::ScenarioCommandsHelp());

  tiara::WindowOptions window_options;
  window_options.content_dir = TIARA_CONTENT_DIR;
  auto* window = app.add_subcommand("window", "play the game in a desktop window with the mouse (needs a display)");
  window->add_option("--data", window_options.data, "the persistent data folder (default: a fresh temporary one)");
  window->add_option("--scale", window_options.scale, "the window's first size as a multiple of the 1024x768 screen (default 1)");
  window->add_option("--fps", window_options.fps, "frames shown a second (default 60; the game's frames stay 1/60 s)");
  window->add_option("--script", window_options.script, "play a scenario script in the window at real speed");
  window->add_option("--trace", window_options.trace, "write the event trace as JSON lines");
  window->add_option("--shots", window_options.shots, "where a script's `shot` writes pictures (default: the data folder)");
  window->add_option("--seed", window_options.seed, "seeds every random source");
  window->footer(
      "The left mouse button is the first finger; with Ctrl held a second finger mirrors it through the\n"
      "screen's centre (pinch, turn). Escape is the back key, F1 the menu key; closing the window quits\n"
      "as the phone does (progress saved).");

  // Only this subcommand can be pointed at another content folder; play and window use the
  // built-in path.
  std::string content_dir = TIARA_CONTENT_DIR;
  auto* check = app.add_subcommand("check-content", "validate every content file and reference");
  check->add_option("--content", content_dir, "the content folder");

  tiara::BundleOptions bundle_options;
  auto* bundle = app.add_subcommand("bundle", "make an asset bundle of a content folder and print its manifest entry");
  bundle->add_option("--content", bundle_options.content, "the folder whose files the bundle holds")->required();
  bundle->add_option("--out", bundle_options.out, "the bundle file to write")->required();
  bundle->add_option("--main", bundle_options.main, "the bundle's main file (a path below the folder)");
  bundle->add_option("--key", bundle_options.key,
                     "its path in the manifest (default: AssetsBundle/Model/ + the file name)");
  bundle->add_flag("--lzma", bundle_options.lzma, "compress it (LZMA-alone) for transport");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as exceptions: exit prints their text and returns 0.
    // Every other code the library gives is folded into 2.
    int code = app.exit(e);
    return code == 0 ? 0 : kBadArguments;
  }
  // Only the game's runs: the quick commands would pay for huge pages they hardly touch.
  if (play->parsed() || window->parsed()) tiara::ReserveHeapOnHugePages(kGameHeapStep);
  if (play->parsed()) return Play(play_args, started);
  if (window->parsed()) return tiara::WindowCommand(window_options);
  if (check->parsed()) return tiara::CheckContentCommand(content_dir);
  if (bundle->parsed()) return tiara::BundleCommand(bundle_options, std::cout, std::cerr);
  // A fallback only: one required subcommand means a branch above has already returned.
  return 0;
}
