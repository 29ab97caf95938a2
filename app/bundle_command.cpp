#include "app/bundle_command.h"

#include <filesystem>
#include <ostream>

#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/res/bundle_archive.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/crypto/crypt_utils.h"

namespace tiara {

int BundleCommand(const BundleOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<eng::BundleArchive> archive = eng::BundleArchive::FromFolder(options.content, error);
  if (archive && !options.main.empty()) archive->SetMain(options.main, error);
  if (!error.empty()) {
    err << "tiara bundle: " << error << "\n";
    return 1;
  }
  const std::string document = archive->ToJson();
  eng::Files files;
  const std::string plain = options.lzma ? options.out + ".json" : options.out;
  if (!files.WriteText(plain, document)) {
    err << "tiara bundle: cannot write " << plain << "\n";
    return 1;
  }
  if (options.lzma) {
    try {
      CryptUtils::CompressFileLZMA(plain, options.out);
    } catch (const std::exception& e) {
      err << "tiara bundle: " << e.what() << "\n";
      files.Delete(plain);
      return 1;
    }
    files.Delete(plain);
  }
  AssetsBundleManifest entry;
  const std::string key = options.key.empty()
                              ? "AssetsBundle/Model/" + std::filesystem::path(options.out).filename().string()
                              : options.key;
  entry.Add(key, AssetsBundleManifest::BundleInfo(eng::Md5UpperHex(document), static_cast<std::int64_t>(document.size())));
  out << entry.ToJson() << "\n";
  return 0;
}

}  // namespace tiara
