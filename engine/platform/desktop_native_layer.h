#pragma once
// The native layer of the `tiara` program on a desktop: the answers a phone of the game's
// channel would give, fixed so that every run behaves the same. There are no ads, no banner,
// no network and no native dialogs; quitting is confirmed at once.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/platform/native_layer.h"

namespace eng {

enum class DesktopReply {
  Text,             // the query answers `text`
  TemporaryFolder,  // the query answers the temporary folder
  AlbumFolder,      // the query answers the album folder named by the parameter, created on demand
  Callback,         // the one-way call is answered by the incoming "tag#$#text#$#reply_action"
};

struct DesktopAnswer {
  std::string_view class_name;
  int code;
  DesktopReply reply;
  std::string_view text = {};
  int reply_action = 0;  // Callback only
};

// Every answer the desktop gives. A query not listed answers none (and logs a warning); a
// one-way call not listed is only carried.
inline constexpr auto kDesktopAnswers = std::to_array<DesktopAnswer>({
    // Queries of yx.utils.VnLibraryAndroidCore.
    {native::kCoreClass, 5, DesktopReply::AlbumFolder},        // album: <data>/Album/<param>
    {native::kCoreClass, 18, DesktopReply::Text, "1.0.0"},     // the app's version name
    {native::kCoreClass, 33, DesktopReply::Text, "desktop"},   // device type
    {native::kCoreClass, 36, DesktopReply::Text, "N"},         // no banner is shown
    {native::kCoreClass, 40, DesktopReply::TemporaryFolder},   // folder for temporary files
    {native::kCoreClass, 57, DesktopReply::Text, "N"},         // no banner is on screen
    {native::kCoreClass, 64, DesktopReply::Text, "N"},         // headless runs are offline
    {native::kCoreClass, 73, DesktopReply::Text, "tiara.desktop"},  // package id
    {native::kCoreClass, 79, DesktopReply::Text, "1"},         // the more-games feature is on
    {native::kCoreClass, 93, DesktopReply::Text, "0"},         // no offerwall
    {native::kCoreClass, 102, DesktopReply::Text, "(0,0)"},    // banner size: none
    {native::kCoreClass, 104, DesktopReply::Text, "N"},        // no Wi-Fi
    {native::kCoreClass, 105, DesktopReply::Text, "tiara-desktop"},  // device id
    {native::kCoreClass, 106, DesktopReply::Text, "Linux"},    // operating system
    {native::kCoreClass, 107, DesktopReply::Text, "desktop"},  // second form of the device type
    {native::kCoreClass, 112, DesktopReply::Text, "tiara-desktop"},  // second device id
    {native::kCoreClass, 126, DesktopReply::Text, "KESU"},     // the channel of this edition
    {native::kCoreClass, 134, DesktopReply::Text, "US"},       // locale country
    {native::kCoreClass, 136, DesktopReply::Text, "Y"},        // the native version asked for is current
    {native::kCoreClass, 151, DesktopReply::Text, "0"},        // not in review
    {native::kCoreClass, 6000, DesktopReply::Text, "Y"},       // every permission is granted
    // Queries of com.venko.jni.ChannelUtils: the channel allows every feature.
    {native::kChannelClass, 1101, DesktopReply::Text, "Y"},    // info
    {native::kChannelClass, 1102, DesktopReply::Text, "Y"},    // like us
    {native::kChannelClass, 1103, DesktopReply::Text, "Y"},    // contact us
    {native::kChannelClass, 1104, DesktopReply::Text, "Y"},    // rate us
    {native::kChannelClass, 1106, DesktopReply::Text, "Y"},    // read button
    {native::kChannelClass, 1107, DesktopReply::Text, "Y"},    // more games
    {native::kChannelClass, 1108, DesktopReply::Text, "Y"},    // for parents
    {native::kChannelClass, 1402, DesktopReply::Text, "english"},  // language
    {native::kChannelClass, 1501, DesktopReply::Text, "N"},    // no notch
    {native::kChannelClass, 1502, DesktopReply::Text, "0"},    // notch width
    // One-way calls answered by an incoming callback message (delivered next frame).
    {native::kCoreClass, 16, DesktopReply::Callback, "1", 16},     // quit is confirmed
    {native::kCoreClass, 3, DesktopReply::Callback, "Y", 3},       // yes/no dialogs answer yes
    {native::kCoreClass, 6001, DesktopReply::Callback, "Y", 6002},  // camera permission granted
});

class DesktopNativeLayer : public NativeLayer {
 public:
  // The album lives in `folders.data` / "Album"; temporary files in `folders.temporary`.
  explicit DesktopNativeLayer(Folders folders);

  // The folders the table's folder answers name: the temporary folder and the album's.
  bool OwnsFolder(const std::filesystem::path& folder) const override;

 protected:
  void OnCall(const NativeTraffic& call) override;
  std::optional<std::string> OnQuery(const NativeTraffic& call) override;

 private:
  Folders folders_;
  Files files_;
};

}  // namespace eng
