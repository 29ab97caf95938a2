#pragma once
// Hands the native layer's incoming messages to the receiver object at the start of each
// frame: every message queued since the last frame goes, in posting order, by name to the
// components of the active object named native::kReceiverObject ("_VnLibraryCore_").
//
// A message that finds no active receiver object is lost (logged as a warning): the native
// layer does not hold messages for a receiver that does not exist yet.

#include "engine/core/runtime.h"
#include "engine/platform/native_layer.h"

namespace eng {

class NativeDelivery : public FrameSystem {
 public:
  // Takes part in the runtime's frame from construction to destruction; use it as a service:
  // rt.Service<NativeDelivery>().
  explicit NativeDelivery(Runtime& rt);
  ~NativeDelivery() override;
  NativeDelivery(const NativeDelivery&) = delete;
  NativeDelivery& operator=(const NativeDelivery&) = delete;

  // Drains the installed NativeLayer service (nothing happens when none is installed).
  void DeliverIncoming() override;

 private:
  void Deliver(Object* receiver, const NativeMessage& message);

  Runtime& rt_;
};

}  // namespace eng
