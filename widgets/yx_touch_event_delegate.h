#pragma once
// YxTouchEventDelegate: watches the raw touches every frame. A touch that begins off the
// interface (the toolkit's ray through its main UI camera hits no widget) sends
// OnScreenTouchBeginMethod to EventTarget; a single touch that lifts within CLICK_MAX_PIXEL
// on each axis and CLICK_MAX_TIME seconds of its start sends OnScreenClickMethod. While either is delivered,
// Current names the scene object found under the finger through this object's camera.

#include <string>

#include "engine/core/runtime.h"
#include "engine/math/types.h"

class YxTouchEventDelegate : public eng::Component {
  ENG_COMPONENT(YxTouchEventDelegate, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxTouchEventDelegate>& b);

  static constexpr int CLICK_MAX_PIXEL = 15;
  static constexpr float CLICK_MAX_TIME = 0.3f;

  eng::Ref<eng::Object> EventTarget;
  std::string OnScreenClickMethod;
  std::string OnScreenTouchBeginMethod;
  inline static eng::Ref<eng::Object> Current;

  bool TouchBeganOnGui() const { return m_touchBeginHitGui; }
  eng::Object* TouchBeganOn() const { return m_touchBeginHit3DGameObject.Get(); }

  // False when the screen point is on the interface; otherwise true, with the scene object
  // under it through this object's camera (none without a camera or a hit).
  bool GetHit3DGameObject(eng::Vec2 position, eng::Ref<eng::Object>& hit);

 protected:
  void OnFrame() override;

 private:
  void CheckTouchBegin();
  void CheckClick();
  void Send(const std::string& method);

  double m_touchBeginTime = 0.0;  // real seconds since start-up
  bool m_touchBeginHitGui = false;
  eng::Ref<eng::Object> m_touchBeginHit3DGameObject;
  eng::Vec2 m_touchBeganPos{0.0f};
};
