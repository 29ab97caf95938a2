#include "scenes/makeover/makeover_scenes.h"

#include "framework/storage/game_progress_data.h"

void P004Scene::OnClickNextBtn() {
  const bool home = GameProgressData::Instance().GetRewardHeart() >= kHeartsForHome;
  GotoScene(home ? "Main" : "P001", kLoadingSceneName);
  OnExit();
}

void RegisterMakeoverSceneTypes(eng::TypeRegistry& types) {
  types.Add<P001Scene>();
  types.Add<P002Scene>();
  types.Add<P003Scene>();
  types.Add<P005Scene>();
  types.Add<P004Scene>();
}
