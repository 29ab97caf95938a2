#pragma once
// Render hooks: a component takes part in camera renders by also deriving from one of these.
// Only enabled components on active objects are called. A hook may render another camera
// (the caller guards against re-entering itself); Camera::Current names the camera being
// rendered throughout.

namespace eng {

class RenderTexture;

// On the components of a camera's object, after that camera has drawn its view (before its
// image effects). The camera's target is the active render target meanwhile.
class PostRenderHook {
 public:
  virtual ~PostRenderHook() = default;
  virtual void OnPostRender() = 0;
};

// On the components of an object, each time a camera that sees it (its layer in the
// camera's culling mask, one of its renderers enabled) is about to draw it.
class WillRenderObjectHook {
 public:
  virtual ~WillRenderObjectHook() = default;
  virtual void OnWillRenderObject() = 0;
};

// On the components of a camera's object, in component order, after the post-render hooks:
// each receives the picture so far as `source` and writes the next one into `destination`
// (same size, cleared to transparent black). The last destination becomes the camera's
// picture. Neither texture may be kept after the call.
class ImageEffectHook {
 public:
  virtual ~ImageEffectHook() = default;
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace eng
