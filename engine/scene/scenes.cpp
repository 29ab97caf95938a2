/*
 * Queues scene loads and unloads and carries them out when the runtime calls ApplySceneLoads, so
 * that the list of loaded scenes changes only in that phase. Ask and UnloadSceneAsync put a
 * request in pending_; the phase unloads, activates a plain load, or reads an asynchronous one
 * into staged_ for a later phase to activate. Each request shares its SceneOperation with the
 * queue and the caller, and finishing it is how the outcome is reported. Listeners are told
 * through Emit.
 */
#include "engine/scene/scenes.h"

#include <algorithm>

#include "engine/res/content_builder.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"

namespace eng {

const char* SceneEventName(SceneEventKind kind) {
  switch (kind) {
    case SceneEventKind::Requested: return "requested";
    case SceneEventKind::Loaded: return "loaded";
    case SceneEventKind::Unloaded: return "unloaded";
  }
  return "";
}

Scenes::Scenes(Runtime& rt) : rt_(rt), next_id_(rt.ActiveScene() + 1) {
  // The untitled scene takes the id the runtime already has active, so objects made before the
  // first load belong to it. With 1 active, the first loaded scene gets 2.
  loaded_.push_back(SceneInfo{rt.ActiveScene(), "", -1});
  // Made now, not first inside the frame's pass over the systems (which adds one).
  Resources::Of(rt_);
  rt_.AddSystem(this, SystemOrder::Scenes);
}

// The runtime's systems are gone by now: nothing to tell it.
Scenes::~Scenes() { rt_.RemoveSystem(this); }

Scenes& Scenes::Of(Runtime& rt) { return rt.Service<Scenes>(); }

std::vector<std::string> Scenes::BuildList() const { return build_list_.Get(Resources::Of(rt_).Root()); }

int Scenes::BuildIndexOf(std::string_view name) const {
  const std::vector<std::string>& list = build_list_.Get(Resources::Of(rt_).Root());
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Scenes::AddSceneSource(Resources& source) {
  // Adding a source twice has no effect. The order of adding matters: Ask takes the first source
  // that holds the scene.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

// Requests keep the plain address of their source, so a source must be removed before it is
// destroyed. Waiting requests for other sources, and unloads, which have none, stay queued.
void Scenes::RemoveSceneSource(Resources& source) {
  std::erase(sources_, &source);
  auto drop = [&](std::vector<Request>& requests) {
    std::erase_if(requests, [&](Request& r) {
      if (r.source != &source) return false;
      rt_.GetLog().Write(LogLevel::Error, "the scene " + r.name + " could not be loaded: its bundle was unloaded");
      // Finishing the operation lets a routine that waits on it go on.
      r.op->Finish(false);
      return true;
    });
  };
  drop(pending_);
  drop(staged_);
}

Resources& Scenes::SourceOf(const Request& r) const { return r.source ? *r.source : Resources::Of(rt_); }

std::shared_ptr<SceneOperation> Scenes::Ask(std::string_view name, SceneLoadMode mode, bool async) {
  auto op = std::make_shared<SceneOperation>(std::string(name));
  Resources* source = nullptr;
  // A name in the build list leaves source null, which SourceOf reads as the content root, even if
  // a bundle holds a scene of the same name.
  if (BuildIndexOf(name) < 0) {
    const std::string path = std::string(kSceneFolder) + "/" + std::string(name);
    for (Resources* s : sources_)
      if (!source && Resources::IsResourcePath(path) && s->Exists(path, SceneAsset::AssetKind())) source = s;
    if (!source) {
      rt_.GetLog().Write(LogLevel::Error, "no scene is named \"" + std::string(name) + "\" (it is not in the build list)");
      op->Finish(false);
      return op;
    }
  }
  pending_.push_back(Request{false, async, std::string(name), mode, op, {}, source});
  Emit(SceneEventKind::Requested, std::string(name), 0);
  return op;
}

// True means only that the name was found and the request queued. If the file then fails to load,
// Activate logs it and this caller is not told.
bool Scenes::LoadScene(std::string_view name, SceneLoadMode mode) { return !Ask(name, mode, false)->Failed(); }

std::shared_ptr<SceneOperation> Scenes::LoadSceneAsync(std::string_view name, SceneLoadMode mode) {
  return Ask(name, mode, true);
}

std::shared_ptr<SceneOperation> Scenes::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneOperation>(std::string(name));
  // The name is not checked until the request runs, so a scene whose additive load was queued just
  // before can be unloaded in the same phase.
  pending_.push_back(Request{true, true, std::string(name), SceneLoadMode::Single, op, {}});
  return op;
}

void Scenes::ApplySceneLoads() {
  // Asynchronous loads read at an earlier phase activate first, in the order asked; one
  // not allowed to activate holds back the ones after it.
  while (!staged_.empty() && staged_.front().op->AllowActivation()) {
    // Moved out of staged_ first: hooks and listeners run by Activate may remove a source, which
    // erases from staged_ and would leave a reference into it dangling.
    Request r = std::move(staged_.front());
    staged_.erase(staged_.begin());
    Activate(r);
  }
  // Requests made by the hooks below wait for the next frame.
  std::vector<Request> batch;
  batch.swap(pending_);
  // Requests run in the order asked. Loads staged here have missed the loop above, so they
  // activate in the next phase at the earliest.
  for (Request& r : batch) {
    if (r.unload)
      Unload(r);
    else if (r.async)
      Stage(r);
    else
      Activate(r);
  }
}

void Scenes::Stage(Request& r) {
  // Only the file is read here; the loaded scenes are not touched. The request's AssetRef carries
  // the file over to Activate.
  r.file = SourceOf(r).Load(std::string(kSceneFolder) + "/" + r.name, SceneAsset::AssetKind());
  if (!r.file) {
    rt_.GetLog().Write(LogLevel::Error, "the scene " + r.name + " could not be loaded");
    r.op->Finish(false);
    return;
  }
  r.op->progress_ = 0.9f;
  staged_.push_back(std::move(r));
}

void Scenes::Activate(Request& r) {
  // A staged load normally brings its file along; a plain load reads it now.
  if (!r.file) r.file = SourceOf(r).Load(std::string(kSceneFolder) + "/" + r.name, SceneAsset::AssetKind());
  auto* file = dynamic_cast<SceneAsset*>(r.file.Get());
  if (!file) {  // the loaded scenes stay as they are
    rt_.GetLog().Write(LogLevel::Error, "the scene " + r.name + " could not be loaded");
    r.op->Finish(false);
    return;
  }
  // The file is known to be good before anything is destroyed. loaded_ is emptied first, so
  // destroy hooks and Unloaded listeners find no loaded scene; the names and ids for the events
  // come from the swapped-out list.
  if (r.mode == SceneLoadMode::Single) {
    std::vector<SceneInfo> old;
    old.swap(loaded_);
    DestroyRoots(0);
    for (const SceneInfo& s : old) Emit(SceneEventKind::Unloaded, s.name, s.id);
  }
  const int id = next_id_++;
  // Listed before its objects are built, so their creation hooks can already find the scene.
  loaded_.push_back(SceneInfo{id, r.name, BuildIndexOf(r.name)});
  // An additive load leaves the active scene alone unless the runtime's active id belongs to no
  // loaded scene.
  if (r.mode == SceneLoadMode::Single || !ActiveScene()) rt_.SetActiveScene(id);
  // Objects of the file must carry this id even when an additive load leaves another scene active.
  // The block below ends the construction scope before the id is reset to 0.
  rt_.SetConstructingScene(id);
  {
    Runtime::ConstructionScope scope(rt_);
    ContentBuilder builder(rt_, SourceOf(r));
    builder.BuildFile(file->Tree());
    builder.Finish();
  }
  rt_.SetConstructingScene(0);
  // Finished before the event goes out, so a listener that looks at the operation sees it done.
  r.op->Finish(true);
  Emit(SceneEventKind::Loaded, r.name, id);
}

void Scenes::Unload(Request& r) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const SceneInfo& s) { return s.name == r.name; });
  // One scene must stay loaded, which is also why front() below has an element to return.
  if (it == loaded_.end() || loaded_.size() == 1) {
    rt_.GetLog().Write(LogLevel::Error, it == loaded_.end()
                                            ? "cannot unload the scene " + r.name + ": it is not loaded"
                                            : "cannot unload the scene " + r.name + ": it is the last one loaded");
    r.op->Finish(false);
    return;
  }
  // Copied because erasing invalidates the iterator, while the id and name are needed to the end.
  SceneInfo gone = *it;
  loaded_.erase(it);
  // The active scene moves on before the roots are destroyed, so objects made by their destroy
  // hooks do not join the scene that is going.
  if (rt_.ActiveScene() == gone.id) rt_.SetActiveScene(loaded_.front().id);
  DestroyRoots(gone.id);
  r.op->Finish(true);
  Emit(SceneEventKind::Unloaded, gone.name, gone.id);
}

