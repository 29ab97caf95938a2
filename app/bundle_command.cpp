/*
 * Packs a content folder into one JSON document, writes it plain or LZMA-packed, then prints a
 * manifest entry for it. Every failure returns 1 before the entry is printed, so `out` gets an
 * entry only once the bundle file is written. Diagnostics, including the notices of removed
 * temporary files, go to `err`.
 */
#include "app/bundle_command.h"

#include <filesystem>
#include <ostream>
#include <sstream>

#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "engine/res/bundle_archive.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/crypto/crypt_support.h"
#include "services/crypto/lzma_alone.h"

namespace tiara {

int BundleCommand(const BundleOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<eng::BundleArchive> archive = eng::BundleArchive::FromFolder(options.content, error);
  // A failure here lands in the same `error` as one from FromFolder, so the single test below
  // covers both.
  if (archive && !options.main.empty()) archive->SetMain(options.main, error);
  if (!error.empty()) {
    err << "tiara bundle: " << error << "\n";
    return 1;
  }
  const std::string document = archive->ToJson();
  // A run killed while writing left its temporary file beside the bundle.
  for (const std::filesystem::path& leftover : eng::RemoveLeftoverTemporariesOf(options.out))
    err << "tiara bundle: removed " << leftover.string() << ", left by a run that was killed\n";
  // The packing branch reports failure by exception, WriteText by returning false.
  if (options.lzma) {
    try {
      WriteFileAtomically(options.out, [&](std::ostream& packed) {
        std::istringstream plain(document);
        LzmaAloneEncode(plain, document.size(), packed);
      });
    } catch (const std::exception& e) {
      err << "tiara bundle: " << e.what() << "\n";
      return 1;
    }
  } else if (!eng::Files().WriteText(options.out, document)) {
    err << "tiara bundle: cannot write " << options.out << "\n";
    return 1;
  }
  AssetsBundleManifest entry;
  // With no key given, an out path of "build/doll.json" becomes "AssetsBundle/Model/doll.json";
  // the folder part is dropped.
  const std::string key = options.key.empty()
                              ? "AssetsBundle/Model/" + std::filesystem::path(options.out).filename().string()
                              : options.key;
  entry.Add(key, AssetsBundleManifest::BundleInfo(eng::Md5UpperHex(document), static_cast<std::int64_t>(document.size())));
  out << entry.ToJson() << "\n";
  return 0;
}

}  // namespace tiara
