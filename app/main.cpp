// tiara: runs the game headless, drives it with scenario scripts, checks content.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/bundle_command.h"
#include "app/check_content_command.h"
#include "app/demo_script.h"
#include "app/game_host.h"
#include "app/scenario_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/trace.h"

namespace {

constexpr int kBadArguments = 2;

struct PlayArgs {
  std::string script;
  std::string data;
  std::string trace;
  std::string shots;
  std::uint64_t seed = 1;
  std::string promote_host;
  bool quiet = false;
  bool keep = false;
};

std::filesystem::path MakeTempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tiara-data-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

int Play(const PlayArgs& args) {
  std::string text = tiara::kDemoScript;
  if (!args.script.empty()) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(args.script, ec)) in.open(args.script, std::ios::binary);
    std::stringstream buffer;
    if (in.is_open()) buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      std::fprintf(stderr, "tiara: cannot read the script %s (%s)\n", args.script.c_str(),
                   std::filesystem::exists(args.script, ec) ? "not a readable file" : "no such file");
      return kBadArguments;
    }
    text = buffer.str();
  }
  tiara::ScriptError error;
  auto script = tiara::ParseScript(text, error);
  if (!script) {
    std::fprintf(stderr, "%s:%s\n", args.script.empty() ? "demo" : args.script.c_str(), error.Text().c_str());
    return kBadArguments;
  }

  bool temporary = args.data.empty();
  std::filesystem::path data = temporary ? MakeTempDataFolder() : std::filesystem::path(args.data);
  if (data.empty()) {
    std::fprintf(stderr, "tiara: cannot make a data folder\n");
    return kBadArguments;
  }

  tiara::Trace trace(args.trace);
  if (!trace.Ok()) {
    std::fprintf(stderr, "tiara: cannot write the trace %s\n", args.trace.c_str());
    return kBadArguments;
  }
  if (!args.quiet) trace.SetEcho([](const nlohmann::json& e) { std::puts(tiara::Trace::Describe(e).c_str()); });

  int status;
  {
    tiara::HostOptions options;
    options.content_dir = TIARA_CONTENT_DIR;
    options.data_dir = data;
    options.disposable_data = temporary && !args.keep;
    options.seed = args.seed;
    options.promote_host = args.promote_host;
    tiara::GameHost host(options, trace);
    host.Launch();
    tiara::ScenarioRunner runner(host, trace, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    // Pictures go where --shots says; a script's own pictures otherwise into the data
    // folder; the built-in demo then writes none.
    if (!args.shots.empty())
      runner.SetShotsFolder(args.shots);
    else if (!args.script.empty())
      runner.SetShotsFolder(data);
    else
      runner.SkipShots();
    status = runner.Run(*script);
  }
  if (temporary && !args.keep) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  } else if (temporary) {
    std::printf("data folder kept: %s\n", data.string().c_str());
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tiara: the game, headless"};
  app.set_version_flag("--version", std::string("tiara ") + TIARA_VERSION);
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
  play->add_flag("--quiet", play_args.quiet, "print no timeline");
  play->add_flag("--keep", play_args.keep, "keep the temporary data folder");
  play->footer(tiara::ScenarioCommandsHelp());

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
    int code = app.exit(e);
    return code == 0 ? 0 : kBadArguments;
  }
  if (play->parsed()) return Play(play_args);
  if (check->parsed()) return tiara::CheckContentCommand(content_dir);
  if (bundle->parsed()) return tiara::BundleCommand(bundle_options, std::cout, std::cerr);
  return 0;
}
