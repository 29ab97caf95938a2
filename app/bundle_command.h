#pragma once
// `tiara bundle`: makes an asset bundle (engine/res/bundle_archive.h) of every file of a
// content folder, optionally LZMA-compressed for transport, and prints the bundle's manifest
// entry (the size and digest of the bundle as it is stored once decompressed).

#include <iosfwd>
#include <string>

namespace tiara {

struct BundleOptions {
  std::string content;  // the folder whose files the bundle holds
  std::string out;      // the bundle file to write
  std::string main;     // the main file, a path below the folder (optional)
  std::string key;      // the manifest path (default: "AssetsBundle/Model/" + the out file's name)
  bool lzma = false;
};

// 0 when the bundle was written, 1 when it could not be (the reason on `err`).
int BundleCommand(const BundleOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tiara
