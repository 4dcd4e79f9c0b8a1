#!/usr/bin/env python3
"""A small HTTPS server for the far-link benchmark: serves one folder's files with single byte
ranges (206, 416 past the end), over CUBIC connections whatever the system's default.

    far_site.py <address> <port> <folder> <cert.pem> <key.pem>
"""

import http.server
import os
import re
import socket
import socketserver
import ssl
import sys

TCP_CONGESTION = 13


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = os.path.join(self.server.folder, os.path.basename(self.path.split("?")[0]))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        size = os.path.getsize(path)
        first, last, status = 0, size - 1, 200
        match = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", ""))
        if match:
            first = int(match.group(1))
            last = min(int(match.group(2)), size - 1) if match.group(2) else size - 1
            if first >= size or last < first:
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{size}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            status = 206
        self.send_response(status)
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(last - first + 1))
        if status == 206:
            self.send_header("Content-Range", f"bytes {first}-{last}/{size}")
        self.end_headers()
        with open(path, "rb") as file:
            file.seek(first)
            left = last - first + 1
            try:
                while left > 0:
                    block = file.read(min(left, 256 * 1024))
                    self.wfile.write(block)
                    left -= len(block)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def verify_request(self, request, client_address):
        print("connection", client_address[1], flush=True)
        return True

    def server_bind(self):
        self.socket.setsockopt(socket.IPPROTO_TCP, TCP_CONGESTION, b"cubic")
        super().server_bind()


def main():
    address, port, folder, cert, key = sys.argv[1:6]
    server = Server((address, int(port)), Handler)
    server.folder = folder
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    # The handshake happens in the connection's own thread, at its first read.
    server.socket = context.wrap_socket(
        server.socket, server_side=True, do_handshake_on_connect=False
    )
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
