#pragma once
// Development aids, headless: the debug lines and the immediate-mode GUI record what they
// would draw (for tests and traces), and GuiText is the legacy on-screen text component.
// Nothing here reaches a picture.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

// Debug lines of the development view; a line is kept while it would show.
class DebugDraw {
 public:
  struct Line {
    eng::Vec3 start;
    eng::Vec3 end;
    eng::Color color;
    float duration;  // seconds of game time
    double drawnAt;  // game time
  };

  explicit DebugDraw(eng::Runtime& rt) : rt_(rt) {}
  static DebugDraw& Of(eng::Runtime& rt) { return rt.Service<DebugDraw>(); }

  void DrawLine(eng::Vec3 start, eng::Vec3 end, eng::Color color, float duration);
  // The lines still showing (drawn within their duration).
  std::vector<Line> Lines() const;

 private:
  eng::Runtime& rt_;
  std::vector<Line> lines_;
};

// The immediate-mode GUI: what the last GUI pass drew.
class ImmediateGui {
 public:
  struct Label {
    eng::Rect area;  // screen pixels, y down from the top
    std::string text;
    std::string style;  // "label", "button"
    int fontSize;
    eng::Color color;
  };

  explicit ImmediateGui(eng::Runtime& rt) : rt_(rt) {}
  static ImmediateGui& Of(eng::Runtime& rt) { return rt.Service<ImmediateGui>(); }

  // Records a label of this frame's pass; a new frame's first label drops the last frame's.
  void DrawLabel(eng::Rect area, std::string text, std::string style, int fontSize, eng::Color color);
  const std::vector<Label>& Labels() const { return labels_; }

 private:
  eng::Runtime& rt_;
  long long frame_ = -1;
  std::vector<Label> labels_;
};

// The legacy on-screen text: one text shown on the screen at a viewport position.
class GuiText : public eng::Component {
  ENG_COMPONENT(GuiText, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<GuiText>& b);

  std::string text;
  eng::Color color = eng::Color::kWhite;
  int fontSize = 0;  // 0: the font's own size
};
