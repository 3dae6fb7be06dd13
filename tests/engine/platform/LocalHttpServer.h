#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port) for tests of the network services, plus a
// bounded pump that steps frames until a condition holds. Tests never talk to any other address.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.h"

namespace testing_support {

class LocalHttpServer {
  public:
    LocalHttpServer() {
        server_.set_read_timeout(2, 0);
        server_.set_write_timeout(2, 0);
        server_.set_keep_alive_max_count(1);
    }
    ~LocalHttpServer() { Stop(); }

    httplib::Server& server() { return server_; }

    // Binds an ephemeral port and serves on a thread; returns once the server accepts connections.
    bool Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 200 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server_.is_running();
    }
    void Stop() {
        ReleaseSlowReplies();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // For "slow server" handlers: blocks the handler until the test ends (or `limit` passes), so the
    // client's time-out is what ends the request.
    void HoldReply(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        std::unique_lock<std::mutex> lock(holdMutex_);
        holdCv_.wait_for(lock, limit, [this] { return released_; });
    }
    void ReleaseSlowReplies() {
        {
            std::lock_guard<std::mutex> lock(holdMutex_);
            released_ = true;
        }
        holdCv_.notify_all();
    }

    // A port on which nothing listens: bound and closed again, so a connection is refused.
    static int RefusingPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        ::close(fd);  // never listened on, so connecting is refused
        return port;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex holdMutex_;
    std::condition_variable holdCv_;
    bool released_ = false;
};

// A server that takes connections and never answers (nor reads): the kernel completes the
// handshake for the listen queue, so a client connects, sends its request and then waits.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool ok() const { return port_ != 0; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // True once a client has connected (waits at most `seconds`).
    bool WaitForClient(double seconds = 5.0) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(seconds * 1000)) == 1;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Steps 1/60 s frames, sleeping a little real time between them, until `done` or `seconds` of real
// time have passed. Returns whether `done` became true.
inline bool PumpFramesUntil(const std::function<bool()>& done, double seconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace testing_support
