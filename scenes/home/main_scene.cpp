/*
 * Runs the home carousel: places it according to the page the player came from, adds newly earned
 * hearts and turns a choice into one delayed scene change. SuperStart connects the carousel, the
 * date box and the guide finger to this object, and shows the hearts already collected before
 * Scroll adds new ones. Choices from all three end in DelayGotoScene, where the click flag lets
 * the first one through. The date box's tips are a repeating call that builds tweens named by item
 * index, which SetDampBoxTipEnable starts and stops.
 */
#include "scenes/home/main_scene.h"

#include <algorithm>
#include <cctype>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/res/basic_assets.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_sprite.h"
#include "framework/data/setting_asset.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "scenes/home/box_item.h"
#include "scenes/home/damp_box.h"
#include "services/parent_control/parent_control_manager.h"
#include "services/promote/yx_utils_promote.h"
#include "toolkit/particles/parabola_move.h"
#include "widgets/follow/custom_follow.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/menus/popup_menu.h"
#include "widgets/trays/scroll_item_3d.h"
#include "widgets/trays/scroll_view_3d.h"

using eng::Vec3;

namespace {

constexpr const char* kVoiceSound = "Home:001";
constexpr const char* kDateSound = "Home:007";
constexpr const char* kFingerAnimation = "animation";
constexpr const char* kGuideFinger = "finger";
constexpr const char* kAgeTip = "agetip";
constexpr const char* kArt = "Art";
constexpr const char* kDateFingerPrefix = "DateFinger_";
constexpr const char* kHiddenParentsChannel = "NORVESTA_HUB";
constexpr const char* kHiddenAgeTipChannel = "QUENTRA";
// Where the flying hearts start, as offsets from the carousel entry they come from.
constexpr Vec3 kHeartStarts[MainScene::kHeartSlots] = {Vec3(0, 2, -1), Vec3(-0.3f, 1.3f, -1), Vec3(-0.45f, 2.5f, -1)};
constexpr Vec3 kSlotRaise(0, 0.5f, 0);

GameProgressData& Progress() { return GameProgressData::Instance(); }

std::string Channel() { return YxUtils::GetChannelName().value_or(""); }

}  // namespace

const MainScene::Arrival* MainScene::ArrivalFor(int page) {
  static constexpr Arrival kRows[] = {
      {0, Vec3(-3, 0, 0), 0},  // 2 P001
      {1, Vec3(0, 0, 0), 1},   // 3 P002
      {2, Vec3(0, 0, 0), 2},   // 4 P003
      {5, Vec3(0, 0, 0), 5},   // 5 P005
      {6, Vec3(2, 0, 0), 6},   // 6 P004
      {3, Vec3(0, 0, 0), -1},  // 7, 8, 9: the dates
  };
  // Rows begin at page 2, and the last row serves pages 7 to 9: page 5 gives row 3, and page 9
  // would give 7 but is held at 5. Other pages have no row, and Scroll leaves the carousel alone
  // for them.
  if (page < 2 || page > 9) return nullptr;
  return &kRows[std::min(page - 2, 5)];
}

MainScene::Choice MainScene::EntryChoice(int index) {
  switch (index) {
    case 0: return {"P001", "Home:002"};
    case 1: return {"P002", "Home:003"};
    case 2: return {"P003", "Home:004"};
    case 5: return {"P005", "Home:005"};
    case 6: return {"P004", "Home:006"};
    // An index without a scene gives null, which the callers test before they start a scene
    // change.
    default: return {nullptr, nullptr};
  }
}

MainScene::Choice MainScene::DateChoice(int index) {
  switch (index) {
    case 0: return {"DanceScene", kDateSound};
    case 1: return {"EatScene", kDateSound};
    case 2: return {"PhotoScene", kDateSound};
    default: return {nullptr, nullptr};
  }
}

void MainScene::Describe(eng::TypeBuilder<MainScene>& b) {
  b.Field("scroll", &MainScene::scroll)
      .Field("box", &MainScene::box)
      .Field("guide", &MainScene::guide)
      .Field("heartTemplate", &MainScene::heartTemplate)
      .Field("heartList", &MainScene::heartList)
      .Method("OnClickBtn", &MainScene::OnClickBtn)
      .Method("OnDampBoxRepeat", &MainScene::OnDampBoxRepeat);
}

