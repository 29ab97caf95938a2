#pragma once
// MainScene: the home scene "Main". A 3D carousel offers the five makeovers (entries 0, 1,
// 2, 5, 6) and the date box (entry 3; entry 4 does nothing); the date box opens when its
// entry comes to the middle and offers the dance, eating and photo dates. Three heart slots
// show the collected hearts (slot k stands for k + 1). On arrival from a makeover the reward
// hearts earned there fly from its entry into the slots that light up for them; after a
// start the carousel sweeps from the last entry to the first and, on the very first start,
// shows the guide finger that leads to the face make-up.
//
// One choice per visit: the first entry, date or guide chosen plays its sounds and leads
// there 3 s later; later choices are ignored. Missing scene data (the carousel, the date
// box, the guide, a heart slot, a date finger) is logged once by name and the rest works.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"
#include "framework/scene_flow/p_mini_game.h"

namespace eng {
class SkeletonAnimation;
class UiSprite;
}  // namespace eng
class BoxItem;
class DampBox;
class GuiEventDelegate;
class ScrollView3D;

class MainScene : public PMiniGame {
  ENG_COMPONENT(MainScene, PMiniGame)
 public:
  static constexpr int kEntries = 7;
  static constexpr int kDateEntry = 3;
  static constexpr int kHeartSlots = 3;
  static constexpr float kVoicePeriod = 10.0f;
  static constexpr float kChoiceDelay = 3.0f;
  static constexpr float kTipPeriod = 6.0f;
  static constexpr const char* kChoiceParticles = "Particles/home/choice";
  static constexpr const char* kHomeSettings = "Settings/Home";
  static constexpr const char* kParentsButton = "button_parents";

  // One row of the arrival table: where the carousel stands on coming back from a page, and
  // the entry the reward hearts fly from (-1: none).
  struct Arrival {
    int entry;
    eng::Vec3 offset;
    int flightEntry;
  };
  // The row of a previous page 2..9; nullptr for any other.
  static const Arrival* ArrivalFor(int page);
  // The scene and the sound of a carousel entry; empty for entries 3 and 4 and others.
  struct Choice {
    const char* scene;
    const char* sound;
  };
  static Choice EntryChoice(int index);
  static Choice DateChoice(int index);

  static void Describe(eng::TypeBuilder<MainScene>& b);

  eng::Ref<ScrollView3D> scroll;
  eng::Ref<DampBox> box;
  eng::Ref<eng::Object> guide;
  eng::AssetRef<eng::TemplateAsset> heartTemplate;
  std::vector<eng::Ref<eng::Object>> heartList;
  float tip = 0;
  std::vector<eng::Ref<eng::SkeletonAnimation>> DateFingerArray;
  eng::Ref<eng::Object> mParents;
  eng::Ref<eng::UiSprite> mAgetip;
  bool click = false;

  void SuperAwake() override;
  void SuperStart() override;
  PageNumber GetPageNum() override { return PageNumber::Main; }
  void AutoInitLeftTopButton() override;

  void ClickEvent(int index);
  void CurrentEvent(int index);
  void ClickCall(int index);
  void DampBoxOpenFinish();
  void OnFingerTouchEnd(GuiEventDelegate* sender);
  void OnClickBtn();

  void InitHeart();
  void Scroll();
  void CreateHeart(int entry);
  void DelayGotoScene(const std::string& scene, int entry, const std::string& soundKey);
  void SetDampBoxTipEnable(bool enable);
  void OnDampBoxRepeat();
  void DampBoxItemTipAnimation(BoxItem* item, float delay);

 private:
  void ShowSlot(int slot);
  eng::Vec3 SlotPosition(int slot) const;
  void InitDateFingers();
  void InitParentsAndAgeTip();
  void SetDateFinger(int index, bool show);
  // Logs once that the scene data lacks `what`; false.
  bool Has(bool present, const std::string& what) const;
};
