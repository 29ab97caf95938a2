#pragma once
// CustomMark: a marker on a scene object. The dance directors read and write only `open`,
// which says whether the stage effect on its object is on.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class CustomMark : public eng::Component {
  ENG_COMPONENT(CustomMark, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<CustomMark>& b);

  std::string markName;
  eng::Vec3 position{0, 0, 0};
  eng::Vec3 eulerAngles{0, 0, 0};
  eng::Quat rotation{1, 0, 0, 0};
  eng::Vec3 scale{1, 1, 1};
  int index = -1;
  int type = -1;
  bool open = true;
  eng::Ref<eng::Object> node;
  eng::Ref<eng::Object> userData;

  // Clears the name, position, angles, node, data, index and type; keeps rotation, scale, open.
  void reset();
};
