#include "engine/platform/native_delivery.h"

#include "engine/platform/preferences.h"

namespace eng {

NativeDelivery::NativeDelivery(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Native); }

NativeDelivery::~NativeDelivery() { rt_.RemoveSystem(this); }

void NativeDelivery::DeliverIncoming() {
  NativeLayer* layer = rt_.GetServices().Find<NativeLayer>();
  if (!layer) return;
  Ref<Object> receiver;  // looked up once per batch, again only when a handler took it away
  for (const NativeMessage& message : layer->TakeIncoming()) {
    Object* o = receiver.Get();
    if (!o || !o->ActiveInHierarchy()) receiver = o = rt_.Find(native::kReceiverObject);
    Deliver(o, message);
    if (message.method == native::kBackgroundMessage) SavePreferences();
  }
}

void NativeDelivery::OnApplicationPause(bool paused) {
  if (paused) SavePreferences();
}

void NativeDelivery::OnApplicationFocus(bool focused) {
  if (!focused) SavePreferences();
}

void NativeDelivery::SavePreferences() {
  // A store that cannot write logs its own error and keeps the writes for the next try.
  if (auto* prefs = rt_.GetServices().Find<Preferences>()) prefs->Save();
}

void NativeDelivery::Deliver(Object* receiver, const NativeMessage& message) {
  if (!receiver) {
    rt_.GetLog().Write(LogLevel::Warning, "Native message " + message.method +
                                              " lost: no active object named " +
                                              std::string(native::kReceiverObject));
    return;
  }
  // The messages with a text ("Native_Callback") and those without (foreground, background)
  // share one queue; the receiving method's own parameter says which form it takes, so an
  // empty text still reaches a method that expects text.
  Value arg;
  for (Component* c : receiver->Components()) {
    const MethodInfo* m = c->Type().FindMethod(message.method);
    if (m && m->arg == ValueKind::Text) {
      arg = message.text;
      break;
    }
  }
  if (!rt_.SendMessage(receiver, message.method, arg))
    rt_.GetLog().Write(LogLevel::Warning,
                       "Native message " + message.method + " has no receiver on " +
                           std::string(native::kReceiverObject),
                       receiver->GetName());
}

}  // namespace eng
