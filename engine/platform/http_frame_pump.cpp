#include "engine/platform/http_frame_pump.h"

#include "engine/platform/http_client.h"

namespace eng {

HttpFramePump::HttpFramePump(Runtime& rt) : rt_(rt) {
  rt_.Service<HttpClient>();  // made first, so it is destroyed after this pump
  rt_.AddSystem(this, SystemOrder::Native);
}

HttpFramePump::~HttpFramePump() { rt_.RemoveSystem(this); }

void HttpFramePump::DeliverIncoming() {
  if (HttpClient* client = rt_.GetServices().Find<HttpClient>()) client->Pump();
}

}  // namespace eng
