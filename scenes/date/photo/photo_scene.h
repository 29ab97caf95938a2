#pragma once
// PhotoScene: the photo date. The couple stands on a set with a wall and a floor; the
// two-level tray hands each chosen item to its category's event; dragging the wall or the
// floor pans the camera sideways; the menu's photo button captures the set and frames it
// in the next of seven frames, shown in the photo popup, from which it is saved.

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/scene_flow/p_mini_game.h"
#include "scenes/date/photo/event_base.h"

class CustomDoubleScroll;
class DragObject;
class ScrollItemBase;

class PhotoScene : public PMiniGame {
  ENG_COMPONENT(PhotoScene, PMiniGame)
 public:
  static constexpr int kFrameCount = 7;
  static constexpr const char* kFramePrefix = "Entities/PhotoScenes/SnapshotWaterMark0";
  static constexpr double kWideScreenRatio = 1.4;
  static constexpr float kPanLimit = 2.8f;
  static constexpr float kPanEdge = 2.7f;
  static constexpr float kPanSnap = 2.3f;
  static constexpr float kIntroSeconds = 1.5f;

  static void Describe(eng::TypeBuilder<PhotoScene>& b);

  eng::Ref<CustomDoubleScroll> scroll;
  std::vector<eng::Ref<EventBase>> eventList;  // one event per tray category, at its index
  int currentIndex = 0;

  PageNumber GetPageNum() override { return PageNumber::PhotoScene; }
  void SuperStart() override;
  void OnLoaded() override;
  // The next frame, then the capture framed in it and shown in the popup.
  void DoSnapshot() override;

  void TypeSelect(ScrollItemBase* item);
  void ItemSelect(ScrollItemBase* item);
  bool OnTouchSelfBegin(DragObject* sender);
  bool OnMoveSelf(DragObject* sender, eng::Vec2 delta);
  bool OnTouchSelfEnd(DragObject* sender);
  void PlaySound();
  void MainCameraGo();
  // Replaces the current frame with the next of the seven (1..7, then 1 again); the
  // generic frame of the scene base goes at the first photo.
  void AutoInitPhotoWatermark();
  // The capture of the main camera framed in the current frame, then shown in the popup; a
  // frame without its "Texture" is logged and the plain capture shown.
  void CaptureIntoFrame();
  static void ChangeScale(eng::Object* object, float coefficient);
  // Frame `num` stretched for a screen of that ratio: true when any part changed.
  static bool StretchFrame(eng::Object* frame, int num, float screenRatio);

  int FrameNumber() const { return num; }
  eng::Vec3 TouchCamera() const { return mTouchCamera; }

 private:
  void RegistScroll();
  void DragScenesEvent();
  void InitCameraButton();
  void OnFramed();

  eng::Ref<eng::Object> doubleScroll;
  eng::Vec3 mTouchCamera{0.0f};
  eng::Ref<eng::Object> mainCamera;
  eng::Vec3 originalPos{0.0f};
  int num = 0;
};
