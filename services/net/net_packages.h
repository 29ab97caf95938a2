#pragma once
// The packet classes of the queued HTTP sessions and the socket connector: a project derives
// its requests and replies from them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace VENKO {

class INetPackage {
 public:
  virtual ~INetPackage() = default;
  // The packet as JSON text; none by default.
  virtual std::optional<std::string> ToJson() const { return std::nullopt; }
  virtual void SerializeFromJson(const nlohmann::json& /*data*/) {}
  // Parses the text (nlohmann::json::parse_error when it is not JSON) and fills the packet.
  void SerializeFromJson(std::string_view text) { SerializeFromJson(nlohmann::json::parse(text)); }
};

// Text to field conversions; a malformed text throws std::invalid_argument naming it.
class StringConvertPackege : public INetPackage {
 public:
  static std::string To_string(std::string_view value) { return std::string(value); }
  static double To_double(std::string_view value);
  static float To_float(std::string_view value);
  static bool To_bool(std::string_view value);
  static std::uint8_t To_byte(std::string_view value);
  static std::int64_t To_long(std::string_view value);
  static std::int32_t To_int(std::string_view value);
};

class HttpPublicPackage : public StringConvertPackege {};

class HttpPackage : public StringConvertPackege {
 public:
  // The path of the request on the host.
  virtual std::string MessageAPI() const { return "Unknown"; }
};

class HttpRevPackage : public HttpPackage {};

class HttpSendPackage : public HttpPackage {
 public:
  // The reply packet to fill; none by default.
  virtual std::shared_ptr<HttpRevPackage> RelevantRevPackage() const { return nullptr; }
};

class SocketPackage : public INetPackage {};

}  // namespace VENKO
