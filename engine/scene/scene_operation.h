#pragma once
// An asynchronous scene load or unload. Routines wait on it with WaitDone(op).

#include <string>

namespace eng {

class SceneOperation {
 public:
  explicit SceneOperation(std::string scene) : scene_(std::move(scene)) {}
  const std::string& SceneName() const { return scene_; }
  // Done when the scene is in place (or gone), and at once when the request failed.
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  // 0 when asked; 0.9 once the file is read and the load waits to activate; 1 when done.
  float Progress() const { return progress_; }
  // A load that may not activate stays at 0.9 (and holds back later asynchronous loads)
  // until this is set again.
  bool AllowActivation() const { return allow_activation_; }
  void SetAllowActivation(bool allow) { allow_activation_ = allow; }

 private:
  friend class Scenes;
  void Finish(bool ok) {
    done_ = true;
    failed_ = !ok;
    progress_ = 1;
  }
  std::string scene_;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  bool allow_activation_ = true;
};

}  // namespace eng
