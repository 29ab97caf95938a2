#pragma once
// DampBox: the pop-out box. Opening springs its items out one every `generateRate` seconds
// along a quarter ellipse (half axes `config`, parameter step `interval`, indices counting
// down from totalNum - 1 at the top to 0 at the right), each with a wobble; when all are out
// they become tappable and OpenFinishEvent is raised. Closing shrinks them away one by one
// and hides them. Items are made from `boxItem` on the first opening and kept.
//
// An opening interrupted by a close resumes where it stopped: the items made so far pop
// again in creation order and the opening then makes the indices still missing, so every
// index is made exactly once.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"
#include "framework/timers/ed_callbacks.h"
#include "scenes/home/i_check.h"

class BoxItem;
class Schedule;

class DampBox : public ICheck {
  ENG_COMPONENT(DampBox, ICheck)
 public:
  static void Describe(eng::TypeBuilder<DampBox>& b);

  ED_Void_I clickCall;     // an item was tapped: its index
  ED_Void OpenFinishEvent;  // every item is out and tappable
  eng::AssetRef<eng::TemplateAsset> boxItem;
  eng::Vec2 config{1.0f, 1.0f};  // half axes (a, b), local units
  float interval = 0.05f;        // ellipse parameter between neighbours (1 = a full turn)
  int totalNum = 6;              // the item count; while opening, the items still to come minus one
  float generateRate = 0.2f;     // seconds between two items
  bool autoSwitch = false;       // open at start
  std::vector<eng::Ref<BoxItem>> itemList;  // in creation order
  int savedNum = 0;                         // the item count
  eng::Ref<Schedule> s;

  void Open() override;
  void Close() override;

  // (centre.x + a cos(2 pi t), centre.y + b sin(2 pi t)).
  static eng::Vec2 GetEllipticPos(eng::Vec2 centre, eng::Vec2 config, float t);

  // One tick of an opening.
  void EllipticGenerate();
  BoxItem* SpawnBoxItem(eng::Vec2 position, int index);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void CloseTick();
  void StopTimer();
  int mCloseIndex = 0;
};
