#pragma once
// Test support: an HTTP server on 127.0.0.1 and a free port, in a thread of the test. Each
// connection gets one canned response, chosen by method and path, and is then closed; a
// request may instead stall (no answer until the client goes) or flood (a body without end).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kvt::test {

// An HTTP server on 127.0.0.1 and a free port, in a thread of the test. Each connection
// gets one canned response, chosen by method and path, and is then closed.
class TLocalHttpServer {
public:
  TLocalHttpServer() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
  }
  ~TLocalHttpServer() {
    stop = true;
    if (thread.joinable()) thread.join();
    if (listener >= 0) ::close(listener);
  }

  int Port() const { return port; }
  void Route(const std::string& request, const std::string& response) {
    std::lock_guard<std::mutex> lock(mutex);
    routes[request] = response;
  }
  // A request that gets no answer: the connection stays open and silent until the client
  // goes or the server ends.
  void Stall(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex);
    stalls.insert(request);
  }
  // A request answered with a body without end (no length, sent until the client goes).
  void Flood(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex);
    floods.insert(request);
  }
  // The request heads received so far.
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
  }

private:
  void Serve() {
    while (!stop) {
      pollfd waiting{listener, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
  }

  void Answer(int client) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 5000) <= 0) return;
      ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, static_cast<size_t>(got));
      if (head[0] == '\x16') break;  // a TLS handshake, not HTTP: noted and dropped
    }
    std::string requestLine = head.substr(0, head.find(' ', head.find(' ') + 1));
    std::string response = "HTTP/1.1 500 No Route\r\nContent-Length: 0\r\n\r\n";
    bool stall = false;
    bool flood = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(head);
      if (head[0] == '\x16') return;
      auto found = routes.find(requestLine);
      if (found != routes.end()) response = found->second;
      stall = stalls.count(requestLine) != 0;
      flood = floods.count(requestLine) != 0;
    }
    if (stall) {
      while (!stop) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 20) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
      }
      return;
    }
    if (flood) {
      const std::string start = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
      ::send(client, start.data(), start.size(), MSG_NOSIGNAL);
      const std::string chunk(65536, 'f');
      while (!stop && ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
      }
      return;
    }
    for (size_t sent = 0; sent < response.size();) {
      ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
  }

  int listener = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  std::mutex mutex;
  std::map<std::string, std::string> routes;  // guarded by mutex
  std::vector<std::string> requests;          // guarded by mutex
  std::set<std::string> stalls;               // guarded by mutex
  std::set<std::string> floods;               // guarded by mutex
};

}  // namespace kvt::test
