// The socket connector against a loopback echo server: completions on the main thread, in
// order, and only for the current session.
#include "services/net/connector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/services/net/net_test_util.h"

namespace {

using namespace VENKO;

// Echoes every byte back, one connection after another, on 127.0.0.1; stops in its destructor.
class EchoServer {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns: the kernel queues the connection until Serve accepts it.
  EchoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, which asks the kernel for any free port, so servers alive at
    // the same time don't collide.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    // Reads back the port the kernel chose, in network byte order.
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Joins before closing the listener, so Serve never polls a closed descriptor. The wait is short
  // because an idle poll returns after 20 ms and the flag is then read again.
  ~EchoServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }
  int Accepted() const { return accepted_; }

 private:
  // Runs on the server's thread and alone owns the client sockets. The poll set is rebuilt on each
  // pass, with the listener in slot 0 and the clients after it.
  void Serve() {
    std::vector<int> clients;
    while (!stop_) {
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (int c : clients) fds.push_back({c, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        clients.push_back(::accept(listener_, nullptr, nullptr));
        ++accepted_;
      }
      // Walks fds rather than clients, so erasing a client inside the loop is harmless. One
      // accepted just above has no entry here until the next pass.
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        // Zero is the peer's orderly close and a negative value an error; both drop the client.
        if (n <= 0) {
          ::close(fds[i].fd);
          std::erase(clients, fds[i].fd);
        } else {
          ::send(fds[i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
        }
      }
    }
    // Closing the remaining clients is what a connected peer sees as the end of its stream.
    for (int c : clients) ::close(c);
  }
  int listener_;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  // Written by the server's thread and read by the test's.
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

// Logs callbacks as text in arrival order. Echoed bytes are gathered apart from the events,
// because a stream may deliver them in any number of pieces and event counts must stay exact.
class Receiver : public IMsgReciever {
 public:
  void OnConnected(Connector& c, bool result) override {
    Note("connected " + std::to_string(c.SessionId()) + (result ? " yes" : " no"));
  }
  void OnMsgReaded(Connector&, const std::vector<std::uint8_t>& bytes) override {
    echoed.append(bytes.begin(), bytes.end());
  }
  void OnSended(Connector&, int n) override { Note("sent " + std::to_string(n)); }
  void OnBroken(Connector& c, const std::string&) override { Note("broken " + std::to_string(c.SessionId())); }
  void Note(const std::string& e) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread) << e;
    events.push_back(e);
  }
  std::thread::id main_thread = std::this_thread::get_id();
  std::vector<std::string> events;
  std::string echoed;
};

// The server and receiver outlive each test's local Connector, which holds a pointer to the
// receiver.
class ConnectorTest : public eng::testing::EngineTest {
 protected:
  EchoServer server;
  Receiver receiver;
};

TEST_F(ConnectorTest, ConnectsSendsAndReadsTheEchoOnTheMainThread) {
  Connector connector;
  connector.Initialize(&receiver);
  connector.Send({1, 2, 3});  // not connected yet
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, Connector::kCannotSend));
  connector.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return connector.IsConnected(); }));
  EXPECT_EQ(receiver.events, std::vector<std::string>{"connected 1 yes"});

  // Without this, the error logged by the first Send would satisfy the next check too.
  log().Clear();
  connector.Send({});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, Connector::kCannotSend));
  // Far larger than the server's 4096-byte buffer, so the echo takes at least 49 reads; "end"
  // arriving last shows that the two sends kept their order.
  const std::string big(200000, 'x');
  connector.Send(std::vector<std::uint8_t>(big.begin(), big.end()));
  connector.Send({'e', 'n', 'd'});
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return receiver.echoed.size() == big.size() + 3; }));
  EXPECT_EQ(receiver.echoed, big + "end");
  // The echo can be complete before the send reports arrive, hence a second wait. The three events
  // are the connection and one report for each accepted send; the refused ones add none.
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return receiver.events.size() == 3; }));
  EXPECT_EQ(receiver.events[2], "sent 3");
}

TEST_F(ConnectorTest, ASecondConnectClosesTheFirstAndReportsWithTheNextId) {
  Connector connector;
  connector.Initialize(&receiver);
  connector.Connect("127.0.0.1", server.Port());
  connector.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return connector.IsConnected(); }));
  // Extra frames give a late report from session 1 the chance to appear.
  Frames(5);
  // Whatever the first socket reported is dropped: only session 2 is heard of.
  EXPECT_EQ(receiver.events, std::vector<std::string>{"connected 2 yes"});
  EXPECT_EQ(connector.SessionId(), 2);
}

TEST_F(ConnectorTest, RefusedAndInvalidAddressesBreakWithTheirReasons) {
  Connector connector;
  connector.Initialize(&receiver);
  connector.Connect("127.0.0.1", 1);  // nothing listens on port 1
  // A refused connection reports twice, the break before the failed connect.
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return receiver.events.size() == 2; }));
  EXPECT_EQ(receiver.events, (std::vector<std::string>{"broken 1", "connected 1 no"}));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[Socket]  [SessionID:1] ---- OnConnected Error : ConnectionRefused"));
  connector.Connect("not an address", 80);
  // An address that can't be parsed still takes a session id but adds only one event, the break,
  // making 2 + 1 = 3.
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return receiver.events.size() == 3; }));
  EXPECT_EQ(receiver.events[2], "broken 2");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[Socket]  [SessionID:2] ---- ConnectAsync Error : "));
  EXPECT_FALSE(connector.IsConnected());
}

TEST_F(ConnectorTest, APeerThatClosesBreaksTheConnection) {
  // A server of its own, so that the test can destroy it while the connector is still connected.
  auto server2 = std::make_unique<EchoServer>();
  Connector connector;
  connector.Initialize(&receiver);
  connector.Connect("127.0.0.1", server2->Port());
  // Connected once the server has taken the connection, not only the kernel: closing a
  // listener with the connection still queued would reset it instead of closing it.
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return connector.IsConnected() && server2->Accepted() == 1; }));
  // The destructor joins the server's thread, which closes the accepted socket on its way out.
  server2.reset();
  ASSERT_TRUE(net_test::FramesUntil(*this, [&] { return !connector.IsConnected(); }));
  EXPECT_EQ(receiver.events.back(), "broken 1");
  // An orderly close is no socket error, so the logged reason reads Success.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "OnReceived Error : Success"));
}

}  // namespace
