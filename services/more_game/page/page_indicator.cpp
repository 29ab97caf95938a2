/*
 * Keeps one dot marked for the current page and passes taps on dots to the page source. Build
 * collects the dots and wires their taps, ShowPage moves the mark, and a tap reaches the source,
 * which is expected to call ShowPage back.
 */
#include "services/more_game/page/page_indicator.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "widgets/event_trigger_listener.h"

void PageIndicator::Describe(eng::TypeBuilder<PageIndicator>& b) {
  b.Field("interactive", &PageIndicator::interactive).Field("space", &PageIndicator::space);
}

void PageIndicator::SetPageSource(eng::Component* source) {
  // The reference is kept as a component, so OnDotClicked casts it to IPage again.
  m_IPage = eng::Ref<eng::Component>(dynamic_cast<IPage*>(source) ? source : nullptr);
}

void PageIndicator::Build(int count) {
  // The same count returns before the children are looked at, so dots swapped without a change of
  // count are not noticed.
  if (count == m_builtFor) return;
  m_builtFor = count;
  children.clear();
  eng::Object& self = GetObject();
  for (int i = 0; i < self.ChildCount(); ++i) {
    eng::Object* dot = self.Child(i);
    auto* image = dot->GetComponent<eng::CanvasImage>();
    if (!image) continue;
    children.emplace_back(image);
    // A rebuild clears children but not wired_, so a dot is not wired twice. The flag is read here
    // alone: turning it off later leaves wired dots working.
    if (interactive && std::find(wired_.begin(), wired_.end(), eng::Ref<eng::Object>(dot)) == wired_.end()) {
      wired_.emplace_back(dot);
      eng::Ref<PageIndicator> me(this);
      VENKO::MODULE::EventTriggerListener::Get(dot)->OnClick.Add([me](eng::Object* go, eng::PointerEventData&) {
        if (PageIndicator* p = me.Get()) p->OnDotClicked(go);
      });
    }
  }
  if (DotCount() != count)
    eng::LogWarning("PageIndicator " + self.GetName() + ": " + std::to_string(DotCount()) + " dots for " +
                    std::to_string(count) + " pages");
  for (int i = 0; i < DotCount(); ++i) Mark(i, i == m_prevPage ? selectedState : defaultState);
}

void PageIndicator::ShowPage(int index) {
  if (index == m_prevPage) return;
  // Mark ignores an index without a dot: going from page 2 to page 5 with three dots clears the
  // third and marks none.
  Mark(m_prevPage, defaultState);
  Mark(index, selectedState);
  m_prevPage = index;
}

void PageIndicator::Mark(int index, const eng::Ref<eng::CanvasSprite>& state) {
  if (index < 0 || index >= DotCount()) return;
  eng::CanvasImage* image = children[static_cast<std::size_t>(index)].Get();
  if (image && state) image->SetSprite(state.Get());
}

void PageIndicator::OnDotClicked(eng::Object* dot) {
  auto* source = dynamic_cast<IPage*>(m_IPage.Get());
  if (!source || !dot || GetRuntime().Service<eng::Input>().TouchCount() > 1) return;
  for (int i = 0; i < GetObject().ChildCount(); ++i)
    if (GetObject().Child(i) == dot) {
      source->ShowPage(i);
      return;
    }
}
