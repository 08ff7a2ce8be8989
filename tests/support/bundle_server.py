#!/usr/bin/env python3
"""A loopback HTTP(S) server for the bundle tests.

    bundle_server.py --root DIR --log FILE [--tls WORKDIR]

Listens on 127.0.0.1 at a free port and prints one line once it is ready:

    PORT <port> CLOSED <port nobody listens on> [CERT <certificate file>]

With --tls it serves HTTPS with a self-signed certificate for 127.0.0.1 made in WORKDIR by
the openssl command (clients must trust CERT explicitly). Every request path is appended to
the log file, one per line, before the answer is sent, so a test can count downloads.

Paths:
    /files/NAME             the file ROOT/NAME (404 when missing)
    /status/CODE            an answer with that status and a short body
    /slow/SECONDS/NAME      waits, then answers like /files/NAME
    /truncated/NAME         announces the whole file, sends half of it, closes
    /wrong/NAME             200 with a body that is not the file
    /redirect/N/NAME        N redirects in a row, ending at /files/NAME
    /big/BYTES              200 with BYTES bytes of zeros
    /location/ADDRESS       a redirect to ADDRESS (percent-encoded), whatever it is

A query ("?anything") is ignored for routing but kept in the log, so tests sharing one server
can tell their requests apart. Stops on SIGTERM or SIGINT.
"""
import argparse
import http.server
import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = None
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def record(self):
        with Handler.log_lock, open(Handler.log_path, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")

    def answer(self, status, body, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file_bytes(self, name):
        path = os.path.join(Handler.root, name)
        if "/" in name or name.startswith(".") or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def serve_file(self, name):
        data = self.file_bytes(name)
        if data is None:
            self.answer(404, b"not found\n", "text/plain")
        else:
            self.answer(200, data, "application/zip")

    def do_GET(self):
        self.record()
        parts = self.path.split("?", 1)[0].strip("/").split("/")
        kind, rest = parts[0], parts[1:]
        try:
            if kind == "files" and len(rest) == 1:
                self.serve_file(rest[0])
            elif kind == "status" and len(rest) == 1:
                self.answer(int(rest[0]), b"status page\n", "text/plain")
            elif kind == "slow" and len(rest) == 2:
                time.sleep(float(rest[0]))
                self.serve_file(rest[1])
            elif kind == "truncated" and len(rest) == 1:
                data = self.file_bytes(rest[0]) or b"x" * 1000
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif kind == "wrong" and len(rest) == 1:
                self.answer(200, b"<html><body>This is a portal page, not a bundle.</body></html>\n",
                            "text/html")
            elif kind == "redirect" and len(rest) == 2:
                left = int(rest[0])
                if left <= 0:
                    self.serve_file(rest[1])
                    return
                target = "/files/%s" % rest[1] if left == 1 else "/redirect/%d/%s" % (left - 1, rest[1])
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif kind == "location" and len(rest) == 1:
                self.send_response(302)
                self.send_header("Location", urllib.parse.unquote(rest[0]))
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif kind == "big" and len(rest) == 1:
                self.answer(200, b"\0" * int(rest[0]))
            else:
                self.answer(404, b"unknown path\n", "text/plain")
        except (BrokenPipeError, ConnectionResetError):
            pass


def closed_port():
    """A port that was free a moment ago and that nothing listens on now."""
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def make_certificate(workdir):
    cert = os.path.join(workdir, "server.pem")
    key = os.path.join(workdir, "server.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class Server(http.server.ThreadingHTTPServer):
    # Tests open many connections at once; the default backlog of 5 would make the rest
    # wait for a SYN retry.
    request_queue_size = 128
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--tls")
    args = parser.parse_args()
    Handler.root = args.root
    Handler.log_path = args.log

    server = Server(("127.0.0.1", 0), Handler)
    line = "PORT %d CLOSED %d" % (server.server_address[1], closed_port())
    if args.tls:
        cert, key = make_certificate(args.tls)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        line += " CERT %s" % cert

    def stop(*_):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(line, flush=True)
    server.serve_forever(poll_interval=0.05)
    server.server_close()


if __name__ == "__main__":
    sys.exit(main())
