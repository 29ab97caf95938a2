/*
 * Runs a play scene from entry to exit. Setup comes first: SuperAwake builds the popup, top anchor
 * and menu, SuperStart begins the music, and OnLoaded plays the voice and records the page. The
 * value of GetPageNum drives the music, the voice and the next target, so PageNumber's numeric
 * order matters here. The exit handlers ask for the scene change and then call the virtual OnExit.
 * Photo saving runs beside this, with lastIndex tying a saved slot to the popup that is open.
 */
#include "framework/scene_flow/p_mini_game.h"

#include "catalogue/sound_template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/storage/game_progress_data.h"

namespace {

constexpr float kMinCompleteDelay = 0.001f;

// The music key of a page; empty for pages without music.
std::string MusicKey(PageNumber page) {
  switch (page) {
    case PageNumber::P001:
    case PageNumber::P002:
    case PageNumber::P003: return "BGM:001";
    case PageNumber::P005:
    case PageNumber::P004: return "BGM:005";
    case PageNumber::PhotoScene: return "BGM:003";
    case PageNumber::EatScene: return "BGM:004";
    // Music plays here only while the video index is -1. Any other index gives an empty key, which
    // PlayBackgroundMusic takes as silence and not as a missing table record.
    case PageNumber::DanceScene: return GameProgressData::CurrentVideoIndex() == -1 ? "BGM:002" : "";
    case PageNumber::Main: return "BGM:Homepage";
    default: return "";
  }
}

bool HasEnterVoice(PageNumber page) {
  switch (page) {
    case PageNumber::P001:
    case PageNumber::P002:
    case PageNumber::PhotoScene:
    case PageNumber::Main: return true;
    case PageNumber::P003: return GameProgressData::CurrentVideoIndex() == -1;
    default: return false;
  }
}

}  // namespace

// Invoke and on_click find these methods by string, so a renamed method needs its name changed
// here and in CompleteGame or AutoInitRightTopButton as well.
void PMiniGame::Describe(eng::TypeBuilder<PMiniGame>& b) {
  b.Method("OnClickGoback", &PMiniGame::OnClickGoback)
      .Method("OnClickNextBtn", &PMiniGame::OnClickNextBtn)
      .Method("OnExcCompleteGame", &PMiniGame::OnExcCompleteGame);
}

void PMiniGame::SuperAwake() {
  // The base's three steps, with this class's popup, then the game menu.
  AutoInitSnapShot();
  AutoInitSnapShotWatermark();
  AutoInitTopAnchor();
  AutoInitLeftTopButton();
}

// Extends the base step: the base has to run first, because the save event is hooked on the popup
// that mSnapshot holds afterwards. Without a popup the scene goes on with no save handler.
void PMiniGame::AutoInitSnapShot() {
  PBase::AutoInitSnapShot();
  eng::Object* popup = mSnapshot.Get();
  FrameworkLinks& links = FrameworkLinks::Of();
  if (popup && FrameworkLinks::Has(links.subscribeSnapshotSave, "the photo popup's save event"))
    links.subscribeSnapshotSave(popup, WhileAlive(this, [](PMiniGame& scene) { scene.OnSnapshotClickSave(); }));
}

void PMiniGame::SuperStart() {
  PBase::SuperStart();
  PlayBackgroundMusic();
}

// Goes from page to key to table record to the path under "Audio/". A page without a key ends
// quietly; a key without a record is a data error and logs a warning.
void PMiniGame::PlayBackgroundMusic() {
  const std::string key = MusicKey(GetPageNum());
  if (key.empty()) return;
  const SoundTemplate* record = SoundTemplate::Tem(key);
  if (!eng::Check(record != nullptr, "PMiniGame: the sound table has no music " + key + " for " + QueryCurrentPage(),
                  eng::LogLevel::Warning))
    return;
  YxSound2D::PlayBackgroundMusic("Audio/" + record->Name, 1.0f);
}

void PMiniGame::OnLoaded() {
  PBase::OnLoaded();
  PlayEnterVoice();
  // Stores the enumeration's number, such as 4 for P003, not the digits in the page's name.
  GameProgressData::SceneIndex = static_cast<int>(GetPageNum());
}

void PMiniGame::PlayEnterVoice() {
  const PageNumber page = GetPageNum();
  if (HasEnterVoice(page)) Common::PlaySoundEffect("Enter:" + PageName(page));
}

void PMiniGame::OnExit() { YxSound2D::StopAllEffect(); }

// The gift flag is stored in a member because OnExcCompleteGame may run later, through Invoke,
// which passes it no arguments.
void PMiniGame::CompleteGame(float delay, bool needShowGift) {
  mIsNeedShowGemGift = needShowGift;
  if (delay >= kMinCompleteDelay)
    Invoke("OnExcCompleteGame", delay);
  else
    OnExcCompleteGame();
}

