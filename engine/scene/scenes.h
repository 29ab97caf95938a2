#pragma once
// Scenes: one module per runtime (Scenes::Of(rt)) that loads the scene files of the build
// list (content root "scenes/<Name>.scene.json") in the last phase of the frame.
//
// - A plain load asked for during a frame takes effect at the end of that frame: every
//   object of the loaded scenes is destroyed with its hooks (persistent roots survive),
//   then the new scene's objects are made, every creation hook runs (hierarchy pre-order),
//   then the enable hooks; starts run at the next frame's start point. The new scene is
//   the active one.
// - An additive load keeps the loaded scenes and the active one.
// - An asynchronous load reads its file at the end of the frame it was asked in and
//   activates at the end of a later frame (the next one when activation is allowed).
// - An unknown scene name logs an error and the request reports failure at once.
// Objects carry the id of the scene they were made in; run-time objects join the active
// scene. Before the first load, objects belong to an untitled scene (name "").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/res/asset.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_operation.h"

namespace eng {

class Resources;

enum class SceneLoadMode { Single, Additive };

enum class SceneEventKind { Requested, Loaded, Unloaded };
// "requested", "loaded", "unloaded" (the scenario trace's words).
const char* SceneEventName(SceneEventKind kind);

struct SceneEvent {
  SceneEventKind kind;
  std::string name;
  int id;  // the loaded scene's id (0 for a request)
};

struct SceneInfo {
  int id;
  std::string name;
  int build_index;  // -1 for the untitled scene
};

class Scenes final : public FrameSystem {
 public:
  explicit Scenes(Runtime& rt);
  ~Scenes() override;
  Scenes(const Scenes&) = delete;
  Scenes& operator=(const Scenes&) = delete;

  // The runtime's scenes (made on first use; make it before the first frame).
  static Scenes& Of(Runtime& rt);

  // The scene names of the content root, in build-index order.
  std::vector<std::string> BuildList() const;
  int BuildIndexOf(std::string_view name) const;  // -1 when not in the list

  // Scenes held elsewhere (an asset bundle's resources) are loadable by name while their
  // source is added; a name of the build list comes from the content root first. Removing a
  // source fails the loads still asked of it.
  void AddSceneSource(Resources& source);
  void RemoveSceneSource(Resources& source);

  // A plain or additive load at the end of this frame; false for an unknown name.
  bool LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
  // An asynchronous load; a failed, finished operation for an unknown name.
  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
  // Unloads the first loaded scene of that name at the end of this frame (its objects
  // are destroyed with their hooks). The last loaded scene cannot be unloaded.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
  // A load or unload has been asked for and is not done yet.
  bool Busy() const { return !pending_.empty() || !staged_.empty(); }

  const std::vector<SceneInfo>& LoadedScenes() const { return loaded_; }
  const SceneInfo* FindLoaded(std::string_view name) const;
  const SceneInfo* ActiveScene() const;
  // Empty when no loaded scene is active.
  std::string ActiveSceneName() const;
  // Makes a loaded scene the one new objects join; false (and an error) when not loaded.
  bool SetActiveScene(std::string_view name);

  // Root objects of a scene in order, persistent ones excluded.
  std::vector<Object*> RootsOf(int scene_id) const;
  std::vector<Object*> Roots() const;  // of the active scene
  std::vector<Object*> PersistentRoots() const;

  // Listeners hear every request, load and unload (for traces). Returns an id.
  int AddListener(std::function<void(const SceneEvent&)> listener);
  void RemoveListener(int id);

 public:
  // The frame's scene-load phase: the runtime calls it.
  void ApplySceneLoads() override;

 private:
  struct Request {
    bool unload = false;
    bool async = false;
    std::string name;
    SceneLoadMode mode = SceneLoadMode::Single;
    std::shared_ptr<SceneOperation> op;
    AssetRef<Asset> file;  // read when staged
    Resources* source = nullptr;  // null: the content root
  };

  std::shared_ptr<SceneOperation> Ask(std::string_view name, SceneLoadMode mode, bool async);
  Resources& SourceOf(const Request& r) const;
  void Stage(Request& r);
  void Activate(Request& r);
  void Unload(Request& r);
  void DestroyRoots(int scene_id);  // 0: every non-persistent root
  void Emit(SceneEventKind kind, const std::string& name, int id);

  Runtime& rt_;
  std::vector<SceneInfo> loaded_;
  int next_id_;
  std::vector<Request> pending_;  // asked since the last scene-load phase
  std::vector<Request> staged_;   // asynchronous loads read and waiting to activate
  std::vector<Resources*> sources_;
  mutable BuildListCache build_list_;
  std::vector<std::pair<int, std::function<void(const SceneEvent&)>>> listeners_;
  int next_listener_ = 1;
};

}  // namespace eng
