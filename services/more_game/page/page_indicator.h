#pragma once
// PageIndicator: the dots of a paged view. The dots are the indicator's child images (from
// scene data); the one of the current page shows `selectedState`, the others `defaultState`.
// While `interactive`, a tap on a dot (with at most one touch down) turns the page source to
// the dot's page.

#include <vector>

#include "engine/canvas/canvas_image.h"

// What the indicator turns: a view of pages.
class IPage {
 public:
  virtual ~IPage() = default;
  virtual void ShowPage(int index) = 0;
};

class PageIndicator : public eng::Component {
  ENG_COMPONENT(PageIndicator, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<PageIndicator>& b);

  eng::Ref<eng::CanvasSprite> defaultState;
  eng::Ref<eng::CanvasSprite> selectedState;
  bool interactive = true;
  float space = 0;

  // The page source; a component that implements IPage (none clears it).
  void SetPageSource(eng::Component* source);
  // Takes the child images as the dots once `count` of them are asked for; a tap on one
  // shows its page. The dots are scene data: none is made here, and a count that differs
  // from the child images is a warning (pages beyond the dots have none).
  void Build(int count);
  // Marks the dot of `index` (a page without a dot marks none) and unmarks the previous one.
  void ShowPage(int index);
  int CurrentDot() const { return m_prevPage; }
  int DotCount() const { return static_cast<int>(children.size()); }

 private:
  void OnDotClicked(eng::Object* dot);
  void Mark(int index, const eng::Ref<eng::CanvasSprite>& state);

  int m_prevPage = 0;
  std::vector<eng::Ref<eng::CanvasImage>> children;
  eng::Ref<eng::Component> m_IPage;
  int m_builtFor = -1;                      // the count the dots were taken for
  std::vector<eng::Ref<eng::Object>> wired_;  // dots whose tap is already heard
};
