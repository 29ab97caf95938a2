#include "app/promote_stand_in.h"

#include <httplib.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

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

}  // namespace

struct PromoteStandIn::Impl {
  std::string appKey;
  httplib::Server server;
  std::thread listener;
  std::atomic<bool> returned{false};
  int port = -1;
  std::string icon = Icon();

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  void Routes() {
    server.set_keep_alive_max_count(1);
    server.Post(MoreGame::G::PATH_ICON_ENTRY, [this](const httplib::Request&, httplib::Response& response) {
      nlohmann::json game = {{"markType", "ad"},         {"roundAngle", 20},
                             {"highIconUrl", Url("/icons/high.png")}, {"lowIconUrl", Url("/icons/low.png")},
                             {"appLaunchUrl", "market://details?id=com.example.game"}, {"appName", "Example"}};
      nlohmann::json reply = {{"act", 1}, {"msg", "ok"}};
      reply["data"]["appInfo"] = nlohmann::json::array({game});
      response.set_content(reply.dump(), "application/json");
    });
    server.Post(MoreGame::G::PATH_INTERSITIAL, [this](const httplib::Request&, httplib::Response& response) {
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
      response.set_content(nlohmann::json({{"act", 1}, {"msg", "ok"}, {"data", data}}).dump(), "application/json");
    });
    server.Post(MoreGame::G::PATH_REPORT_AD, [this](const httplib::Request& r, httplib::Response& response) {
      const std::string sign = r.has_header("sign") ? r.get_header_value("sign") : "";
      if (sign != Lower(CryptUtils::Md5(r.body + appKey))) {
        response.status = 403;
        response.set_content(R"({"act":0,"msg":"bad sign"})", "application/json");
        return;
      }
      response.set_content(R"({"act":1,"msg":"ok","data":null})", "application/json");
    });
    server.Get(R"(/(icons|pics)/[a-z]+\.png)", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(icon, "image/png");
    });
  }
};

PromoteStandIn::PromoteStandIn(std::string appKey) : impl_(std::make_unique<Impl>()) {
  impl_->appKey = std::move(appKey);
  impl_->Routes();
}

PromoteStandIn::~PromoteStandIn() {
  impl_->server.stop();
  if (impl_->listener.joinable()) impl_->listener.join();
}

bool PromoteStandIn::Start(std::string& error) {
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) {
    error = "cannot bind 127.0.0.1";
    return false;
  }
  impl_->listener = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->returned = true;
  });
  // A stop that comes before the server's loop runs would be lost, so wait for the loop.
  while (!impl_->server.is_running() && !impl_->returned) std::this_thread::yield();
  return true;
}

std::string PromoteStandIn::Host() const { return impl_->Url(""); }

}  // namespace tiara
