#!/usr/bin/env python3
"""A tiny HTTPS server for the clock's tests: canned answers by path, on
127.0.0.1 at a free port, which it prints as its first line.

  /date   200, "date:" header        /DATE  200, "DATE:" header
  /304    304 with a Date            /404   404 with a Date
  /nodate 200 without a Date         /hang  reads the request, never answers

Usage: https_stub.py CERT KEY. It stops when its standard input closes."""
import socket
import ssl
import sys
import threading

DATE = "Tue, 24 Dec 2024 17:20:00 GMT"
ANSWERS = {
    "/date": "HTTP/1.1 200 OK\r\ndate: %s\r\nContent-Length: 2\r\n\r\nok" % DATE,
    "/DATE": "HTTP/1.1 200 OK\r\nDATE: %s\r\nContent-Length: 2\r\n\r\nok" % DATE,
    "/304": "HTTP/1.1 304 Not Modified\r\nDate: %s\r\n\r\n" % DATE,
    "/404": "HTTP/1.1 404 Not Found\r\nDate: %s\r\nContent-Length: 0\r\n\r\n" % DATE,
    "/nodate": "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
}
held = []


def serve(conn):
    try:
        req = b""
        while b"\r\n\r\n" not in req:
            part = conn.recv(1024)
            if not part:
                return
            req += part
        path = req.split(b" ")[1].decode()
        if path == "/hang":
            held.append(conn)
            return
        conn.sendall(ANSWERS.get(path, ANSWERS["/404"]).encode())
        conn.close()
    except (OSError, ssl.SSLError):
        pass


def main():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[1], sys.argv[2])
    lsock = socket.socket()
    lsock.bind(("127.0.0.1", 0))
    lsock.listen(8)
    print(lsock.getsockname()[1], flush=True)

    def accept():
        while True:
            try:
                raw, _ = lsock.accept()
            except OSError:
                return
            try:
                conn = ctx.wrap_socket(raw, server_side=True)
            except (OSError, ssl.SSLError):
                raw.close()  # a client that does not trust us goes here
                continue
            threading.Thread(target=serve, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()  # until the test closes its end


if __name__ == "__main__":
    main()
