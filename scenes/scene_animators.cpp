/*
 * Keeps one fixed table of animator controllers, each row pairing a controller with the parameters
 * and layer states expected of it. MakeTable builds the rows and SceneAnimators stores them once
 * and lends them out as a read-only view.
 */
#include "scenes/scene_animators.h"

namespace {

using P = eng::AnimatorParameterType;
constexpr std::string_view kBase = "Base Layer";

std::vector<SceneAnimator> MakeTable() {
  // The values of a row follow the member order of SceneAnimator: controller, user, parameters,
  // layers. An empty brace pair says that no parameters, or no states, are listed: the dress-up
  // princess has states only, the spa prince parameters only.
  return {
      {"Anim/MakeUp/Princess",
       "the face make-up princess",
       {},
       {{kBase,
         {"makeupIdle", "aniBrow", "aniEyes", "aniEyelash", "aniFacepaint", "aniBlusher", "aniLipstick", "aniLipgloss",
          "aniClose", "aniClose_A", "aniClose_B", "aniLook", "aniNod", "aniThinking", "aniHappy", "aniKiss"}}}},
      {"Anim/DressUp/Princess",
       "the dress-up princess",
       {},
       {{kBase,
         {"aniDressUpIdle", "aniDress", "aniHair", "aniCrown", "aniNecklace", "aniEarring", "aniGlove", "aniBracelets",
          "aniShoes", "aniQueer", "aniHope", "aniYield", "aniWow", "aniAkimbo", "aniThinking"}}}},
      {"Anim/NailArt/Princess", "the nail-art show-off princess", {{"IsShow", P::Bool}}, {}},
      {"Anim/NailArt/Hand", "the nail-art hand", {{"HandState", P::Int}}, {{kBase, {"aniIdle"}}}},
      {"Anim/PrinceDressUp/Prince", "the prince dress-up prince", {{"DressType", P::Int}}, {{kBase, {"aniIdle"}}}},
      {"Anim/Spa/Prince", "the spa prince", {{"Show", P::Bool}, {"CloseEyes", P::Bool}, {"Drier", P::Bool}}, {}},
      {"Anim/Eat/Princess", "the seated princess", {{"eat", P::Int}, {"canEat", P::Bool}}, {}},
      {"Anim/Eat/Prince", "the seated prince", {{"eat", P::Int}, {"canEat", P::Bool}}, {}},
      {"Anim/Dance/Princess", "the dancing princess", {{"Dance", P::Int}, {"Speed", P::Float}}, {}},
      {"Anim/Dance/Prince", "the dancing prince", {{"Dance", P::Int}, {"Speed", P::Float}}, {}},
      {"Anim/Dance/Camera", "the dance's follow cameras", {{"Dance", P::Int}}, {}},
      {"Anim/Dance/Overlay",
       "the dance cameras' overlay",
       {},
       {{kBase, {"CameraFlash", "CameraFlash2", "Black", "Black2", "Black3", "Light"}}}},
      {"Anim/Photo/Princess", "the posing princess", {{"eat", P::Int}}, {}},
      {"Anim/Photo/Prince", "the posing prince", {{"eat", P::Int}}, {}},
  };
}

}  // namespace

std::span<const SceneAnimator> SceneAnimators() {
  // Built on the first call and kept until the program ends, so the returned span stays valid; a
  // span over a local vector would dangle.
  static const std::vector<SceneAnimator> kTable = MakeTable();
  return kTable;
}
