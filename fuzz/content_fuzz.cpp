// Content files of every kind, as check-content checks them and as the game loads them: the
// first byte picks the kind, the rest is the file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/res/check_content.h"
#include "engine/res/resources.h"
#include "engine/wiring/engine_modules.h"

namespace {

namespace fs = std::filesystem;

struct Harness {
  fs::path root;
  eng::Runtime rt;
  Harness() {
    std::string pattern = (fs::temp_directory_path() / "tiara-fuzz-content-XXXXXX").string();
    root = mkdtemp(pattern.data());
    rt.GetLog().SetEcho(false);
    rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    tiara::RegisterAllTypes(rt.Types());
    eng::Resources::Of(rt).SetRoot(root);
    eng::ConnectEngineModules(rt);
    tiara::InstallGame(rt);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* h = new Harness();
  if (size == 0) return 0;
  auto& resources = eng::Resources::Of(h->rt);
  const auto& kinds = resources.Kinds().All();
  const eng::AssetKind& kind = kinds[data[0] % kinds.size()];
  // A new name each time: nothing cached from an earlier input answers for this one.
  static std::uint64_t serial = 0;
  const std::string path = kind.name == "scene" ? "scenes/F" + std::to_string(++serial) : "F" + std::to_string(++serial);
  const fs::path file = h->root / (path + kind.suffix);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  (void)eng::CheckContent(h->root, h->rt);
  if (kind.load)
    if (eng::Asset* asset = resources.Load(path, kind.name)) resources.Release(asset);
  fs::remove(file);
  return 0;
}
