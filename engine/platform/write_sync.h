#pragma once
// Whether a write waits for the disk. Either way a write is atomic (a temporary file renamed
// over the old one): a kill leaves the old file or the new one, never a torn one.

namespace eng {

enum class WriteSync {
  // The bytes and the new name reach the disk before the write returns: saved progress.
  Durable,
  // Left to the system's own write-back: pictures taken for the player to look at, and a
  // data folder that is deleted when the run ends. A power cut may lose the newest ones.
  Deferred,
};

}  // namespace eng
