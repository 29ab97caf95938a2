#include "engine/res/resources.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/res/bundle_archive.h"
#include "engine/res/content_kinds.h"

namespace eng {

Resources::Resources(Runtime& rt, bool frame_system) : rt_(rt) {
  RegisterContentKinds(*this);
  if (frame_system) rt_.AddSystem(this, SystemOrder::Resources);
}

// Services go before the runtime's store and systems, so the runtime is still whole here.
Resources::~Resources() { rt_.RemoveSystem(this); }

Resources& Resources::Of(Runtime& rt) { return rt.Service<Resources>(); }

// The fallback is kept as a plain pointer and not owned, so it must live as long as loads can
// reach it.
void Resources::SetArchive(std::shared_ptr<const BundleArchive> archive, Resources* fallback) {
  archive_ = std::move(archive);
  fallback_ = fallback;
}

std::string Resources::FullPathOf(const std::string& file) const {
  // The joined text as it is: a path object would first split it into its parts, at every
  // load of a resource not yet loaded. `file` is a resource path with its suffix (relative).
  const std::string& root = root_.native();
  std::string full;
  full.reserve(root.size() + 1 + file.size());
  full += root;
  if (!full.empty() && full.back() != '/') full += '/';
  full += file;
  return full;
}

bool Resources::HoldsFile(const std::string& file) const { return HoldsFile(file, FullPathOf(file)); }

bool Resources::HoldsFile(const std::string& file, const std::string& full) const {
  if (archive_) return archive_->Has(file);
  struct stat st {};
  return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Resources* Resources::FallbackFor(std::string_view path) const {
  if (!fallback_ || !IsResourcePath(path)) return nullptr;
  // One kind present is enough to keep the whole path here. If the bundle holds "UI/a" as a
  // texture only, asking for the atlas "UI/a" finds nothing instead of going to the fallback.
  for (const AssetKind& k : kinds_.All())
    if (HoldsFile(std::string(path) + k.suffix)) return nullptr;
  return fallback_;
}

void Resources::RegisterKind(std::string name, std::string suffix, AssetLoader loader, ContentCheck check) {
  kinds_.Register(AssetKind{std::move(name), std::move(suffix), std::move(loader), std::move(check)});
}

bool Resources::IsResourcePath(std::string_view path) {
  // Every load of a resource not yet loaded asks: the searches are the library's (memchr),
  // not a test of every character.
  if (path.empty() || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void Resources::MakeKey(std::string& key, std::string_view path, std::string_view kind) {
  key.assign(kind);
  key += '\n';
  key += path;
}

std::string Resources::Key(std::string_view path, std::string_view kind) {
  std::string key;
  MakeKey(key, path, kind);
  return key;
}

std::string Resources::FileOf(std::string_view path, std::string_view kind) const {
  const AssetKind* k = kinds_.Find(kind);
  if (!k || !IsResourcePath(path)) return {};
  return std::string(path) + k->suffix;
}

bool Resources::Exists(std::string_view path, std::string_view kind) const {
  if (Resources* fallback = FallbackFor(path)) return fallback->Exists(path, kind);
  std::string file = FileOf(path, kind);
  return !file.empty() && HoldsFile(file);
}

Asset* Resources::Find(std::string_view path, std::string_view kind) const {
  auto it = cache_.find(Key(path, kind));
  return it == cache_.end() ? nullptr : it->second.Get();
}

void Resources::Report(const ContentFaults& faults) {
  for (const ContentFault& f : faults.All()) {
    if (sink_)
      sink_->Add(f.file, f.pointer, f.message);
    else
      rt_.GetLog().Write(LogLevel::Error, f.ToString());
  }
}

Asset* Resources::Load(std::string_view path, std::string_view kind_name) {
  // A loaded asset first: its key was stored only once its kind and path had passed the
  // checks below, and kinds are never removed. A fallback comes before the cache, so only
  // without one. The key is made in a buffer kept for it, which a hit leaves as it was.
  if (!fallback_) {
    MakeKey(lookup_key_, path, kind_name);
    if (auto it = cache_.find(lookup_key_); it != cache_.end())
      if (Asset* a = it->second.Get()) return a;
  }
  const AssetKind* kind = kinds_.Find(kind_name);
  if (!kind) {
    rt_.GetLog().Write(LogLevel::Error, "no kind of resource is named " + std::string(kind_name));
    return nullptr;
  }
  if (!IsResourcePath(path)) {
    rt_.GetLog().Write(LogLevel::Error, "not a resource path: \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (Resources* fallback = FallbackFor(path)) return fallback->Load(path, kind_name);
  // Without a fallback the look-up above has already missed, and nothing since has loaded.
  std::string key = fallback_ ? Key(path, kind_name) : lookup_key_;
  if (fallback_)
    if (auto it = cache_.find(key); it != cache_.end())
      if (Asset* a = it->second.Get()) return a;

  std::string file;
  file.reserve(path.size() + kind->suffix.size());
  file.append(path).append(kind->suffix);
  std::string full = FullPathOf(file);
  if (!HoldsFile(file, full)) {  // what Exists answers, the fallback being ruled out above
    bool other_kind = false;
    for (const AssetKind& k : kinds_.All()) other_kind |= k.name != kind_name && Exists(path, k.name);
    if (!other_kind && !Checking())
      rt_.GetLog().Write(LogLevel::Warning, "no " + std::string(kind_name) + " resource at \"" + std::string(path) + "\"");
    return nullptr;
  }
  ContentFaults faults;
  if (std::any_of(loading_.begin(), loading_.end(), [&](const std::string* k) { return *k == key; })) {
    faults.Add(file, "", "includes itself (through the files it refers to)");
    Report(faults);
    return nullptr;
  }
  AssetLoader loader = kind->load;  // kinds may change while it runs
  if (!loader) {
    faults.Add(file, "", "nothing loads " + std::string(kind_name) + " resources in this program");
    Report(faults);
    return nullptr;
  }

  LoadSource source(*this, rt_, std::string(path), file, std::move(full), faults,
                    archive_ ? archive_->Find(file) : nullptr);
  std::unique_ptr<Asset> asset;
  {
    loading_.push_back(&key);
    struct Done {  // whatever leaves the loader: the key names this frame's string
      std::vector<const std::string*>& loading;
      ~Done() { loading.pop_back(); }
    } done{loading_};
    try {
      asset = loader(source);
    } catch (const std::exception& e) {
      faults.Add(file, "", std::string("could not be loaded: ") + e.what());
    }
  }
  if (!asset && faults.Empty()) faults.Add(file, "", "could not be loaded");
  if (!faults.Empty()) {
    Report(faults);
    return nullptr;
  }
  std::size_t slash = path.rfind('/');
  asset->name_ = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  asset->path_ = std::string(path);
  asset->kind_ = std::string(kind_name);
  auto* raw = static_cast<Asset*>(rt_.Store().Insert(std::move(asset)));
  cache_.insert_or_assign(std::move(key), Ref<Asset>(raw));
  return raw;
}

void Resources::Release(Asset* asset) {
  if (!Check(asset != nullptr, "Release: no asset", LogLevel::Warning)) return;
  rt_.DestroyImmediate(asset);  // the cache entry now reads as none
}

int Resources::UnloadUnused() {
  int released = 0;
  while (true) {
    // Handles are gathered before anything is destroyed, so the cache is not being walked while
    // assets go. Rounds repeat because an asset may hold others: if a material is the last holder
    // of a texture, the first round frees the material and the second the texture.
    std::vector<Ref<Asset>> unheld;
    for (auto& [key, ref] : cache_)
      if (Asset* a = ref.Get(); a && a->holds_ == 0) unheld.push_back(ref);
    if (unheld.empty()) break;
    for (auto& ref : unheld)
      if (Asset* a = ref.Get()) {
        rt_.DestroyImmediate(a);
        ++released;
      }
  }
  // Also clears the entries left behind by Release.
  std::erase_if(cache_, [](const auto& entry) { return !entry.second.Alive(); });
  return released;
}

std::shared_ptr<AssetOperation> Resources::UnloadUnusedAsync() {
  auto op = std::make_shared<AssetOperation>();
  pending_unloads_.push_back(op);
  return op;
}

void Resources::ApplySceneLoads() {
  if (pending_unloads_.empty()) return;
  std::vector<std::shared_ptr<AssetOperation>> ops;
  // Taking the list first means that a request made during the unload waits for the next call. All
  // the operations taken share one pass, and each reports its full total.
  ops.swap(pending_unloads_);
  int released = UnloadUnused();
  for (auto& op : ops) {
    op->released_ = released;
    op->done_ = true;
  }
}

void Resources::ReleaseAll() {
  std::vector<Ref<Asset>> all;
  for (auto& [key, ref] : cache_) all.push_back(ref);
  for (auto& ref : all)
    if (Asset* a = ref.Get()) rt_.DestroyImmediate(a);
  cache_.clear();
}

std::size_t Resources::LoadedCount() const {
  std::size_t n = 0;
  // Entries of released assets stay in the cache for a while, so its size would count too many.
  for (const auto& [key, ref] : cache_) n += ref.Alive() ? 1 : 0;
  return n;
}

}  // namespace eng
