#include "RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

RawServer::RawServer(Answer answer) : answerer(std::move(answer)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) {
            close(listener);
        }
        throw std::runtime_error("the raw server could not listen on 127.0.0.1");
    }
    bound_port = ntohs(address.sin_port);
    thread = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
    // Wakes the pending accept(), which then fails and ends the loop.
    shutdown(listener, SHUT_RDWR);
    thread.join();
    close(listener);
}

std::string RawServer::root() const {
    return "http://127.0.0.1:" + std::to_string(bound_port);
}

void RawServer::sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void RawServer::resetOnClose(int socket) {
    const linger abort_on_close{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
}

void RawServer::serve() {
    for (;;) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        ++accepted;
        // A client that sends no complete head must not hold the server forever.
        const timeval timeout{5, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
        answerer(client, head.substr(0, head.find("\r\n\r\n")));
        close(client);
    }
}
