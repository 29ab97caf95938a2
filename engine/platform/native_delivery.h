#pragma once
// Hands the native layer's incoming messages to the receiver object at the start of each
// frame: every message queued since the last frame goes, in posting order, by name to the
// components of the active object named native::kReceiverObject ("_VnLibraryCore_").
//
// A message that finds no active receiver object is lost (logged as a warning): the native
// layer does not hold messages for a receiver that does not exist yet.
//
// A move to the background saves the pending preferences (as an orderly quit does), since
// the phone may kill the app there without another word: on the background message, on a
// pause and on a loss of focus, after the game's own hooks have run.

#include "engine/core/runtime.h"
#include "engine/platform/native_layer.h"

namespace eng {

class NativeDelivery final : public FrameSystem {
 public:
  // Takes part in the runtime's frame from construction to destruction; use it as a service:
  // rt.Service<NativeDelivery>().
  explicit NativeDelivery(Runtime& rt);
  ~NativeDelivery() override;
  NativeDelivery(const NativeDelivery&) = delete;
  NativeDelivery& operator=(const NativeDelivery&) = delete;

  // Drains the installed NativeLayer service (nothing happens when none is installed).
  void DeliverIncoming() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void Deliver(Object* receiver, const NativeMessage& message);
  void SavePreferences();

  Runtime& rt_;
};

}  // namespace eng