void Scenes::DestroyRoots(int scene_id) {
  // Collected first, because destroying changes the runtime's roots. Refs are kept rather than
  // pointers, since the hooks of one root may destroy another.
  std::vector<Ref<Object>> doomed;
  for (Object* o : rt_.Roots())
    if (!o->Persistent() && (scene_id == 0 || o->Scene() == scene_id)) doomed.emplace_back(o);
  for (auto& ref : doomed)
    if (Object* o = ref.Get()) rt_.DestroyImmediate(o);
}

// The same scene can be loaded more than once; the first loaded is found. The pointer is into
// loaded_ and holds only until that list changes.
const SceneInfo* Scenes::FindLoaded(std::string_view name) const {
  for (const SceneInfo& s : loaded_)
    if (s.name == name) return &s;
  return nullptr;
}

// Null when the runtime's active id is not in loaded_, as during the destroy hooks of a Single
// load.
const SceneInfo* Scenes::ActiveScene() const {
  for (const SceneInfo& s : loaded_)
    if (s.id == rt_.ActiveScene()) return &s;
  return nullptr;
}

std::string Scenes::ActiveSceneName() const {
  const SceneInfo* s = ActiveScene();
  return s ? s->name : std::string();
}

bool Scenes::SetActiveScene(std::string_view name) {
  const SceneInfo* s = FindLoaded(name);
  if (!Check(s != nullptr, "SetActiveScene: the scene " + std::string(name) + " is not loaded")) return false;
  rt_.SetActiveScene(s->id);
  return true;
}

std::vector<Object*> Scenes::RootsOf(int scene_id) const {
  std::vector<Object*> out;
  for (Object* o : rt_.Roots())
    if (!o->Persistent() && o->Scene() == scene_id) out.push_back(o);
  return out;
}

std::vector<Object*> Scenes::Roots() const { return RootsOf(rt_.ActiveScene()); }

std::vector<Object*> Scenes::PersistentRoots() const {
  std::vector<Object*> out;
  for (Object* o : rt_.Roots())
    if (o->Persistent()) out.push_back(o);
  return out;
}

int Scenes::AddListener(std::function<void(const SceneEvent&)> listener) {
  // Ids count up from 1 and are not reused, so a stale id removes nobody else's listener.
  listeners_.emplace_back(next_listener_, std::move(listener));
  return next_listener_++;
}

void Scenes::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Scenes::Emit(SceneEventKind kind, const std::string& name, int id) {
  SceneEvent event{kind, name, id};
  // A listener removed by one before it still hears this event, and one added now first hears the
  // next.
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (auto& entry : listeners) rt_.Guard("a scene listener", [&] { entry.second(event); });
}

}  // namespace eng