// Hands back its argument, so a test and its warning fit in one condition and the scene carries on
// without the missing part.
bool MainScene::Has(bool present, const std::string& what) const {
  if (!present) eng::LogWarning("MainScene: the scene \"Main\" has no " + what);
  return present;
}

// --- set-up ---

void MainScene::SuperAwake() {
  PMiniGame::SuperAwake();
  YxUtils::InitPromote();
}

void MainScene::AutoInitLeftTopButton() {
  CreatePopupMenu();
  PopupMenu* menu = mPopupMenu ? mPopupMenu->GetComponent<PopupMenu>() : nullptr;
  if (!menu) return;
  const eng::Ref<MainScene> self(this);
  // The handlers look up mParents when they run, because InitParentsAndAgeTip fills it in
  // separately from the menu's creation.
  menu->OnMenuOpen.Add([self] {
    if (MainScene* s = self.Get(); s && s->mParents) s->mParents->SetActive(false);
  });
  menu->OnMenuClose.Add([self] {
    if (MainScene* s = self.Get(); s && s->mParents) s->mParents->SetActive(true);
  });
}

void MainScene::SuperStart() {
  PMiniGame::SuperStart();
  eng::Object* self_object = &GetObject();
  const eng::Ref<MainScene> self(this);
  // This timer belongs to the scene's object, so the stopAllSchedule in DelayGotoScene silences
  // the repeated voice once a choice is made.
  Schedule::schedule(self_object, [self](float) {
    MainScene* s = self.Get();
    if (!s) return;
    s->tip += s->GetRuntime().GetClock().FixedStep();
    if (s->tip >= kVoicePeriod) {
      s->tip = 0;
      Common::PlaySoundEffect(kVoiceSound);
    }
  });
  if (ScrollView3D* view = scroll.Get(); Has(view != nullptr, "carousel (scroll)")) {
    view->clickEvent = [self](int i) {
      if (MainScene* s = self.Get()) s->ClickEvent(i);
    };
    view->currentEvent = [self](int i) {
      if (MainScene* s = self.Get()) s->CurrentEvent(i);
    };
    view->touchEvent = [] {};
  }
  if (DampBox* b = box.Get(); Has(b != nullptr, "date box (box)")) {
    b->clickCall = [self](int i) {
      if (MainScene* s = self.Get()) s->ClickCall(i);
    };
    b->OpenFinishEvent = [self] {
      if (MainScene* s = self.Get()) s->DampBoxOpenFinish();
    };
  }
  // These checks only warn; ShowSlot and SlotPosition cope with a slot that is absent.
  for (int k = 0; k < kHeartSlots; ++k)
    Has(k < static_cast<int>(heartList.size()) && heartList[static_cast<std::size_t>(k)],
        "heart slot " + std::to_string(k));
  // Lights the slot for the stored count first; Scroll may then raise that count and light a
  // further slot.
  InitHeart();
  Scroll();
  eng::Object* ui_root = UiRootObject();
  auto* finger = YxUtils::FindComponent<GuiEventDelegate>(ui_root, kGuideFinger);
  if (Has(finger != nullptr, "guide finger \"finger\" with a touch adapter under \"UI Root\""))
    finger->OnTouchEnd.Add([self](GuiEventDelegate* sender) {
      if (MainScene* s = self.Get()) s->OnFingerTouchEnd(sender);
    });
  Has(guide.Get() != nullptr, "guide");
  InitDateFingers();
  InitParentsAndAgeTip();
}

void MainScene::InitDateFingers() {
  DateFingerArray.assign(kHeartSlots, {});
  eng::Object* art = GetRuntime().Find(kArt);
  for (int i = 0; i < 3; ++i) {
    const std::string name = kDateFingerPrefix + std::to_string(i);
    eng::Object* go = YxUtils::FindGameObjectByNameInAllChildren(art, name);
    auto* skeleton = go ? go->GetComponent<eng::SkeletonAnimation>() : nullptr;
    // A missing finger leaves its place in the array empty, so the others keep the index of their
    // date.
    if (!Has(skeleton != nullptr, "date finger \"Art/" + name + "\" with a skeleton")) continue;
    go->SetActive(false);
    skeleton->SetAnimationName("");
    DateFingerArray[static_cast<std::size_t>(i)] = skeleton;
  }
}

