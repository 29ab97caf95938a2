#pragma once
// Pumps the runtime's HttpClient service once a frame, at the start of the frame (with the
// incoming native messages), so that routines waiting on requests see them done in the same
// frame's routine phase. Use it as a service: rt.Service<HttpFramePump>().

#include "engine/core/runtime.h"

namespace eng {

class HttpFramePump final : public FrameSystem {
 public:
  explicit HttpFramePump(Runtime& rt);
  ~HttpFramePump() override;
  HttpFramePump(const HttpFramePump&) = delete;
  HttpFramePump& operator=(const HttpFramePump&) = delete;

  void DeliverIncoming() override;

 private:
  Runtime& rt_;
};

}  // namespace eng
