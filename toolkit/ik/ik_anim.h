#pragma once
// A chain that blends its solved pose in over the animated pose when it starts playing and
// back out when it stops. Play takes a snapshot of the pose as the solver's starting pose
// after `delay` seconds; the blend in runs from the call.

#include <vector>

#include "toolkit/ik/ik_processor.h"

namespace VnIK {

class IKAnim : public IKCCD {
  ENG_COMPONENT(IKAnim, IKCCD)
 public:
  static void Describe(eng::TypeBuilder<IKAnim>& b);

  void Play() override { Play(0.3f, 0.5f); }
  // Ignored while playing.
  void Play(float bufferTime, float delay);
  void Stop() override { Stop(0.3f); }
  void Stop(float bufferTime);
  void OnUpdateIK() override;

  // Called by name `delay` seconds after Play: every bone's rotation becomes its LastRotation.
  void OnStartPlay();

 protected:
  float mStopElapse = 0;
  float mStopIKTime = 0;
  float mPlayElapse = 0;
  float mPlayIKTime = 0;

 private:
  std::vector<eng::Quat> WorldRotations() const;
};

}  // namespace VnIK
