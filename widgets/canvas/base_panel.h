#pragma once
// BasePanel: the base of modal panels on the canvas layer. Opening scales the container up
// from zero with an overshoot (optionally flying the panel in from an object); closing
// scales it down (flying it back to where the panel came from) and destroys the panel.
// While either animation runs the full-screen mask layer blocks touches. The close button,
// when there is one, is wired at start. Short clips from the resources play on the panel's
// own audio source; a request while the source is still playing is dropped.
//
// Timeline of an open: mask on, OnOpened and "popup" at once; the body reaches full size
// at 0.5 s (OnOpenReady, mask off). A close: "popup" and mask on at once; the body is gone
// at 0.2 s (OnClosed, then the panel is destroyed at the end of that frame).

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/sched/routine.h"

class BasePanel : public eng::Component {
  ENG_COMPONENT(BasePanel, eng::Component)
 public:
  static constexpr float kOpenTime = 0.5f;
  static constexpr float kCloseTime = 0.2f;
  static constexpr float kButtonShakeTime = 0.3f;
  static constexpr float kOpenedHeight = 20.0f;  // the anchored y a flown-in panel settles at

  static void Describe(eng::TypeBuilder<BasePanel>& b);

  eng::Ref<eng::RectTransform> container;
  eng::Ref<eng::RectTransform> maskLayer;
  eng::Ref<eng::RectTransform> maskLoadingLayer;  // optional
  eng::Ref<eng::Graphic> closeBtn;                // optional
  std::function<void()> OnOpened;                 // when the opening animation starts
  std::function<void()> OnClosed;                 // after the closing animation, before the destruction

  eng::RectTransform* mRectTransform() const { return GetObject().GetComponent<eng::RectTransform>(); }
  eng::AudioSource* mAudioSource() const { return GetObject().GetComponent<eng::AudioSource>(); }

  // Closes toward mOrigin.
  void Close();

 protected:
  void OnStart() override;

  // Runs at start: wires the close button, then waits one frame.
  virtual eng::Routine Start();
  virtual void OnOpenReady() {}

  // The opening animation; target (may be none) is where the panel flies in from.
  eng::Routine Open(eng::Object* target);
  void ChangeMask(bool isOpen, bool isShowLoading = false);
  // Plays the clip at the resource path clipName once, unless the source is missing or busy.
  void PlaySound(const std::string& clipName);

  eng::Ref<eng::Object> mOrigin;  // where the panel came from; set before opening

 private:
  eng::Routine Close(eng::Ref<eng::Object> target);
  void OnCloseButton();
};