void MainScene::InitParentsAndAgeTip() {
  eng::Object* ui_root = UiRootObject();
  const std::string channel = Channel();
  eng::Object* parents = YxUtils::FindGameObjectByNameInAllChildren(ui_root, kParentsButton);
  mParents = parents;
  if (Has(parents != nullptr, "parents' button \"button_parents\"")) {
    if (auto* button = parents->GetComponent<eng::UiButton>()) button->on_click.Add(this, "OnClickBtn");
    if (channel != kHiddenParentsChannel) parents->SetActive(true);
  }
  mAgetip = YxUtils::FindComponent<eng::UiSprite>(ui_root, kAgeTip);
  if (eng::UiSprite* age = mAgetip.Get(); Has(age != nullptr, "age tip \"agetip\""))
    if (channel == kHiddenParentsChannel || channel == kHiddenAgeTipChannel) age->GetObject().SetActive(false);
}

void MainScene::ShowSlot(int slot) {
  // Callers pass the heart count minus one, so a count of 0 arrives as -1 and lights nothing.
  if (slot < 0 || slot >= static_cast<int>(heartList.size())) return;
  if (eng::Object* o = heartList[static_cast<std::size_t>(slot)].Get()) o->SetActive(true);
}

Vec3 MainScene::SlotPosition(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(heartList.size())) return Vec3(0.0f);
  const eng::Object* o = heartList[static_cast<std::size_t>(slot)].Get();
  return o ? o->GetTransform().Position() : Vec3(0.0f);
}

void MainScene::InitHeart() {
  const int n = Progress().GetCollectHeart();
  // One slot stands for the whole count: 2 hearts light slot 1, and any count above kHeartSlots
  // lights the last slot.
  if (n > 0) ShowSlot(std::min(n, kHeartSlots) - 1);
}

// --- arrival ---

void MainScene::Scroll() {
  const int p = GameProgressData::SceneIndex;
  eng::LogInfo("MainScene: arrived from page " + std::to_string(p));
  ScrollView3D* view = scroll.Get();
  if (p == static_cast<int>(PageNumber::Main)) {
    // A start: hearts earned before a quit are folded in without a flight, and their slot lit.
    const int reward = Progress().GetRewardHeart();
    if (reward > 0) {
      Progress().ChangeCollectHeart(reward);
      InitHeart();
    }
    // The reward has been added to the collected hearts by now; leaving it stored would count it
    // again on the next arrival.
    Progress().SaveRewardHeart(0);
    if (!view) {
      // Without a carousel there is no glide to end in the guide, but the first-time mark is still
      // used up.
      if (GameProgressData::FirstTime() == 1) GameProgressData::SetFirstTime(0);
      return;
    }
    // The player can't scroll during the opening glide; the callback at its end gives control
    // back.
    view->canScroll = false;
    // Jumps to entry 6 at once, waits a second, then glides to entry 0 in two seconds, so the
    // whole row passes by. A choice made during the wait cancels the glide, because DelayGotoScene
    // stops this object's schedules.
    view->MoveTo(6, 0.0f, Vec3(1.5f, 0, 0));
    const eng::Ref<MainScene> self(this);
    Schedule::scheduleOnce(
        &GetObject(),
        [self](float) {
          MainScene* s = self.Get();
          ScrollView3D* v = s ? s->scroll.Get() : nullptr;
          if (!v) return;
          v->MoveTo(0, 2.0f, Vec3(-3, 0, 0), [self] {
            MainScene* m = self.Get();
            if (!m) return;
            if (ScrollView3D* v2 = m->scroll.Get()) v2->canScroll = true;
            // The guide waits for the end of the glide, and clearing the mark first keeps it from
            // showing on later starts.
            if (GameProgressData::FirstTime() == 1) {
              GameProgressData::SetFirstTime(0);
              if (eng::Object* g = m->guide.Get()) g->SetActive(true);
            }
          });
        },
        1.0f);
    return;
  }
  const Arrival* row = ArrivalFor(p);
  if (!row) return;
  // The carousel moves before the hearts are made, because CreateHeart reads the entry's position
  // as their starting point.
  if (view) view->MoveTo(row->entry, 0.0f, row->offset);
  if (row->flightEntry >= 0) CreateHeart(row->flightEntry);
}

