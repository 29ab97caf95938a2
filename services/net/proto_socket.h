#pragma once
// ProtoSocket: an IPv4 TCP client with asynchronous connect, send and receive. One I/O thread
// per connection runs them; the four callbacks are called on that thread, never on the
// caller's. Failures end in OnBrokenResult with "[Socket]  [SessionID:<id>] ---- " + reason.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VENKO {

class ProtoSocket {
 public:
  static constexpr std::size_t kReceiveBufferSize = 65536;

  explicit ProtoSocket(int sessionId);
  // Disconnects.
  ~ProtoSocket();
  ProtoSocket(const ProtoSocket&) = delete;
  ProtoSocket& operator=(const ProtoSocket&) = delete;

  std::function<void(int sid, bool result)> OnConnectResult;
  std::function<void(int sid, const std::string& error)> OnBrokenResult;
  std::function<void(int sid, std::vector<std::uint8_t> bytes)> OnReadResult;
  std::function<void(int sid, int bytesSent)> OnSendResult;

  // Set the callbacks first. Starts connecting; the outcome arrives through the callbacks.
  void Connect(const std::string& ip, int port);
  // Queues the first `size` bytes of `pack`; they go out once connected, a partial send
  // continuing with the rest.
  void Send(const std::uint8_t* pack, std::size_t size);
  // Closes the socket and ends the I/O thread (no callback follows). Not from a callback.
  void Disconnect();

  int SessionId() const { return mSessionId; }

 private:
  void Run(std::uint32_t address, std::uint16_t port);
  void DoError(const std::string& error);
  void Wake();

  std::vector<std::uint8_t> _RecvBuffer;
  int mSessionId;
  int mSocket = -1;
  int wake_fd_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex send_mutex_;
  std::deque<std::vector<std::uint8_t>> sends_;
  std::thread io_;
};

// The platform's name of a socket error number ("ConnectionRefused", "Success" for 0).
std::string SocketErrorName(int error);

}  // namespace VENKO
