#pragma once
// Small components that make scene props live: a cloud drifting across and beyond the screen
// for ever, an object facing the way the camera faces, and a one-shot setter of material
// render queues over an object tree.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"

class CloudMove : public eng::Component {
  ENG_COMPONENT(CloudMove, eng::Component)
 public:
  enum class MoveDirection { LeftToRight = 1, RightToLeft = 2 };
  static void Describe(eng::TypeBuilder<CloudMove>& b);

  MoveDirection direction = MoveDirection::LeftToRight;
  float screenTimes = 3;
  float duration = 0;  // seconds of one full crossing
  float lastSpeed = 0;
  float speed = 0.25f;  // world units per second; 0: the cloud stays
  eng::Vec3 leftPos{0.0f};
  eng::Vec3 rightPos{0.0f};
  eng::Ease easeType = eng::Ease::Linear;
  float startDelay = 0;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Loop();
};

class BillBoard : public eng::Component {
  ENG_COMPONENT(BillBoard, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<BillBoard>&) {}
  // Turns the object to face the way the main camera faces.
  virtual void OnUpdate();

 protected:
  void OnFrame() override { OnUpdate(); }
};

class RenderQueueAdjust : public eng::Component {
  ENG_COMPONENT(RenderQueueAdjust, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RenderQueueAdjust>& b);

  int RenderQueue = 3000;
  bool IsMultiMat = false;

  // Sets the queue of go's renderer's shared material(s), then of its children's, in order.
  // Shared materials change for every object that uses them.
  void SetRenderQueue(eng::Object* go);

 protected:
  void OnFrame() override;
};
