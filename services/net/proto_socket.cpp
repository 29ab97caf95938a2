/*
 * Runs a non-blocking IPv4 socket on one I/O thread, with an eventfd to interrupt its poll.
 * Connect checks the address, opens both descriptors and starts Run, which waits for the
 * connection and then loops over receiving and sending. Send only appends to sends_ under
 * send_mutex_ and wakes the loop. Disconnect stops and joins the thread before it closes anything,
 * and Connect calls it first, so one object can be connected again.
 */
#include "services/net/proto_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace VENKO {

std::string SocketErrorName(int error) {
  switch (error) {
    case 0: return "Success";
    case ECONNREFUSED: return "ConnectionRefused";
    case ECONNRESET: return "ConnectionReset";
    case ECONNABORTED: return "ConnectionAborted";
    case ETIMEDOUT: return "TimedOut";
    case EHOSTUNREACH: return "HostUnreachable";
    case ENETUNREACH: return "NetworkUnreachable";
    case ENETDOWN: return "NetworkDown";
    case ENOTCONN: return "NotConnected";
    case EPIPE: return "Shutdown";
    case EADDRNOTAVAIL: return "AddressNotAvailable";
    case EMFILE: case ENFILE: return "TooManyOpenSockets";
    case ENOBUFS: case ENOMEM: return "NoBufferSpaceAvailable";
    default: return "SocketError" + std::to_string(error);
  }
}

ProtoSocket::ProtoSocket(int sessionId) : _RecvBuffer(kReceiveBufferSize), mSessionId(sessionId) {}

ProtoSocket::~ProtoSocket() { Disconnect(); }

// For session 3, a peer that closes gives "[Socket]  [SessionID:3] ---- OnReceived Error :
// Success".
void ProtoSocket::DoError(const std::string& error) {
  if (OnBrokenResult)
    OnBrokenResult(mSessionId, "[Socket]  [SessionID:" + std::to_string(mSessionId) + "] ---- " + error);
}

// The write adds to the eventfd's counter, so several wakes before a read merge into one. A failed
// write on a full counter does no harm, as the descriptor is readable already.
void ProtoSocket::Wake() {
  if (wake_fd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
  }
}

void ProtoSocket::Connect(const std::string& ip, int port) {
  Disconnect();
  // inet_pton takes dotted IPv4 addresses only; a host name such as "localhost" is refused, as
  // nothing here resolves names.
  in_addr address{};
  if (::inet_pton(AF_INET, ip.c_str(), &address) != 1 || port < 0 || port > 65535) {
    DoError("ConnectAsync Error : An invalid IP address or port was specified: " + ip + ":" + std::to_string(port));
    return;
  }
  mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (mSocket < 0 || wake_fd_ < 0) {
    // Saved first, because the system calls in Disconnect may overwrite errno.
    const int error = errno;
    Disconnect();
    DoError("ConnectAsync Error : " + std::string(std::strerror(error)));
    return;
  }
  // Disconnect above left stop_ true, and Run would return at its first wakeup if it were not
  // reset before the thread starts.
  stop_ = false;
  io_ = std::thread([this, a = address.s_addr, p = static_cast<std::uint16_t>(port)] { Run(a, p); });
}

void ProtoSocket::Send(const std::uint8_t* pack, std::size_t size) {
  if (mSocket < 0) {
    DoError("SendAsync Error : the socket is not open");
    return;
  }
  {
    // The bytes are copied into the queue, so the caller may release its buffer on return. They
    // are queued before Wake, so the loop finds them when it looks again.
    std::lock_guard lock(send_mutex_);
    sends_.emplace_back(pack, pack + size);
  }
  Wake();
}

void ProtoSocket::Disconnect() {
  // The order matters: the flag is set before the wake so the loop sees it, and the descriptors
  // are closed only after the join, because Run uses them until it returns. A Run that ended by
  // itself is still joined here, and a repeated call finds nothing left to close.
  stop_ = true;
  Wake();
  if (io_.joinable()) io_.join();
  if (mSocket >= 0) ::close(mSocket);
  if (wake_fd_ >= 0) ::close(wake_fd_);
  mSocket = -1;
  wake_fd_ = -1;
  std::lock_guard lock(send_mutex_);
  // Unsent packets are dropped so that they do not go out on the next connection.
  sends_.clear();
}

