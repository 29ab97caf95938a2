#pragma once
// ShakeTween: the local position, rotation (Euler degrees) or scale of an object thrown
// about its start along a path of random swings drawn when the shake starts, and back at
// the start when it ends. Made by TweenManager::ShakePosition and its siblings.

#include <vector>

#include "engine/core/entity.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace eng {

class Object;
class Transform;

class ShakeTween final : public Tween {
 public:
  enum class Channel { Position, Rotation, Scale };

  ShakeTween(TweenManager& manager, Object& object, Channel channel, float duration, Vec3 strength, int vibrato,
             float randomness, bool fade_out);

 private:
  Transform* Find() const;
  void Startup() override;
  void Render(int loop, float t, bool jump) override;

  EntityId object_;
  Channel channel_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fade_out_;
  Vec3 start_{0, 0, 0};
  std::vector<Vec3> path_;  // offsets from the start; zero at both ends
};

}  // namespace eng
