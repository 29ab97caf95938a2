#pragma once
// DirectorManual: the director of compose mode: previews of placed moves with the rim light,
// the dance of the bar's order, effect switches recorded on the dance clock, a capture after
// the middle move (a copy the director owns), the fireworks and the slot save.

#include "engine/core/ref.h"
#include "scenes/date/dance/director_base.h"

namespace eng {
class Texture2D;
}
class SceneManual;
class ShaderEffect;

class DirectorManual : public DirectorBase {
  ENG_COMPONENT(DirectorManual, DirectorBase)
 public:
  static void Describe(eng::TypeBuilder<DirectorManual>& b);

  eng::Ref<ShaderEffect> replace;
  eng::Ref<eng::Texture2D> captureTex;  // the director's own copy
  eng::Ref<SceneManual> sceneManual;

  void startDance(const std::vector<int>& order, int video) override;
  // A move without a clip is not previewed; in the dance it counts as danced at once.
  void dance(int index, bool reset = true) override;
  void playParticle(const std::string& name) override;
  void PrincessCompleteDance(CustomAnimator* animator) override;
  float getAnimationDuration(int index) const { return ClipLength(index); }
  void DesignCall(CustomAnimator* animator);
  void DoFirework();
  bool saveData();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void KeepCapture();
};
