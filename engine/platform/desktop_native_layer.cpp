/*
 * Answers the game's native calls from the fixed kDesktopAnswers table, each looked up through
 * Find. OnQuery returns its answer directly, as a text or a folder path, while OnCall posts it as
 * a callback message. The folders given at construction supply those paths and also go to files_,
 * which creates album folders.
 */
#include "engine/platform/desktop_native_layer.h"

#include "engine/core/log.h"

namespace eng {
namespace {

const DesktopAnswer* Find(const NativeTraffic& call) {
  for (const auto& answer : kDesktopAnswers)
    if (answer.class_name == call.class_name && answer.code == call.code &&
        (answer.reply == DesktopReply::Callback) != call.query)
      return &answer;
  return nullptr;
}

}  // namespace

// files_ copies the folders_ member, as the parameter is already moved from; folders_ must stay
// declared first.
DesktopNativeLayer::DesktopNativeLayer(Folders folders)
    : folders_(std::move(folders)), files_(folders_) {}

bool DesktopNativeLayer::OwnsFolder(const std::filesystem::path& folder) const {
  return IsInsideFolder(folders_.temporary, folder) || IsInsideFolder(folders_.data / "Album", folder);
}

void DesktopNativeLayer::OnCall(const NativeTraffic& call) {
  const DesktopAnswer* answer = Find(call);
  if (!answer) return;
  // Code 6001 with tag 7 posts "7#$#Y#$#6002".
  Post(native::kCallbackMessage, std::to_string(call.tag.value_or(0)) + "#$#" +
                                     std::string(answer->text) + "#$#" +
                                     std::to_string(answer->reply_action));
}

std::optional<std::string> DesktopNativeLayer::OnQuery(const NativeTraffic& call) {
  const DesktopAnswer* answer = Find(call);
  if (!answer) {
    LogWarning("The desktop native layer has no answer to " + call.class_name + "." +
               call.method + " code " + std::to_string(call.code));
    return std::nullopt;
  }
  switch (answer->reply) {
    case DesktopReply::Text:
      return std::string(answer->text);
    case DesktopReply::TemporaryFolder:
      // As a phone answers it: with its separator, ready for a file name.
      return (folders_.temporary / "").string();
    case DesktopReply::AlbumFolder: {
      auto folder = SafeJoin(folders_.data / "Album", call.param);
      if (!folder || !files_.CreateFolder(*folder)) return std::nullopt;
      return folder->string();
    }
    case DesktopReply::Callback:
      break;
  }
  return std::nullopt;
}

}  // namespace eng
