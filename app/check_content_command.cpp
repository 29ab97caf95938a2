/*
 * Sets up a runtime as the game does, without starting a scene, and gathers the faults of four
 * checks into one list: the content files, the fixed paths, the sound table and the scene
 * animators. It prints the report lines first, then the faults, then the notes and a closing
 * verdict. Only faults decide the exit code; notes are information.
 */
#include "app/check_content_command.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/content_report.h"
#include "app/game_setup.h"
#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/res/basic_assets.h"
#include "engine/res/check_content.h"
#include "engine/res/resources.h"
#include "engine/scene/build_list.h"
#include "framework/data/fixed_resources.h"

namespace tiara {

std::vector<eng::ContentFault> CheckFixedResources(const std::filesystem::path& content_dir, eng::Runtime& rt,
                                                   std::vector<std::string>& notes) {
  std::vector<eng::ContentFault> faults;
  const std::vector<std::string> scenes = eng::ReadBuildList(content_dir);
  // Compares whole names, so a scene must be spelled exactly as in the build list.
  auto is_scene = [&](std::string_view name) { return std::find(scenes.begin(), scenes.end(), name) != scenes.end(); };
  auto& resources = eng::Resources::Of(rt);
  for (const FixedResource& r : FixedResources()) {
    // Scenes are looked up in the build list, every other kind through Resources.
    const bool found = r.kind == "scene" ? is_scene(r.path) : resources.Exists(r.path, r.kind);
    if (found) continue;
    const std::string what = "the code loads this " + std::string(r.kind) + " for " + std::string(r.user) +
                             ", and the content has none";
    // An optional resource that is missing becomes a note and so leaves the exit code at 0.
    if (r.optional)
      notes.push_back(std::string(r.path) + ": " + what + " yet");
    else
      faults.push_back({std::string(r.path), "", what});
  }
  if (resources.Exists(fixed_resources::kAppSettings, "settings"))
    if (auto* app = resources.Load<eng::SettingsAsset>(fixed_resources::kAppSettings)) {
      const std::string first = app->GetText("firstScene");
      // An empty firstScene is no fault, since GameHost::FirstScene then falls back to the first
      // scene of the build list.
      if (!first.empty() && !is_scene(first))
        faults.push_back({std::string(fixed_resources::kAppSettings) + ".settings.json", "/values/firstScene",
                          "the first scene \"" + first + "\" is not in the build list"});
    }
  return faults;
}

int CheckContentCommand(const std::filesystem::path& content_dir) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  // The types, the game and the root must be in place before the checks below, which look
  // resources up by kind under that root.
  RegisterAllTypes(rt.Types());
  InstallGame(rt);
  eng::Resources::Of(rt).SetRoot(content_dir);
  auto faults = eng::CheckContent(content_dir, rt);
  std::vector<std::string> notes;
  for (auto& fault : CheckFixedResources(content_dir, rt, notes)) faults.push_back(std::move(fault));
  std::vector<std::string> report;
  for (auto& fault : ReportSoundTable(rt, report)) faults.push_back(std::move(fault));
  for (auto& fault : ReportSceneAnimators(rt, report)) faults.push_back(std::move(fault));
  for (const auto& line : report) std::printf("%s\n", line.c_str());
  for (const auto& f : faults) std::printf("%s\n", f.ToString().c_str());
  for (const auto& note : notes) std::printf("note: %s\n", note.c_str());
  if (faults.empty()) {
    std::printf("content: no faults\n");
    return 0;
  }
  std::printf("content: %zu fault(s)\n", faults.size());
  return 1;
}

}  // namespace tiara
