// Stored XML records and the saver's enciphered text, as the game reads them back: a record
// of every member kind, and Decrypt on arbitrary text. Faults must be the documented errors.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "framework/data/setting_asset.h"
#include "framework/data/xml_record.h"
#include "framework/data/xml_saver.h"

namespace {

struct Inner {
  float time = 0;
  std::string location;
  static const char* XmlTypeName() { return "InnerType"; }
  static auto RecordMembers() { return std::make_tuple(RecordMember("time", &Inner::time), RecordMember("location", &Inner::location)); }
};

struct Saved {
  int count = 0;
  double exact = 0;
  bool flag = false;
  std::optional<std::string> note;
  std::vector<int> orderList;
  std::vector<std::string> names;
  std::vector<Inner> inner;
  static const char* XmlTypeName() { return "SavedType"; }
  static auto RecordMembers() {
    return std::make_tuple(RecordMember("count", &Saved::count), RecordMember("exact", &Saved::exact), RecordMember("flag", &Saved::flag),
                           RecordMember("note", &Saved::note), RecordMember("orderList", &Saved::orderList),
                           RecordMember("names", &Saved::names), RecordMember("inner", &Saved::inner));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::Log::Current().SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The key a launch reads from the settings asset, without a run to read it in.
  static const XmlSaver saver{std::string(VENKO::SettingAsset::kDefaultXmlSaverKey)};
  try {
    const Saved record = saver.DeserializeObject<Saved>(text);
    // What was read writes and reads back the same.
    const Saved again = saver.DeserializeObject<Saved>(saver.SerializeObject(record));
    if (again.count != record.count || again.orderList != record.orderList || again.inner.size() != record.inner.size())
      __builtin_trap();
  } catch (const XmlRecordError&) {
  }
  try {
    const std::string plain = saver.Decrypt(text);
    if (saver.Decrypt(saver.Encrypt(plain)) != plain) __builtin_trap();
  } catch (const XmlSaverError&) {
  }
  return 0;
}
