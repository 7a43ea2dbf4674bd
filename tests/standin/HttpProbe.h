#pragma once
// A bare HTTP/1.1 client for the back end's tests: one request per
// connection, over a plain socket, so that the tests depend on no client
// library and can aim at any address.
#include "engine/core/Node.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace bm::test {

struct HttpReply {
    int status = 0; // 0: no connection
    std::string body;
    Node Json() const { return Node::ParseJson(body, "reply"); }
};

inline int ConnectTo(const std::string& ip, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, ip.c_str(), &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/// Sends a request's text as it stands and reads the answer to the end.
inline HttpReply Exchange(int port, const std::string& text, const std::string& ip = "127.0.0.1") {
    HttpReply reply;
    int fd = ConnectTo(ip, port);
    if (fd < 0) return reply;
    for (size_t sent = 0; sent < text.size();) {
        ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string all;
    char buf[8192];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, static_cast<size_t>(n));
    close(fd);
    if (all.rfind("HTTP/1.1 ", 0) != 0) return reply;
    reply.status = std::stoi(all.substr(9, 3));
    size_t split = all.find("\r\n\r\n");
    if (split != std::string::npos) reply.body = all.substr(split + 4);
    return reply;
}

inline HttpReply Request(int port, const std::string& method, const std::string& path, const std::string& body = "",
                         const std::string& ticket = "", const std::string& ip = "127.0.0.1") {
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: " + ip + "\r\nConnection: close\r\n";
    if (method == "POST")
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!ticket.empty()) text += "X-Authorization: " + ticket + "\r\n";
    return Exchange(port, text + "\r\n" + body, ip);
}

} // namespace bm::test
