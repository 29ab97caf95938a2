#pragma once
// A spring between a point of the body on this object (`anchor`, local) and a point fixed
// to the connected body (`connected anchor`, in that body's local space), or fixed in the
// world when there is no connected body. While the points are farther apart than the
// maximum distance the spring pulls them together, while nearer than the minimum it pushes
// them apart: force = spring x excess + damper x the speed at which the excess grows.
//
// With automatic configuration (the default) the connected anchor is taken, when the
// joint is created and whenever the connected body is set, as the place where the anchor
// is at that moment; so a point rests where it was made.
// The joint needs a Rigidbody on its object; without one it reports an error and does nothing.

#include "engine/physics/rigidbody.h"

namespace eng {

class SpringJoint : public Component {
  ENG_COMPONENT(SpringJoint, Component)
 public:
  static void Describe(TypeBuilder<SpringJoint>& b);

  float spring = 10.0f;
  float damper = 0.2f;
  float min_distance = 0.0f;
  float max_distance = 0.0f;

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  Vec3 Anchor() const { return anchor_; }
  void SetAnchor(Vec3 local);
  Vec3 ConnectedAnchor() const { return connected_anchor_; }
  // Also switches automatic configuration off.
  void SetConnectedAnchor(Vec3 anchor);
  bool AutoConfigureConnectedAnchor() const { return auto_configure_; }
  void SetAutoConfigureConnectedAnchor(bool on);

  // The two points in world space at the bodies' current placement.
  Vec3 WorldAnchor() const;
  Vec3 WorldConnectedAnchor() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Configure();
  // Adds the spring's forces to the bodies for the coming step.
  void Apply();

  Ref<Rigidbody> connected_;
  Vec3 anchor_{0.0f};
  Vec3 connected_anchor_{0.0f};
  bool auto_configure_ = true;
  bool reported_ = false;
};

}  // namespace eng
