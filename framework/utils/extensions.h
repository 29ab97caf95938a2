#pragma once
// ContainerCoreMain::Extensions: small operations on engine and collection types, each taking
// the extended value first: hierarchy paths, atlas cut-outs and best-fit rectangles, number
// lists from text, rectangle intersection and visibility, emptiness and random picks of
// collections, get-or-add of a component and a lazy distinct-by-key sequence. The
// press-and-release click of the widgets joins them in widgets/click_extensions.h.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/rect.h"

namespace eng {
class Camera;
class Entity;
class RectTransform;
class Texture;
class Texture2D;
}  // namespace eng

namespace ContainerCoreMain {

// The lazy sequence of DistinctBy: every pass starts with no key seen and yields each element
// whose key was not seen before in that pass, in the source's order.
template <class Source, class KeySelector>
class DistinctBySequence {
  using SourceIterator = decltype(std::begin(std::declval<const std::remove_reference_t<Source>&>()));
  using Element = std::iter_reference_t<SourceIterator>;
  using Key = std::decay_t<std::invoke_result_t<const KeySelector&, Element>>;

 public:
  DistinctBySequence(Source source, KeySelector keySelector)
      : source_(std::forward<Source>(source)), key_(std::move(keySelector)) {}

  class iterator {
   public:
    using value_type = std::iter_value_t<SourceIterator>;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    iterator(SourceIterator it, SourceIterator end, const KeySelector* key)
        : it_(it), end_(end), key_(key), seen_(std::make_shared<std::unordered_set<Key>>()) {
      SkipSeen();
    }
    Element operator*() const { return *it_; }
    iterator& operator++() {
      ++it_;
      SkipSeen();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& i, std::default_sentinel_t) { return i.it_ == i.end_; }

   private:
    // Stops on the next element whose key is new, and records that key.
    void SkipSeen() {
      while (it_ != end_ && !seen_->insert(std::invoke(*key_, *it_)).second) ++it_;
    }
    SourceIterator it_{};
    SourceIterator end_{};
    const KeySelector* key_ = nullptr;
    std::shared_ptr<std::unordered_set<Key>> seen_;
  };

  iterator begin() const {
    const auto& source = std::as_const(source_);
    return iterator(std::begin(source), std::end(source), &key_);
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  Source source_;  // a reference for an lvalue source, a copy for a temporary
  KeySelector key_;
};

namespace Extensions {
// "Root/Child/Leaf": names from the topmost ancestor down to obj.
std::string GetHierarchyPath(const eng::Object* obj);
// "/Root/Child/Leaf", for an object's transform.
std::string GetHierarchyPath(const eng::Transform& transform);
// Down from a root of the active scene by direct children named by each part; none when a
// part is missing (a leading "/" names no root).
eng::Transform* FindByHierarchyPath(std::string_view path);

// A new fullWidth x fullHeight-atlas cut-out: the rectangle's pixels (position and size
// truncated; past the atlas the last row or column repeats) in a texture without mip
// levels, its pixels set but not uploaded. None for an empty rectangle, and (with an error)
// when the texture holds fewer pixels than fullWidth x fullHeight.
eng::Texture2D* CreateTextureFromAtlas(const eng::Texture2D* mainTexture, const eng::Rect& rect,
                                       int fullWidth, int fullHeight);
// The texture's shape (turned a quarter with isRotate) fitted into a width x height box,
// times scale, centred in it.
eng::Rect BestFit(const eng::Texture* tex, float width, float height, float scale = 1.0f,
                  bool isRotate = false);
// Each entry that is a 2D texture, none for the others.
std::vector<eng::Texture2D*> ToTextureArray(const std::vector<eng::Entity*>& list);

// Splits at every `delimiter` and parses each part; a part that is not a number throws
// std::invalid_argument (std::out_of_range when it does not fit).
std::vector<float> ToFloatArray(std::string_view str, char delimiter);
std::vector<float> ToFloatArray(std::string_view str, std::string_view delimiter);
// The same for ints, logging "===>" + part + "    with " + delimiter for each part first.
std::vector<int> ToIntArray(std::string_view str, char delimiter);
std::vector<int> ToIntArray(std::string_view str, std::string_view delimiter);

// Larger minimum corner, smaller maximum corner; a negative size when they are disjoint.
eng::Rect IntersectionWith(const eng::Rect& rect, const eng::Rect& other);
// How many of the rectangle's world corners the camera shows on screen (left and bottom
// edges in, right and top edges out). Without a camera (an overlay canvas) world units
// are screen pixels.
int CountCornersVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera);
bool IsFullyVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera);
bool IsVisibleFrom(const eng::RectTransform* rectTransform, const eng::Camera* camera);

template <class C>
bool IsEmpty(const C* list) {
  return !list || std::empty(*list);
}
template <class C>
  requires(!std::is_pointer_v<C>)
inline bool IsEmpty(const C& list) {
  return std::empty(list);
}
template <class C>
bool IsNotEmpty(const C* list) {
  return !IsEmpty(list);
}
template <class C>
  requires(!std::is_pointer_v<C>)
inline bool IsNotEmpty(const C& list) {
  return !IsEmpty(list);
}

// An element drawn with the runtime's random source; the type's empty value for an empty list.
template <class C>
typename C::value_type GetRandom(const C& list) {
  if (std::empty(list)) return typename C::value_type{};
  const int count = static_cast<int>(std::size(list));
  const int index = eng::Runtime::Current()->GetRandom().Range(0, count);
  return *std::next(std::begin(list), index);
}

// Component T of script's object, added when it has none.
template <class T>
T* GetOrAddComponent(const eng::Component* script) {
  return script->GetObject().GetOrAddComponent<T>();
}

// Nothing runs until the sequence is iterated; each iteration is a fresh pass.
template <class Source, class KeySelector>
DistinctBySequence<Source, KeySelector> DistinctBy(Source&& source, KeySelector keySelector) {
  return DistinctBySequence<Source, KeySelector>(std::forward<Source>(source), std::move(keySelector));
}
}  // namespace Extensions

}  // namespace ContainerCoreMain