void ProtoSocket::Run(std::uint32_t address, std::uint16_t port) {
  sockaddr_in end_point{};
  end_point.sin_family = AF_INET;
  end_point.sin_addr.s_addr = address;
  end_point.sin_port = htons(port);
  // On a non-blocking socket EINPROGRESS means the connection is still being made, not that it
  // failed.
  if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&end_point), sizeof end_point) != 0 && errno != EINPROGRESS) {
    DoError("OnConnected Error : " + SocketErrorName(errno));
    if (OnConnectResult) OnConnectResult(mSessionId, false);
    return;
  }
  for (;;) {
    pollfd fds[2] = {{mSocket, POLLOUT, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (stop_) return;
    if (fds[0].revents) break;
  }
  // Writability only says that the attempt is over; SO_ERROR tells whether it succeeded, with 0
  // for a connection.
  int error = 0;
  socklen_t length = sizeof error;
  ::getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error != 0) {
    DoError("OnConnected Error : " + SocketErrorName(error));
    if (OnConnectResult) OnConnectResult(mSessionId, false);
    return;
  }
  if (OnConnectResult) OnConnectResult(mSessionId, true);

  std::size_t sent_of_front = 0;
  for (;;) {
    bool pending;
    {
      std::lock_guard lock(send_mutex_);
      pending = !sends_.empty();
    }
    // POLLOUT is requested only while something is queued. An idle connection is nearly always
    // writable, and poll would otherwise return at once and spin.
    pollfd fds[2] = {{mSocket, static_cast<short>(POLLIN | (pending ? POLLOUT : 0)), 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      DoError("OnReceived Error : " + SocketErrorName(errno));
      return;
    }
    if (stop_) return;
    // The counter has to be read back to zero, or the eventfd stays readable and poll no longer
    // sleeps.
    if (fds[1].revents) {
      std::uint64_t drained;
      [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &drained, sizeof drained);
    }
    // poll reports POLLHUP and POLLERR unasked; recv then yields the end of the stream or the
    // error that ends the loop.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(mSocket, _RecvBuffer.data(), _RecvBuffer.size(), 0);
      if (n > 0) {
        // The bytes are copied out because the next recv reuses the buffer. One call delivers
        // whatever has arrived, which need not match one Send of the peer.
        if (OnReadResult) OnReadResult(mSessionId, std::vector<std::uint8_t>(_RecvBuffer.begin(), _RecvBuffer.begin() + n));
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // A peer that closed reports the name of success.
        DoError("OnReceived Error : " + SocketErrorName(n == 0 ? 0 : errno));
        return;
      }
    }
    if (fds[0].revents & POLLOUT) {
      std::vector<std::uint8_t> front;
      {
        std::lock_guard lock(send_mutex_);
        if (sends_.empty()) continue;
        // Copied so that send runs without the lock and does not hold up callers of Send. Only
        // this thread pops while it runs, so the front is still the same packet at pop_front.
        front = sends_.front();
      }
      // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE that
      // could end the process.
      const ssize_t n = ::send(mSocket, front.data() + sent_of_front, front.size() - sent_of_front, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0 && !front.empty()) {
        DoError("OnSended Error : " + SocketErrorName(n < 0 ? errno : 0));
        return;
      }
      // Of a 100-byte packet with 60 bytes accepted, sent_of_front becomes 60 and the next round
      // offers the remaining 40. The packet is popped only when the count reaches its size.
      sent_of_front += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
      if (sent_of_front >= front.size()) {
        sent_of_front = 0;
        {
          std::lock_guard lock(send_mutex_);
          sends_.pop_front();
        }
        if (OnSendResult) OnSendResult(mSessionId, static_cast<int>(n));
      }
    }
  }
}

}  // namespace VENKO
