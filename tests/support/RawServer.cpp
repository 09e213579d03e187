/*
 * Runs a small TCP server on loopback whose replies are written by a callback, byte for byte. The
 * constructor binds and listens before it starts the thread, so a client can connect as soon as
 * the object exists. That thread accepts one client at a time, gathers its request head, hands
 * socket and head to the callback and then closes the socket. The platform differences sit in a
 * few helpers at the top, and shutdown relies on their order: wake the accept, join, close.
 */
#include "RawServer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <stdexcept>

namespace {

#ifdef _WIN32
using NativeSocket = SOCKET;
using Length = int;
constexpr int no_signal = 0;  // Winsock raises no SIGPIPE

// The static initialiser runs WSAStartup once per process however many servers are made; later
// calls only check the stored result.
void startSockets() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) {
        throw std::runtime_error("Winsock did not start");
    }
}
void closeSocket(NativeSocket socket) {
    closesocket(socket);
}
// Closing the listener is what ends a pending accept() on Windows.
void wakeAccept(NativeSocket listener) {
    closesocket(listener);
}
// Nothing is left to close here, because wakeAccept() has already closed the listener on Windows.
void closeListener(NativeSocket) {}
void setReceiveTimeout(NativeSocket socket, int seconds) {
    const DWORD milliseconds = static_cast<DWORD>(seconds) * 1000;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds),
               sizeof milliseconds);
}
#else
using NativeSocket = int;
using Length = socklen_t;
constexpr int no_signal = MSG_NOSIGNAL;

void startSockets() {}
void closeSocket(NativeSocket socket) {
    close(socket);
}
// Wakes the pending accept(), which then fails; closing it there instead could race with accept.
void wakeAccept(NativeSocket listener) {
    shutdown(listener, SHUT_RDWR);
}
void closeListener(NativeSocket listener) {
    close(listener);
}
void setReceiveTimeout(NativeSocket socket, int seconds) {
    const timeval timeout{seconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}
#endif

NativeSocket native(RawServer::Socket socket) {
    return static_cast<NativeSocket>(socket);
}

bool isValid(NativeSocket socket) {
#ifdef _WIN32
    return socket != INVALID_SOCKET;
#else
    return socket >= 0;
#endif
}

}  // namespace

RawServer::RawServer(Answer answer) : answerer(std::move(answer)) {
    startSockets();
    const NativeSocket opened = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and the system picks a free one; getsockname() below
    // writes the chosen port back into this structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Length length = sizeof address;
    if (!isValid(opened) || bind(opened, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(opened, 8) != 0 ||
        getsockname(opened, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (isValid(opened)) {
            closeSocket(opened);
        }
        throw std::runtime_error("the raw server could not listen on 127.0.0.1");
    }
    listener = static_cast<Socket>(opened);
    bound_port = ntohs(address.sin_port);
    // Started last, since serve() reads the listener set above.
    thread = std::thread([this] { serve(); });
}

// The wake makes accept() fail, which ends serve() and lets join() return. An answer still in
// progress is waited for.
RawServer::~RawServer() {
    wakeAccept(native(listener));
    thread.join();
    closeListener(native(listener));
}

std::string RawServer::root() const {
    return "http://127.0.0.1:" + std::to_string(bound_port);
}

void RawServer::sendAll(Socket socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // Capped at 1 MiB so the length fits the int that Winsock takes. If each send takes its
        // whole chunk, 3,000,000 bytes go as 1,048,576, 1,048,576 and 902,848.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const auto sent = send(native(socket), bytes.data(), chunk, no_signal);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void RawServer::resetOnClose(Socket socket) {
    linger abort_on_close{};
    // Lingering switched on with a time of zero makes close drop unsent data and reset the
    // connection.
    abort_on_close.l_onoff = 1;
    abort_on_close.l_linger = 0;
    setsockopt(native(socket), SOL_SOCKET, SO_LINGER,
               reinterpret_cast<const char*>(&abort_on_close), sizeof abort_on_close);
}

void RawServer::serve() {
    for (;;) {
        const NativeSocket client = accept(native(listener), nullptr, nullptr);
        if (!isValid(client)) {
            return;
        }
        ++accepted;
        // A client that sends no complete head must not hold the server forever.
        setReceiveTimeout(client, 5);
        std::string head;
        char buffer[4096];
        // The head may arrive in several pieces, so the whole buffer is searched again after each
        // one. End of stream, an error or the timeout ends the wait.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const auto got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        // Without a blank line find() gives npos, so the callback gets whatever arrived, possibly
        // an empty string.
        answerer(static_cast<Socket>(client), head.substr(0, head.find("\r\n\r\n")));
        closeSocket(client);
    }
}
