#pragma once
// Connector: a TCP client over ProtoSocket that reports to a message receiver. The socket's
// completions arrive on its I/O thread; the connector hands each one to the main thread (the
// start of the next frame) and drops those of a session that is no longer current, so the
// handlers and the receiver run on the main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/main_thread_queue.h"
#include "services/net/proto_socket.h"

namespace VENKO {

class Connector;

class IMsgReciever {
 public:
  virtual ~IMsgReciever() = default;
  virtual void OnConnected(Connector& connector, bool result) = 0;
  virtual void OnMsgReaded(Connector& connector, const std::vector<std::uint8_t>& bytes) = 0;
  virtual void OnSended(Connector& connector, int bytesSent) = 0;
  virtual void OnBroken(Connector& connector, const std::string& error) = 0;
};

class Connector {
 public:
  static constexpr const char* kCannotSend = "[Socket] 无法发送数据，原因：未成功连接服务器 或 数据包为空！";

  // Needs a running engine (its main thread is the one that gets the completions).
  Connector();
  // Disconnects; nothing is reported afterwards.
  virtual ~Connector();
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;

  // The receiver must outlive the connector (or the next Initialize).
  void Initialize(IMsgReciever* reciever);
  // Closes any earlier socket and connects with the next session id.
  void Connect(const std::string& ip, int port);
  // Sends when connected and there is at least one byte; otherwise logs kCannotSend.
  void Send(const std::vector<std::uint8_t>& data);
  void Disconnect();

  bool IsConnected() const { return mConnected; }
  int SessionId() const { return mSessionId; }

 protected:
  virtual void OnConnected(int sid, bool result);
  virtual void OnReaded(int sid, const std::vector<std::uint8_t>& data);
  virtual void OnSended(int sid, int bytesSent);
  virtual void OnBroken(int sid, const std::string& error);

 private:
  // Runs `handler` on the main thread if the connector still lives and sid is current.
  template <class F>
  void Hand(int sid, F handler);

  IMsgReciever* _interfaceMsgReciever = nullptr;
  int mSessionId = 0;
  bool mConnected = false;
  std::unique_ptr<ProtoSocket> mClient;
  std::shared_ptr<eng::MainThreadQueue::Inbox> inbox_;
  std::shared_ptr<Connector*> self_;  // read on the main thread only; null once destroyed
};

}  // namespace VENKO
