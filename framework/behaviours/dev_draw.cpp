/*
 * Stores drawing requests so they can be read back. Debug lines expire by game time, checked both
 * when a line is added and when the lines are read, while labels expire by frame number when the
 * next label arrives.
 */
#include "framework/behaviours/dev_draw.h"

#include <algorithm>

void DebugDraw::DrawLine(eng::Vec3 start, eng::Vec3 end, eng::Color color, float duration) {
  const double now = rt_.GetClock().Time();
  // Lines that no longer show go first, so frequent drawing keeps only what is on screen.
  std::erase_if(lines_, [now](const Line& l) { return now > l.drawnAt + l.duration; });
  lines_.push_back(Line{start, end, color, duration, now});
}

std::vector<DebugDraw::Line> DebugDraw::Lines() const {
  const double now = rt_.GetClock().Time();
  std::vector<Line> showing;
  // Expired lines stay stored until the next DrawLine, so reading has to filter as well.
  for (const Line& l : lines_)
    if (now <= l.drawnAt + l.duration) showing.push_back(l);
  return showing;
}

void ImmediateGui::DrawLabel(eng::Rect area, std::string text, std::string style, int fontSize, eng::Color color) {
  const long long frame = static_cast<long long>(rt_.GetClock().FrameCount());
  // A frame that draws no label leaves the earlier labels readable, because they are cleared only
  // here.
  if (frame != frame_) {
    labels_.clear();
    frame_ = frame;
  }
  labels_.push_back(Label{area, std::move(text), std::move(style), fontSize, color});
}

void GuiText::Describe(eng::TypeBuilder<GuiText>& b) {
  b.Field("text", &GuiText::text).Field("color", &GuiText::color).Field("fontSize", &GuiText::fontSize);
}