void MainScene::CreateHeart(int entry) {
  const int r = Progress().GetRewardHeart();
  // The stored reward is emptied as soon as it is read, so a second call finds nothing to add.
  Progress().SaveRewardHeart(0);
  if (r <= 0) return;
  // Read before the reward is added, since the landing slots are counted from the old total.
  const int before = Progress().GetCollectHeart();
  Progress().ChangeCollectHeart(r);
  const eng::TemplateAsset* tmpl = heartTemplate.Get();
  ScrollView3D* view = scroll.Get();
  if (!Has(tmpl != nullptr, "heart template (heartTemplate); the hearts are counted without a flight")) {
    // The hearts are already counted, so the slot is lit at once to match the new total.
    ShowSlot(std::min(Progress().GetCollectHeart(), kHeartSlots) - 1);
    return;
  }
  const Vec3 from = view ? view->GetItemPosition(entry) : Vec3(0.0f);
  std::vector<eng::Object*> hearts;
  for (const Vec3& offset : kHeartStarts) {
    eng::Object* heart = eng::Instantiate(GetRuntime(), *tmpl, &GetObject());
    if (!heart) continue;
    heart->GetTransform().SetPosition(from + offset);
    heart->SetActive(false);
    hearts.push_back(heart);
  }
  if (hearts.empty()) return;
  // A heart is made for each start offset, but no more fly than were earned; the rest stay
  // inactive. As r is above 0 and the list isn't empty, at least the first one flies, which the
  // landing callback and the camera below depend on.
  const int flying = std::min({r, kHeartSlots, static_cast<int>(hearts.size())});
  for (int i = 0; i < flying; ++i) {
    eng::Object* heart = hearts[static_cast<std::size_t>(i)];
    heart->SetActive(true);
    auto* move = heart->GetComponent<ParabolaMove>();
    if (!move) continue;
    // Each heart lands on the slot that lights up for it, after those already lit.
    move->Shoot(SlotPosition(std::min(before + i, kHeartSlots - 1)) + kSlotRaise, 1.0f);
    move->playSound = false;
  }
  if (auto* first = hearts.front()->GetComponent<ParabolaMove>()) {
    // Scrolling is locked only when the first heart can move, because it is that heart's landing
    // which unlocks it.
    if (view) view->canScroll = false;
    const eng::Ref<MainScene> self(this);
    // The heart's own landing callback is kept and run first, so this one adds to it instead of
    // replacing it.
    ED_Void previous = first->overCall;
    first->overCall = [self, previous] {
      if (previous) previous();
      MainScene* s = self.Get();
      if (!s) return;
      Schedule::scheduleOnce(
          &s->GetObject(),
          [self](float) {
            MainScene* m = self.Get();
            if (!m) return;
            if (ScrollView3D* v = m->scroll.Get()) {
              v->ResetSider();
              v->canScroll = true;
            }
            // Reads the total again at landing and lights one slot for all the flights together.
            m->ShowSlot(std::min(Progress().GetCollectHeart(), kHeartSlots) - 1);
            m->SetDampBoxTipEnable(true);
          },
          0.1f);
    };
  }
  if (eng::Camera* camera = eng::Camera::Main(GetRuntime()))
    if (auto* follow = camera->GetObject().GetComponent<CustomFollow>()) {
      follow->player = hearts.front();
      if (entry == 0) follow->offset = Vec3(1.5f, 0, 0);
      if (entry == 6) follow->offset = Vec3(-2.5f, 0, 0);
    }
}

// --- choices ---

