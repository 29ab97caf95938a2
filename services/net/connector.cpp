/*
 * Owns one ProtoSocket at a time and turns its callbacks into calls on the message receiver.
 * Connect wires the four callbacks to Hand, which posts each completion to inbox_, and the
 * matching handler then informs the receiver on the main thread. A null receiver is skipped, so
 * Initialize has to come first if the outcome is to be heard.
 */
#include "services/net/connector.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace VENKO {

Connector::Connector() : self_(std::make_shared<Connector*>(this)) {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) throw std::logic_error("Connector: needs a running engine");
  inbox_ = rt->Service<eng::MainThreadQueue>().GetInbox();
}

Connector::~Connector() {
  *self_ = nullptr;
  // Joins the I/O thread while self_ and inbox_ still exist. Members are destroyed in reverse
  // order, so leaving this to mClient's own destructor would let Hand use both after they were
  // gone.
  if (mClient) mClient->Disconnect();
}

void Connector::Initialize(IMsgReciever* reciever) {
  _interfaceMsgReciever = reciever;
  mConnected = false;
}

template <class F>
void Connector::Hand(int sid, F handler) {
  // The task captures a weak_ptr to the pointer cell instead of the connector, and follows it only
  // when it runs. A connector destroyed in between leaves the cell null or released, and the task
  // does nothing.
  inbox_->Post([self = std::weak_ptr<Connector*>(self_), sid, handler = std::move(handler)]() mutable {
    const std::shared_ptr<Connector*> alive = self.lock();
    if (!alive || !*alive) return;
    Connector& connector = **alive;
    if (sid != connector.mSessionId) return;  // a completion of an earlier connection
    handler(connector);
  });
}

void Connector::Connect(const std::string& ip, int port) {
  mConnected = false;
  // Raised before the old socket closes, so whatever that socket still posts carries an outdated
  // id. On a second Connect the id goes from 1 to 2, and a waiting completion with sid 1 is
  // dropped in Hand.
  ++mSessionId;
  if (mClient) mClient->Disconnect();
  mClient = std::make_unique<ProtoSocket>(mSessionId);
  mClient->OnConnectResult = [this](int sid, bool result) {
    Hand(sid, [sid, result](Connector& c) { c.OnConnected(sid, result); });
  };
  mClient->OnBrokenResult = [this](int sid, const std::string& error) {
    Hand(sid, [sid, error](Connector& c) { c.OnBroken(sid, error); });
  };
  mClient->OnReadResult = [this](int sid, std::vector<std::uint8_t> bytes) {
    Hand(sid, [sid, bytes = std::move(bytes)](Connector& c) { c.OnReaded(sid, bytes); });
  };
  mClient->OnSendResult = [this](int sid, int n) { Hand(sid, [sid, n](Connector& c) { c.OnSended(sid, n); }); };
  mClient->Connect(ip, port);
}

void Connector::Send(const std::vector<std::uint8_t>& data) {
  if (!mConnected || !mClient || data.empty()) {
    eng::LogError(kCannotSend);
    return;
  }
  mClient->Send(data.data(), data.size());
}

void Connector::Disconnect() {
  if (mClient) mClient->Disconnect();
  mClient.reset();
  mConnected = false;
}

void Connector::OnConnected(int, bool result) {
  if (_interfaceMsgReciever) _interfaceMsgReciever->OnConnected(*this, result);
  mConnected = result;
}

void Connector::OnReaded(int, const std::vector<std::uint8_t>& data) {
  if (_interfaceMsgReciever) _interfaceMsgReciever->OnMsgReaded(*this, data);
}

void Connector::OnSended(int, int bytesSent) {
  if (_interfaceMsgReciever) _interfaceMsgReciever->OnSended(*this, bytesSent);
}

void Connector::OnBroken(int, const std::string& error) {
  eng::LogError(error);
  if (_interfaceMsgReciever) _interfaceMsgReciever->OnBroken(*this, error);
  mConnected = false;
}

}  // namespace VENKO
