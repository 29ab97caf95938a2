#pragma once
// Firework: launches rockets from the pool "FireworkPool" (template "ParamoveEntity", which
// carries a ParabolaMove): one every autoShootTime seconds at a random point of a box in the
// sky, and one where the player taps the touch area of its DragObject (at most one tap shot
// per manualShootTime). Each rocket bursts with a burst template drawn without repetition.
// Finished rockets go back to the pool before the next launch, so the pool's cap counts
// only rockets still in flight.

#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"

class DragObject;
class ParabolaMove;

class Firework : public eng::Component {
  ENG_COMPONENT(Firework, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<Firework>& b);
  static constexpr const char* kPoolName = "FireworkPool";
  static constexpr const char* kRocketName = "ParamoveEntity";
  static constexpr const char* kTipName = "FireTip";
  static constexpr int kMostRockets = 10;

  eng::Ref<eng::Object> shootPosition;
  std::vector<eng::Ref<eng::Object>> randomPosition;
  std::vector<eng::AssetRef<eng::TemplateAsset>> boomParticle;
  eng::Ref<eng::Object> refParticle;
  eng::AssetRef<eng::TemplateAsset> clickParticle;
  float manualShootTime = 0.5f;
  float autoShootTime = 10;
  std::set<int> randomHashSet;

  // The release handler of the touch area; always false.
  bool OnTouchAreaEnd(DragObject* sender);
  // A rocket at the launch point with a drawn burst; none while more than 10 fly.
  ParabolaMove* CreateParaMove(bool playSound);
  eng::Vec3 GetRandomPosition();
  // The elapsed-time step of the repeating timer.
  void Step(float elapsed);

  int RocketsInFlight() const;

 protected:
  void OnStart() override;

 private:
  // Returns finished (inactive or gone) rockets to the pool.
  void Collect();

  std::vector<eng::Ref<eng::Object>> mRockets;
  int mShots = 0;  // automatic shots so far
};