void MainScene::CurrentEvent(int index) {
  eng::LogInfo("Center");
  DampBox* b = box.Get();
  // The box opens on the date entry and closes once the carousel is outside 2 to 4. Another index
  // within that range changes nothing, so a small move away leaves an open box open.
  if (index == kDateEntry) {
    if (b) b->ForceOpen();
  } else if (index < 2 || index > 4) {
    if (b) b->ForceClose();
    // The tips scale the same items that the closing shrinks, so their tweens have to go as well.
    SetDampBoxTipEnable(false);
  }
}

void MainScene::ClickEvent(int index) {
  if (index == kDateEntry) {
    // A tap on the entry itself, not on one of the box's items, picks a date at random.
    ClickCall(YxUtils::RandomInt(3));
    return;
  }
  const Choice choice = EntryChoice(index);
  if (choice.scene) DelayGotoScene(choice.scene, index, choice.sound);
}

void MainScene::ClickCall(int index) {
  // Stops the pulses before the scene change begins, so the chosen item is no longer being scaled.
  SetDampBoxTipEnable(false);
  const Choice choice = DateChoice(index);
  if (choice.scene) DelayGotoScene(choice.scene, kDateEntry, choice.sound);
}

void MainScene::DelayGotoScene(const std::string& scene, int entry, const std::string& soundKey) {
  // Several taps can arrive during the delay before the scene changes; the first decides the scene
  // and the rest are ignored.
  if (click) return;
  click = true;
  ScrollView3D* view = scroll.Get();
  eng::Object* place = nullptr;
  if (view && entry >= 0 && entry < static_cast<int>(view->objs.size()))
    if (auto* item = view->objs[static_cast<std::size_t>(entry)].Get()) place = &item->GetObject();
  Common::ShowParticles(kChoiceParticles, place, 0.0f, false);
  Common::PlaySoundEffect("Particles:choice");
  Common::PlaySoundEffect(soundKey);
  Common::StopSoundEffect(kVoiceSound);
  // Must come before the scheduling below, which would otherwise be cancelled along with the voice
  // timer.
  Schedule::stopAllSchedule(&GetObject());
  const eng::Ref<MainScene> self(this);
  // The scene name is captured by value, since the caller's string may be gone when the delay
  // ends.
  Schedule::scheduleOnce(
      &GetObject(),
      [self, scene](float) {
        if (MainScene* s = self.Get()) s->GotoScene(scene, kLoadingSceneName);
      },
      kChoiceDelay);
}

void MainScene::OnFingerTouchEnd(GuiEventDelegate* sender) {
  if (sender)
    if (auto* skeleton = sender->GetObject().GetComponent<eng::SkeletonAnimation>()) skeleton->SetAlpha(0.0f);
  // The finger stands for the first entry, so these values match EntryChoice(0).
  DelayGotoScene("P001", 0, "Home:002");
}

// --- date-box tips ---

void MainScene::SetDateFinger(int index, bool show) {
  // Callers pass item indices, and a box may hold more items than there are fingers, so the
  // surplus is ignored.
  if (index < 0 || index >= static_cast<int>(DateFingerArray.size())) return;
  eng::SkeletonAnimation* finger = DateFingerArray[static_cast<std::size_t>(index)].Get();
  if (!finger) return;
  if (show) {
    finger->GetObject().SetActive(true);
    finger->SetAnimationName(kFingerAnimation);
  } else {
    finger->SetAnimationName("");
    finger->GetObject().SetActive(false);
  }
}

void MainScene::SetDampBoxTipEnable(bool enable) {
  // The tips belong to a full set of hearts: below kHeartSlots this neither starts nor stops
  // anything.
  if (Progress().GetCollectHeart() < kHeartSlots) return;
  // Cancelled for both values, so enabling twice, from the box's opening and from a heart's
  // landing, leaves one repeating call.
  CancelInvoke("OnDampBoxRepeat");
  if (enable) {
    InvokeRepeating("OnDampBoxRepeat", kTipPeriod, kTipPeriod);
    // The repeating call first comes after a whole kTipPeriod, so the first round is started by
    // hand.
    OnDampBoxRepeat();
    return;
  }
  DampBox* b = box.Get();
  if (!b) return;
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  // The tween names use item indices while this loop counts list positions. In a complete box both
  // run from 0 to n - 1, though in opposite order, so every name is reached.
  for (std::size_t i = 0; i < b->itemList.size(); ++i) {
    tweens.Kill("boxItemScale" + std::to_string(i), eng::TweenMatch::Id);
    tweens.Kill("boxItemTip" + std::to_string(i), eng::TweenMatch::Id);
    SetDateFinger(static_cast<int>(i), false);
  }
}

