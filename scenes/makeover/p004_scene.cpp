/*
 * Runs the prince's dress-up page, from binding its parts to choosing the next scene. Set-up takes
 * the shared makeover first, because the role, background and camera marks come from it.
 * Selections go to ChooseItem, while PutOn dresses the prince, counts the item and restarts the
 * idle timer.
 */
#include "scenes/makeover/p004_scene.h"

#include "catalogue/scroll_item_template.h"
#include "framework/storage/game_progress_data.h"
#include "widgets/trays/scroll_item.h"

void P004Scene::Describe(eng::TypeBuilder<P004Scene>& b) {
  b.Method("OnChangeToCanDressup", &P004Scene::OnChangeToCanDressup);
}

const char* P004Scene::NextSceneFor(int rewardHearts) { return rewardHearts < kHeartsForHome ? "P001" : "Main"; }

void P004Scene::OnClickNextBtn() {
  GotoScene(NextSceneFor(GameProgressData::Instance().GetRewardHeart()), kLoadingSceneName);
  OnExit();
}

void P004Scene::SuperAwake() {
  MakeoverPage::SuperAwake();
  Initialize();
}

void P004Scene::Initialize() {
  TrayMakeover* makeover = TakeMakeover(kSceneName);
  AddRole(makeover->FindInArt("prince"));
  BindTray(kTrayName);
  makeover->BindBackground();
  makeover->TakeCameraMarks();
  StartIdle({});
}

void P004Scene::OnLoaded() {
  MakeoverPage::OnLoaded();
  SlideTrayInStepAside();
}

void P004Scene::OnSelectedItem(ScrollItem* item) { ChooseItem(item, kEnterVoice, kVoice, kChoiceLock); }

void P004Scene::PutOn(const ScrollItemTemplate& record) {
  // A type that maps to no slot leaves the prince unchanged, yet its key is still counted below.
  if (const auto slot = PrinceRole::ConversionDressUpToEnum(record.Type)) {
    mRole->PutonDress(*slot, record.key, true);
    mRole->SetAnimatorByParam(P004Role::kDressTypeParam, static_cast<int>(*slot), false);
  }
  mMakeover->CountItem(record.key);
  // the idle timer starts again
  SetIdle(false);
  SetIdle(true);
}

// The prince's categories are framed from the camera's own place.
void P004Scene::OnTypeChange(const std::string&) {
  // Without the makeover nothing happens; without the role only the look reset is skipped and the
  // camera still moves.
  if (!mMakeover) return;
  mMakeover->RestartFinger();
  if (P004Role* role = mRole.Get()) role->ResetLookAt();
  mMakeover->MoveCamera(TrayMakeover::CameraMark::Normal);
}
