/*
 * Registers the marker's fields by name, leaving out rotation and userData, and returns a marker
 * to its unassigned state.
 */
#include "scenes/date/dance/custom_mark.h"

#include "engine/core/object.h"

void CustomMark::Describe(eng::TypeBuilder<CustomMark>& b) {
  b.Field("markName", &CustomMark::markName)
      .Field("position", &CustomMark::position)
      .Field("eulerAngles", &CustomMark::eulerAngles)
      .Field("scale", &CustomMark::scale)
      .Field("index", &CustomMark::index)
      .Field("type", &CustomMark::type)
      .Field("open", &CustomMark::open)
      .Field("node", &CustomMark::node);
}

void CustomMark::reset() {
  markName.clear();
  position = eng::Vec3(0, 0, 0);
  eulerAngles = eng::Vec3(0, 0, 0);
  node = nullptr;
  userData = nullptr;
  // The same -1 the class starts index and type with, so both match a new marker.
  index = -1;
  type = -1;
}