void MainScene::DampBoxOpenFinish() { SetDampBoxTipEnable(true); }

void MainScene::OnDampBoxRepeat() {
  DampBox* b = box.Get();
  if (!b) return;
  // The list position becomes the delay in seconds. Items are listed as they were made, so the
  // tips run from the highest index down to 0, a second apart.
  for (std::size_t i = 0; i < b->itemList.size(); ++i)
    if (BoxItem* item = b->itemList[i].Get()) DampBoxItemTipAnimation(item, static_cast<float>(i));
}

void MainScene::DampBoxItemTipAnimation(BoxItem* item, float delay) {
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  const int index = item->index;
  const std::string scaleId = "boxItemScale" + std::to_string(index);
  const std::string tipId = "boxItemTip" + std::to_string(index);
  // Both tweens of the last round are removed first, so two pulses can't scale the same item at
  // once.
  tweens.Kill(scaleId, eng::TweenMatch::Id);
  tweens.Kill(tipId, eng::TweenMatch::Id);
  eng::Object* go = &item->GetObject();
  const eng::Ref<MainScene> self(this);
  eng::Sequence& pulse = tweens.NewSequence();
  pulse.AppendCallback([self, index] {
    if (MainScene* s = self.Get()) s->SetDateFinger(index, true);
  });
  pulse.Append(tweens.Scale(go, 1.1f, 0.15f));
  pulse.Append(tweens.Scale(go, 1.0f, 0.15f));
  // Three loops of 0.15 + 0.15 s take 0.9 s, just under the one-second step between items, so one
  // item's pulse is over before the next begins.
  pulse.SetLoops(3);
  pulse.OnComplete([self, index] {
    if (MainScene* s = self.Get()) s->SetDateFinger(index, false);
  });
  pulse.SetId(scaleId);
  eng::Sequence& outer = tweens.NewSequence();
  // The wait sits in an outer sequence, outside the loops, so it comes once and not before each
  // pulse.
  outer.AppendInterval(delay);
  outer.Append(pulse);
  outer.SetId(tipId);
}

// --- the parents' page ---

void MainScene::OnClickBtn() {
  Common::PlaySoundEffect("Common:button");
  eng::Object* parents = mParents.Get();
  eng::UiButton* current = eng::UiButton::Current(GetRuntime());
  // A press that came from another button is refused, while a call with no current button is
  // accepted. The name must match too, because this handler is bound by its name.
  if (!parents || (current && &current->GetObject() != parents) || parents->GetName() != kParentsButton) return;
  // Without settings the English page is used, as it is for any language other than Chinese.
  std::string language = "english";
  if (const VENKO::SettingAsset* settings = VENKO::SettingReader::ScriptableObject())
    language = std::string(SystemLanguageName(settings->Language));
  // Lower case makes the comparison below independent of spelling. The unsigned char matters
  // because tolower is undefined for negative values other than EOF.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const char* key = language == "chinese" ? "parentsPageChinese" : "parentsPageEnglish";
  auto& resources = eng::Resources::Of(GetRuntime());
  const eng::SettingsAsset* home =
      resources.Exists(kHomeSettings, "settings") ? resources.Load<eng::SettingsAsset>(kHomeSettings) : nullptr;
  // Missing settings and a missing key both end as an empty address, so the one check below covers
  // the two cases.
  const std::string url = home ? home->GetText(key) : std::string();
  if (!eng::Check(!url.empty(), std::string("MainScene: the settings \"") + kHomeSettings + "\" have no \"" + key +
                                    "\"; the parents' page stays shut",
                  eng::LogLevel::Warning))
    return;
  // The page leaves the app, so a parent answers first, as on every other way out.
  ParentControlManager::Guard(parents, [url] { YxUtils::OpenURL(url, true); });
}
