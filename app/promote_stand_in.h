#pragma once
// A stand-in for the three cross-promotion services on 127.0.0.1 (a port the system picks),
// for scenario scripts: one promoted game with two icons, one picture interstitial per ask,
// and reports taken when their "sign" is right (403 otherwise). It serves on threads of its
// own until it is destroyed.

#include <memory>
#include <string>

namespace tiara {

class PromoteStandIn {
 public:
  // The app key the reports are signed with (the desktop native layer's package id).
  explicit PromoteStandIn(std::string appKey);
  ~PromoteStandIn();
  PromoteStandIn(const PromoteStandIn&) = delete;
  PromoteStandIn& operator=(const PromoteStandIn&) = delete;

  // False (with the reason in `error`) when it cannot bind.
  bool Start(std::string& error);
  // "http://127.0.0.1:<port>"
  std::string Host() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tiara
