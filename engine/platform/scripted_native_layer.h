#pragma once
// The native layer of tests: records every call out in order and answers queries from a
// script of answers per action code.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/native_layer.h"

namespace eng {

class ScriptedNativeLayer : public NativeLayer {
 public:
  // From now on a query with `code` (on either query method) answers `answer`; none scripts
  // "no answer", which is not the empty text.
  void SetAnswer(int code, std::optional<std::string> answer);
  void ClearAnswer(int code);  // back to unscripted
  // Folders this platform owns (see NativeLayer::OwnsFolder), and everything below them.
  void SetOwnedFolders(std::vector<std::filesystem::path> folders) { owned_ = std::move(folders); }
  bool OwnsFolder(const std::filesystem::path& folder) const override;

  // Unscripted queries answer none and are recorded; in strict mode each is also a failure.
  void SetStrict(bool strict) { strict_ = strict; }

  // Every call out in order, unknown methods and unscripted queries included.
  const std::vector<NativeTraffic>& Calls() const { return calls_; }
  std::vector<NativeTraffic> CallsWithCode(int code) const;
  void ClearCalls() { calls_.clear(); }

  // What a test should fail on: unscripted queries in strict mode and calls to methods the
  // native layer does not offer. Each is logged as an error too.
  const std::vector<std::string>& Failures() const { return failures_; }
  void ClearFailures() { failures_.clear(); }

 protected:
  void OnCall(const NativeTraffic& call) override;
  std::optional<std::string> OnQuery(const NativeTraffic& call) override;
  void OnUnknownCall(const NativeTraffic& call) override;

 private:
  std::map<int, std::optional<std::string>> answers_;
  std::vector<NativeTraffic> calls_;
  std::vector<std::string> failures_;
  bool strict_ = false;
  std::vector<std::filesystem::path> owned_;
};

}  // namespace eng
