// tiara: runs the game headless, drives it with scenario scripts, checks content.

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"tiara: the game, headless"};
  app.set_version_flag("--version", std::string("tiara ") + TIARA_VERSION);
  app.require_subcommand(0, 1);
  auto* play = app.add_subcommand("play", "run the game (the built-in demo without --script)");
  CLI11_PARSE(app, argc, argv);
  if (play->parsed() || app.get_subcommands().empty()) {
    std::printf("tiara: the game is not built yet\n");
    return 0;
  }
  return 0;
}
