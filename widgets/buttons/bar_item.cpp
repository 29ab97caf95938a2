/*
 * Binds the six slot fields to their names in the type description; there is no logic here, and
 * the values start from the header's defaults.
 */
#include "widgets/buttons/bar_item.h"

#include "engine/core/object.h"
#include "widgets/progress/radio_slider.h"
#include "widgets/progress/thumb_follow.h"

void BarItem::Describe(eng::TypeBuilder<BarItem>& b) {
  b.Field("markName", &BarItem::markName)
      .Field("node", &BarItem::node)
      .Field("userData", &BarItem::userData)
      .Field("index", &BarItem::index)
      .Field("type", &BarItem::type)
      .Field("value", &BarItem::value);
}
