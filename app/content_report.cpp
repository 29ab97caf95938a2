/*
 * Walks two tables of the program, the sound rows and the animators the scenes need, and looks up
 * in the content what each entry names. Both reports work alike: one readable line per entry is
 * appended to the caller's `lines`, present or not, while what is lacking is returned as faults.
 * For an animator that loads, DescribeController does both jobs, comparing the controller with the
 * need and then listing what the controller really holds.
 */
#include "app/content_report.h"

#include <cstdio>

#include "catalogue/sound_template.h"
#include "engine/anim/animator_controller.h"
#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"
#include "scenes/scene_animators.h"

namespace tiara {
namespace {

// %g drops trailing zeros, so 1.50 reads "1.5 s" and 2.0 reads "2 s".
std::string Seconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(seconds));
  return text;
}

const char* TypeName(eng::AnimatorParameterType type) {
  switch (type) {
    case eng::AnimatorParameterType::Float: return "float";
    case eng::AnimatorParameterType::Int: return "int";
    case eng::AnimatorParameterType::Bool: return "bool";
    case eng::AnimatorParameterType::Trigger: return "trigger";
  }
  // Reached only by a value outside the four enumerators; the switch has no default.
  return "?";
}

// The ':'-separated clip names of a row.
std::vector<std::string> ClipNames(const std::string& names) {
  std::vector<std::string> out;
  // The loop ends from inside, once no ':' is left. For "a:bc" the first turn finds the colon at
  // 1, keeps "a" and sets begin to 2; the second finds none and keeps "bc". An empty row still
  // gives one empty name, and "a:" gives "a" and "".
  for (std::size_t begin = 0;;) {
    const std::size_t end = names.find(':', begin);
    out.push_back(names.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return out;
    begin = end + 1;
  }
}

// The controller's states and parameters as one line, and the faults of what `need` lacks.
std::string DescribeController(const eng::AnimatorController& c, const SceneAnimator& need,
                               std::vector<eng::ContentFault>& faults) {
  const eng::AnimatorControllerData& data = c.Data();
  const std::string file = std::string(need.controller) + ".controller.json";
  // Names the user of the controller in every message, so a fault tells which part of the game
  // needs the piece.
  auto fault = [&](std::string message) {
    faults.push_back({file, "", std::move(message) + " (" + std::string(need.user) + ")"});
  };
  for (const SceneAnimatorParameter& p : need.parameters) {
    // A negative index means not found, so it is tested before it is used as a subscript.
    const int i = data.FindParameter(p.name);
    if (i < 0)
      fault("no parameter \"" + std::string(p.name) + "\"");
    else if (data.parameters[static_cast<std::size_t>(i)].type != p.type)
      fault("the parameter \"" + std::string(p.name) + "\" is not of type " + TypeName(p.type));
  }
  for (const SceneAnimatorStates& l : need.layers) {
    const int layer = data.FindLayer(l.layer);
    if (layer < 0) {
      fault("no layer \"" + std::string(l.layer) + "\"");
      // Without the layer there is no index to search its states with, so one fault stands for the
      // layer and all the states needed in it.
      continue;
    }
    for (std::string_view state : l.states)
      if (eng::FindState(data.layers[static_cast<std::size_t>(layer)], state) < 0)
        fault("no state \"" + std::string(state) + "\" in the layer \"" + std::string(l.layer) + "\"");
  }
  // From here on the line tells everything the controller has, not just what `need` asks for. An
  // example: "animator X (user): parameters Speed (float); Base: Idle 1.5 s, Walk 2 s".
  std::string line = "animator " + std::string(need.controller) + " (" + std::string(need.user) + "): parameters";
  if (data.parameters.empty()) line += " none";
  for (const eng::AnimatorParameterData& p : data.parameters) line += " " + p.name + " (" + TypeName(p.type) + ")";
  for (int l = 0; l < c.LayerCount(); ++l) {
    line += "; " + c.Layer(l).name + ":";
    for (int s = 0; s < static_cast<int>(c.Layer(l).states.size()); ++s)
      line += std::string(s == 0 ? " " : ", ") + c.State(l, s).name + " " + Seconds(c.Timing(l, s).Length());
  }
  return line;
}

}  // namespace

std::vector<eng::ContentFault> ReportSoundTable(eng::Runtime& rt, std::vector<std::string>& lines) {
  std::vector<eng::ContentFault> faults;
  auto& resources = eng::Resources::Of(rt);
  for (const SoundTemplate& row : SoundTemplate::Dic()) {
    std::string line = "sound " + row.key + ":";
    for (const std::string& name : ClipNames(row.Name)) {
      const std::string path = "Audio/" + name;
      auto* clip = resources.Exists(path, eng::AudioClipAsset::AssetKind())
                       ? resources.Load<eng::AudioClipAsset>(path)
                       : nullptr;
      // One missing clip does not end the row; its other clips are still looked up and listed.
      if (!clip) {
        faults.push_back({path, "", "the sound table's row \"" + row.key + "\" plays this clip, and the content has none"});
        line += " " + path + " (missing)";
      } else {
        line += " " + path + " " + Seconds(clip->Length());
      }
    }
    lines.push_back(std::move(line));
  }
  return faults;
}

std::vector<eng::ContentFault> ReportSceneAnimators(eng::Runtime& rt, std::vector<std::string>& lines) {
  std::vector<eng::ContentFault> faults;
  auto& resources = eng::Resources::Of(rt);
  for (const SceneAnimator& need : SceneAnimators()) {
    const std::string path(need.controller);
    if (!resources.Exists(path, eng::AnimatorController::AssetKind())) {
      faults.push_back({path, "", "the scenes drive this controller for " + std::string(need.user) +
                                      ", and the content has none"});
      lines.push_back("animator " + path + " (missing)");
      continue;
    }
    // A faulty file is reported with its pointer by the content check itself.
    const auto* controller = resources.Load<eng::AnimatorController>(path);
    // Adds a report line but no fault, or the same broken file would be counted twice.
    if (!controller) {
      lines.push_back("animator " + path + " (does not load)");
      continue;
    }
    lines.push_back(DescribeController(*controller, need, faults));
  }
  return faults;
}

}  // namespace tiara
