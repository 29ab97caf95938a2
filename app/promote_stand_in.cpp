/*
 * Answers the promotion services' requests from a loopback server inside the process, with fixed
 * replies and one generated picture. Start opens the server module, sets the routes, begins
 * serving and then builds the replies that contain its own port. Host gives the address to use, so
 * it is meaningful only after Start has succeeded. The handlers run on the server's threads and
 * reach the shared state through the context pointer given with each route.
 */
#include "app/promote_stand_in.h"

#include <nlohmann/json.hpp>

#include "app/loopback_server/loopback_server_api.h"
#include "engine/platform/dynamic_library.h"
#include "engine/render/image.h"
#include "engine/render/image_codec.h"
#include "services/crypto/crypt_utils.h"
#include "services/promote/promote_g.h"

namespace tiara {
namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Icon() {
  const auto png = eng::EncodePng(eng::Image(96, 96));
  return png ? std::string(png->begin(), png->end()) : std::string();
}

// The server module's functions, opened once for the process.
struct LoopbackModule {
  eng::DynamicLibrary library{TIARA_LOOPBACK_SERVER_MODULE};
  // decltype takes only the type from the C header, so the program does not link against the
  // module and the signatures cannot drift apart.
  decltype(&tiara_loopback_create) create = nullptr;
  decltype(&tiara_loopback_route) route = nullptr;
  decltype(&tiara_loopback_start) start = nullptr;
  decltype(&tiara_loopback_destroy) destroy = nullptr;
  decltype(&tiara_loopback_body) body = nullptr;
  decltype(&tiara_loopback_header) header = nullptr;
  decltype(&tiara_loopback_reply) reply = nullptr;
  // Must stay the last member: members are initialised in declaration order, and the pointers' own
  // nullptr initialisers would otherwise wipe what Resolve stored. The chain stops at the first
  // function not found.
  bool ok = library.Ok() && library.Resolve("tiara_loopback_create", create) &&
            library.Resolve("tiara_loopback_route", route) && library.Resolve("tiara_loopback_start", start) &&
            library.Resolve("tiara_loopback_destroy", destroy) && library.Resolve("tiara_loopback_body", body) &&
            library.Resolve("tiara_loopback_header", header) && library.Resolve("tiara_loopback_reply", reply);

  static LoopbackModule& Get() {
    static LoopbackModule module;
    return module;
  }
};

}  // namespace

// Its address is the context of every route, so it must not move and must outlive the server; the
// unique_ptr holds it in place.
struct PromoteStandIn::Impl {
  std::string appKey;
  TiaraLoopbackServer* server = nullptr;
  int port = -1;
  std::string icon = Icon();
  std::string icon_entry, interstitial;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  static void Reply(TiaraHttpExchange* e, int status, const std::string& content, const char* type) {
    LoopbackModule::Get().reply(e, status, content.data(), content.size(), type);
  }

  // The replies that name the stand-in's own addresses, once its port is known.
  void Replies() {
    nlohmann::json game = {{"markType", "ad"},         {"roundAngle", 20},
                           {"highIconUrl", Url("/icons/high.png")}, {"lowIconUrl", Url("/icons/low.png")},
                           {"appLaunchUrl", "market://details?id=com.example.game"}, {"appName", "Example"}};
    nlohmann::json entry = {{"act", 1}, {"msg", "ok"}};
    // Indexing creates the nested object; appInfo is a list, here with a single game.
    entry["data"]["appInfo"] = nlohmann::json::array({game});
    // Kept as text so that the handlers send a ready string without building JSON per request.
    icon_entry = entry.dump();
    nlohmann::json data = {{"appLink", "market://details?id=com.example.game"},
                           {"appName", "Example"},
                           {"appId", "com.example.game"},
                           {"materialType", "pic"},
                           {"icon", Url("/icons/low.png")},
                           {"linkType", "market"},
                           {"appLaunchUrl", "example://"},
                           {"videoJumpDelay", 3},
                           {"isVideoSkip", true}};
    data["materials"]["pic"] = Url("/pics/inter.png");
    interstitial = nlohmann::json({{"act", 1}, {"msg", "ok"}, {"data", data}}).dump();
  }

  void Routes() {
    const LoopbackModule& m = LoopbackModule::Get();
    // A lambda without captures converts to the plain function pointer the C interface takes; the
    // object comes back through `self`.
    m.route(server, "POST", MoreGame::G::PATH_ICON_ENTRY, [](void* self, TiaraHttpExchange* e) {
      Reply(e, 200, static_cast<Impl*>(self)->icon_entry, "application/json");
    }, this);
    m.route(server, "POST", MoreGame::G::PATH_INTERSITIAL, [](void* self, TiaraHttpExchange* e) {
      Reply(e, 200, static_cast<Impl*>(self)->interstitial, "application/json");
    }, this);
    m.route(server, "POST", MoreGame::G::PATH_REPORT_AD, [](void* self, TiaraHttpExchange* e) {
      const LoopbackModule& m = LoopbackModule::Get();
      std::size_t size = 0;
      const char* body = m.body(e, &size);
      const std::string sign = m.header(e, "sign");
      // The expected signature is the MD5 of the body followed directly by the app key, in lower
      // case. The header is compared as sent, so upper-case digits are refused, and so is a
      // missing header, which reads as "".
      if (sign != Lower(CryptUtils::Md5(std::string(body, size) + static_cast<Impl*>(self)->appKey))) {
        Reply(e, 403, R"({"act":0,"msg":"bad sign"})", "application/json");
        return;
      }
      Reply(e, 200, R"({"act":1,"msg":"ok","data":null})", "application/json");
    }, this);
    // Matches both icon addresses and the interstitial's picture named in the replies; a name with
    // digits or capitals would not match.
    m.route(server, "GET", R"(/(icons|pics)/[a-z]+\.png)", [](void* self, TiaraHttpExchange* e) {
      Reply(e, 200, static_cast<Impl*>(self)->icon, "image/png");
    }, this);
  }
};

PromoteStandIn::PromoteStandIn(std::string appKey) : impl_(std::make_unique<Impl>()) {
  impl_->appKey = std::move(appKey);
}

PromoteStandIn::~PromoteStandIn() {
  // Also covers a server that was created but could not bind. Destroying it waits for its thread,
  // so this has to happen before impl_ is freed.
  if (impl_->server) LoopbackModule::Get().destroy(impl_->server);
}

// Gives false with a reason in `error` when the module cannot be opened or the port cannot be
// bound.
bool PromoteStandIn::Start(std::string& error) {
  LoopbackModule& m = LoopbackModule::Get();
  if (!m.ok) {
    error = m.library.Error();
    return false;
  }
  impl_->server = m.create();
  // Set before serving begins, so the first request already finds its route.
  impl_->Routes();
  impl_->port = m.start(impl_->server);
  if (impl_->port <= 0) {
    error = "cannot bind 127.0.0.1";
    return false;
  }
  // Has to follow the start, since the addresses in the replies contain the port the system
  // picked.
  impl_->Replies();
  return true;
}

// The empty path leaves no trailing slash, so a service path that begins with one can be appended
// directly.
std::string PromoteStandIn::Host() const { return impl_->Url(""); }

}  // namespace tiara
