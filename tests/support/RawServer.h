#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

// A server on 127.0.0.1 at an ephemeral port that answers every connection by hand, for answers an
// HTTP library would never send: a Content-Length that lies, a connection reset in mid-body.
// Connections are answered one after another on the server's own thread.
class RawServer {
public:
    // A BSD socket, or a Winsock SOCKET.
    using Socket = std::intptr_t;
    // Called with the connected socket and the request head as received (up to the blank line).
    // The socket is closed when it returns.
    using Answer = std::function<void(Socket socket, const std::string& head)>;

    explicit RawServer(Answer answer);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing slash.
    std::string root() const;
    int connections() const { return accepted; }

    // Writes all of `bytes`, or as much as the peer takes before it goes away.
    static void sendAll(Socket socket, std::string_view bytes);
    // Makes the coming close send a reset instead of an orderly end of stream.
    static void resetOnClose(Socket socket);

private:
    void serve();

    Answer answerer;
    Socket listener = -1;
    int bound_port = 0;
    std::atomic<int> accepted{0};
    std::thread thread;
};