void PMiniGame::OnExcCompleteGame() {
  // With a gift due, neither the scene change nor OnExit happens here, so the scene stays open.
  if (mIsNeedShowGemGift) return;
  GotoScene("P001", kLoadingSceneName);
  OnExit();
}

void PMiniGame::AutoInitLeftTopButton() { CreateGameMenu(kGameMenuTemplate); }

// The next page is the current number plus one: P003 is 4, and 5 is P005, so the target is "P005".
// Reordering PageNumber would change this route. The heart count is tested first and overrides the
// step on any page.
void PMiniGame::OnClickNextBtn() {
  const bool home = GameProgressData::Instance().GetRewardHeart() >= kHeartsForHome;
  const std::string target = home ? "Main" : PageName(static_cast<PageNumber>(static_cast<int>(GetPageNum()) + 1));
  GotoScene(target, kLoadingSceneName);
  OnExit();
}

void PMiniGame::OnClickGoback() {
  GotoScene("Main", kLoadingSceneName);
  OnExit();
}

// Must succeed before the next button can slide: it fills nextButton, and it does so only when the
// object also has a UiButton. Otherwise the reference stays empty and SlideNextButton warns.
void PMiniGame::AutoInitRightTopButton() {
  eng::Object* ui_root = UiRootObject();
  eng::Object* button_object = ui_root ? ui_root->FindDescendant(kNextButtonName) : nullptr;
  auto* button = button_object ? button_object->GetComponent<eng::UiButton>() : nullptr;
  if (!eng::Check(button != nullptr, "PMiniGame: the scene of " + GetName() + " has no \"NextSceneBtn\" button",
                  eng::LogLevel::Warning))
    return;
  nextButton = button_object;
  button->on_click.Add(this, "OnClickNextBtn");
}

void PMiniGame::ShowNextButton(FrameworkLinks::WidgetCallback call, float delay) {
  if (eng::Object* button = nextButton.Get())
    if (auto* collider = button->GetComponent<eng::UiCollider>()) collider->FitToAllWidgets();
  SlideNextButton(true, std::move(call), delay);
}

void PMiniGame::HideNextButton(FrameworkLinks::WidgetCallback call, float delay) {
  if (eng::Object* button = nextButton.Get())
    if (auto* collider = button->GetComponent<eng::UiCollider>()) collider->size = eng::Vec3(0.0f);
  SlideNextButton(false, std::move(call), delay);
}

// Without a button or a linked side-docking widget this returns early, and the callback is not
// run.
void PMiniGame::SlideNextButton(bool in, FrameworkLinks::WidgetCallback call, float delay) {
  eng::Object* button = nextButton.Get();
  if (!eng::Check(button != nullptr, "PMiniGame: no next button to slide", eng::LogLevel::Warning)) return;
  FrameworkLinks& links = FrameworkLinks::Of();
  if (FrameworkLinks::Has(links.moveSideWidget, "the side-docking widget"))
    links.moveSideWidget(button, in, kNextButtonSlideSeconds, eng::Ease::InOutSine, std::move(call), delay);
}

void PMiniGame::OnSnapshotClickSave() {
  int slot = GameProgressData::PhotoIndex();
  // After a save both the stored index and lastIndex hold the next slot, so a second click on the
  // same popup matches and stops. Saving into slot 2 leaves both at 3; closing the popup sets
  // lastIndex to -1, which no slot equals, and slot 3 can be written.
  if (slot == lastIndex) return;  // this popup's photo is saved already
  FrameworkLinks& links = FrameworkLinks::Of();
  const std::string name = GameProgressData::Instance().PhotoName() + std::to_string(slot);
  // Only a photo that reached its file uses up its slot; a failed one can be saved again.
  if (!FrameworkLinks::Has(links.saveTextureToPersistent, "the PNG writer") ||
      !links.saveTextureToPersistent(captureTex, name)) {
    eng::LogError("The photo " + name + " was not saved; its slot stays free");
    return;
  }
  const eng::Files* files = GetRuntime().GetServices().Find<eng::Files>();
  eng::LogInfo("Saved Successfully:" + (files ? files->Roots().data.string() : std::string()));
  // Wraps round the ring: after slot 7 comes (7 + 1) % 8 = 0, so the oldest photo name is used
  // again.
  slot = (slot + 1) % kPhotoSlots;
  GameProgressData::SetPhotoIndex(slot);
  lastIndex = slot;
}

void PMiniGame::OnNotifySnapshotClose() {
  PBase::OnNotifySnapshotClose();
  lastIndex = -1;
}
