/*
 * Lists the files of a content folder, matches each to a kind by its suffix and runs that kind's
 * check or, if it has none, its loader. Both report into one fault list, which the private
 * resources object gets as its sink before the first file is read. Repeated faults are dropped at
 * the end.
 */
#include "engine/res/check_content.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/res/resources.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

bool Skipped(const fs::path& relative) {
  // Folder names count too, so .cache/a.txt is skipped although its own name is not hidden.
  for (const fs::path& part : relative)
    if (part.string().starts_with('.')) return true;
  return relative.extension() == ".md";
}

std::vector<std::string> ContentFiles(const fs::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path relative = it->path().lexically_relative(root);
    if (!Skipped(relative)) files.push_back(relative.generic_string());
  }
  // Directory iteration has no set order; sorting makes faults come out in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

void CheckFile(Resources& checker, Runtime& rt, const fs::path& root, const std::string& file,
               ContentFaults& faults) {
  const AssetKind* kind = checker.Kinds().ForFile(file);
  if (!kind) {
    faults.Add(file, "", "no kind of content has a file name ending like this one (content/README.md)");
    return;
  }
  std::string path = file.substr(0, file.size() - kind->suffix.size());
  if (!Resources::IsResourcePath(path)) {
    faults.Add(file, "", "not a usable resource path");
    return;
  }
  // Position 7 is just past "scenes/", so scenes/Main passes while scenes/a/Main, with a slash at
  // 8, does not. There is no return here: the file is still read, so its other faults show too.
  if (kind->name == "scene" && (!path.starts_with("scenes/") || path.find('/', 7) != std::string::npos))
    faults.Add(file, "", "scene files belong directly in scenes/");
  if (kind->check) {
    ContentCheck check = kind->check;
    LoadSource source(checker, rt, path, file, root / file, faults);
    try {
      check(source);
    } catch (const std::exception& e) {
      faults.Add(file, "", std::string("could not be checked: ") + e.what());
    }
  } else {
    // For a kind without a check, loading is the check; the asset itself is not used.
    checker.Load(path, kind->name);
  }
}

}  // namespace

std::vector<ContentFault> CheckContent(const fs::path& root, Runtime& rt) {
  ContentFaults faults;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    faults.Add(root.generic_string(), "", "no content folder here");
    return faults.All();
  }
  Resources checker(rt, false);
  for (const AssetKind& k : Resources::Of(rt).Kinds().All()) checker.RegisterKind(k.name, k.suffix, k.load, k.check);
  checker.SetRoot(root);
  checker.SetFaultSink(&faults);
  for (const std::string& file : ContentFiles(root)) CheckFile(checker, rt, root, file, faults);
  checker.ReleaseAll();

  // A faulty file that others refer to is read (and reports) once per reader.
  std::vector<ContentFault> unique;
  // The first of equal faults stays in its place, which keeps the order found.
  for (const ContentFault& f : faults.All())
    if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
  return unique;
}

}  // namespace eng
