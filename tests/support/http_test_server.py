#!/usr/bin/python3
"""An HTTP/1.0 test server on free 127.0.0.1 ports, plain and TLS, for the HTTP client tests.

  http_test_server.py serve --certs DIR
      DIR holds the certificates of `ftpservers.py certs` (good.pem/.key from the test CA,
      untrusted.pem/.key from another CA). Listens on three ports: plain, TLS with the good
      certificate, TLS with the untrusted one. Prints "port_plain=N", "port_tls=N",
      "port_untrusted=N" and "ready", then serves until stdin closes or SIGTERM arrives.

Every answer is HTTP/1.0 and the server closes the connection after it (over TLS with a close
notification, unless the path asks for a cut). Paths (query after '?'):
  /bytes/N[?len=exact|none|lower]  N bytes of the test pattern; Content-Length exact (default),
                                   none (the close ends the body) or written in small letters
  /status/CODE                     that status with a short body
  /truncate/N/SENT                 Content-Length N, only SENT bytes, then an orderly close
  /cut/N                           no length, N bytes, then a reset (TLS: no close notification)
  /slow/MS                         waits MS ms before answering "slow"
  /stall/N/SENT                    Content-Length N, SENT bytes, then nothing until stopped
  /redirect?to=LOCATION[&code=C]   a redirection (no Location header without to)
  /endless-line, /endless-headers, /endless-body   answers that never end
  /huge-length                     Content-Length 5000000000 and a few bytes
  /nothttp                         a first line that is not an HTTP status line
  /echo                            the raw request (head and body) as the body
  /record/TAG                      stores the raw request under TAG; /last/TAG returns it
  /upload?file=PATH&name=N&type=T  checks a multipart upload of the local file PATH byte for byte:
                                   201 when it matches exactly, 400 otherwise (reason on stderr)
  /log                             one line per request served so far: "LISTENER PATH"

With --fixtures DIR the server also stands in for the maker's web hosts: a GET of a path that
names a file under DIR answers 200 with it. Control paths (not recorded):
  /_ctl/script?path=P&status=C[&body=B]   from now on P answers C with body B (default: the
                                          fixture file, else "scripted"); status 0 removes it
  /_ctl/requests                          every other request so far, each as
                                          "LISTENER LENGTH\n" + the raw request + "\n"
  /_ctl/reset                             forgets the scripts and the recorded requests

The pattern byte i is ((i % 251) * 7 + 3) & 0xFF.
"""

import argparse
import email.parser
import email.policy
import os
import signal
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

BOUNDARY = b"Tq7Rm3Yb4Al9Wp8Hg2Co1Bj5Nv6"
HOST = "127.0.0.1"
STOP = threading.Event()
RECORDS = {}
LOG = []
REQUESTS = []
SCRIPTS = {}
FIXTURES = None
LOCK = threading.Lock()
_BASE = bytes(((i % 251) * 7 + 3) & 0xFF for i in range(251))


def pattern(n):
    return (_BASE * (n // 251 + 1))[:n]


class Reply(Exception):
    pass


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
        if len(data) > 1 << 20:
            return None
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    parts = lines[0].split(b" ")
    if len(parts) != 3:
        return None
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        headers.setdefault(name.strip().lower().decode("latin-1"), value.strip().decode("latin-1"))
    length = int(headers.get("content-length", "0") or "0")
    while len(body) < length:
        chunk = conn.recv(min(1 << 20, length - len(body)))
        if not chunk:
            break
        body += chunk
    return {"method": parts[0].decode("latin-1"), "target": parts[1].decode("latin-1"), "headers": headers,
            "head": head + b"\r\n\r\n", "body": body, "raw": head + b"\r\n\r\n" + body}


def answer(code, body=b"", extra=b"", length=True):
    head = b"HTTP/1.0 %d Test\r\nServer: test\r\n" % code + extra
    if length:
        head += b"Content-Length: %d\r\n" % len(body)
    return head + b"\r\n" + body


def check_upload(req, query):
    path = query.get("file", [""])[0]
    name = query.get("name", [""])[0].encode("utf-8")
    ctype = query.get("type", [""])[0].encode("utf-8")
    with open(path, "rb") as f:
        content = f.read()
    expected = (b"--" + BOUNDARY + b"\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name +
                b"\"\r\nContent-Type: " + ctype + b"\r\n\r\n" + content + b"\r\n--" + BOUNDARY + b"--\r\n")
    problems = []
    if req["method"] != "POST":
        problems.append("method " + req["method"])
    if req["headers"].get("content-type") != "multipart/form-data; boundary=" + BOUNDARY.decode():
        problems.append("content type " + repr(req["headers"].get("content-type")))
    if req["headers"].get("content-length") != str(len(req["body"])):
        problems.append("content length %r, body %d" % (req["headers"].get("content-length"), len(req["body"])))
    if req["body"] != expected:
        at = next((i for i, (a, b) in enumerate(zip(req["body"], expected)) if a != b),
                  min(len(req["body"]), len(expected)))
        problems.append("body differs at byte %d (got %d bytes, expected %d)" % (at, len(req["body"]), len(expected)))
    else:
        # A standard multipart parser must find the same file in it.
        msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + req["headers"]["content-type"].encode() + b"\r\n\r\n" + req["body"])
        files = [p for p in msg.iter_parts() if p.get_param("name", header="content-disposition") == "file"]
        if len(files) != 1 or files[0].get_payload(decode=True) != content or \
                files[0].get_filename() != name.decode("utf-8"):
            problems.append("the multipart parser disagrees")
    if problems:
        sys.stderr.write("upload check failed: %s\n" % "; ".join(problems))
        return answer(400, "; ".join(problems).encode())
    return answer(201, b"stored")


def fixture_file(path):
    """The bytes of the fixture file at path, None when there is none (or it lies outside)."""
    if FIXTURES is None:
        return None
    full = os.path.realpath(os.path.join(FIXTURES, urllib.parse.unquote(path).lstrip("/")))
    if not full.startswith(FIXTURES + os.sep) or not os.path.isfile(full):
        return None
    with open(full, "rb") as f:
        return f.read()


def control(verb, query):
    with LOCK:
        if verb == "script":
            path = query.get("path", [""])[0]
            status = int(query.get("status", ["200"])[0])
            body = query["body"][0].encode("utf-8") if "body" in query else None
            if status == 0:
                SCRIPTS.pop(path, None)
            else:
                SCRIPTS[path] = (status, body)
            return answer(200, b"ok")
        if verb == "requests":
            out = b"".join(b"%s %d\n" % (l.encode(), len(raw)) + raw + b"\n" for l, raw in REQUESTS)
            return answer(200, out)
        if verb == "reset":
            SCRIPTS.clear()
            del REQUESTS[:]
            return answer(200, b"ok")
    return answer(404, b"no such control")


def serve_one(conn, secure, listener):
    req = read_request(conn)
    if req is None:
        return "close"
    url = urllib.parse.urlsplit(req["target"])
    query = urllib.parse.parse_qs(url.query)
    parts = [p for p in url.path.split("/") if p]
    kind = parts[0] if parts else ""
    send = conn.sendall
    if kind == "_ctl":
        send(control(parts[1] if len(parts) > 1 else "", query))
        return "close"
    with LOCK:
        LOG.append("%s %s" % (listener, req["target"]))
        REQUESTS.append((listener, req["raw"]))
        script = SCRIPTS.get(url.path)
    fixture = fixture_file(url.path)
    if script is not None:
        body = script[1]
        if body is None:
            body = fixture if fixture is not None else b"scripted"
        send(answer(script[0], body))
    elif fixture is not None and req["method"] == "GET":
        send(answer(200, fixture))
    elif kind == "bytes":
        n = int(parts[1])
        mode = query.get("len", ["exact"])[0]
        if mode == "none":
            send(answer(200, pattern(n), length=False))
        elif mode == "lower":
            send(answer(200, pattern(n), extra=b"content-length: %d\r\n" % n, length=False))
        else:
            send(answer(200, pattern(n)))
    elif kind == "status":
        code = int(parts[1])
        send(answer(code, b"status %d\n" % code))
    elif kind == "truncate":
        n, sent = int(parts[1]), int(parts[2])
        send(answer(200, b"", extra=b"Content-Length: %d\r\n" % n, length=False) + pattern(sent))
    elif kind == "cut":
        send(answer(200, pattern(int(parts[1])), length=False))
        STOP.wait(0.2)  # let the client read it: a reset discards what it has not read yet
        return "cut"
    elif kind == "slow":
        if STOP.wait(int(parts[1]) / 1000.0):
            return "cut"
        send(answer(200, b"slow"))
    elif kind == "stall":
        n, sent = int(parts[1]), int(parts[2])
        send(answer(200, b"", extra=b"Content-Length: %d\r\n" % n, length=False) + pattern(sent))
        STOP.wait(30)
        return "cut"
    elif kind == "redirect":
        code = int(query.get("code", ["302"])[0])
        extra = b""
        if "to" in query:
            extra = b"Location: " + query["to"][0].encode("utf-8") + b"\r\n"
        send(answer(code, b"moved", extra=extra))
    elif kind in ("endless-line", "endless-headers", "endless-body"):
        if kind == "endless-line":
            send(b"HTTP/1.0 200 OK\r\nX-Long: ")
            chunk = b"a" * 4096
        elif kind == "endless-headers":
            send(b"HTTP/1.0 200 OK\r\n")
            chunk = b"X-More: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n" * 64
        else:
            send(b"HTTP/1.0 200 OK\r\n\r\n")
            chunk = pattern(65536)
        deadline = time.monotonic() + 20
        try:
            while not STOP.is_set() and time.monotonic() < deadline:
                send(chunk)
        except OSError:
            pass
        return "cut"
    elif kind == "huge-length":
        send(answer(200, b"", extra=b"Content-Length: 5000000000\r\n", length=False) + pattern(100))
        STOP.wait(5)
        return "cut"
    elif kind == "nothttp":
        send(b"HELLO THERE\r\n\r\n")
    elif kind == "echo":
        send(answer(200, req["raw"]))
    elif kind == "record":
        with LOCK:
            RECORDS[parts[1]] = req["raw"]
        send(answer(200, b""))
    elif kind == "last":
        with LOCK:
            raw = RECORDS.get(parts[1])
        send(answer(200, raw) if raw is not None else answer(404, b"none"))
    elif kind == "upload":
        with LOCK:
            RECORDS["upload"] = req["raw"]
        send(check_upload(req, query))
    elif kind == "log":
        with LOCK:
            send(answer(200, "".join(line + "\n" for line in LOG).encode()))
    else:
        send(answer(404, b"not found"))
    return "close"


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        conn = self.request
        conn.settimeout(30)
        secure = self.server.context is not None
        try:
            if secure:
                conn = self.server.context.wrap_socket(conn, server_side=True)
            how = serve_one(conn, secure, self.server.name)
        except (OSError, ssl.SSLError, ValueError):
            how = "cut"
        try:
            if how == "cut":
                raw = conn.detach() if isinstance(conn, ssl.SSLSocket) else conn
                if isinstance(raw, int):
                    raw = socket.socket(fileno=raw)
                raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
                raw.close()
            elif isinstance(conn, ssl.SSLSocket):
                conn.settimeout(2)
                try:
                    conn.unwrap().close()  # the close notification ends the body
                except (OSError, ssl.SSLError):
                    conn.close()
            else:
                conn.shutdown(socket.SHUT_WR)
                conn.settimeout(2)
                try:
                    while conn.recv(65536):
                        pass
                except OSError:
                    pass
                conn.close()
        except OSError:
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, name, context):
        self.name = name
        self.context = context
        super().__init__((HOST, 0), Handler)


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    serve = sub.add_parser("serve")
    serve.add_argument("--certs", required=True)
    serve.add_argument("--fixtures")
    args = parser.parse_args()
    global FIXTURES
    if args.fixtures:
        FIXTURES = os.path.realpath(args.fixtures)
    d = args.certs
    servers = [Server("plain", None),
               Server("tls", tls_context(os.path.join(d, "good.pem"), os.path.join(d, "good.key"))),
               Server("untrusted", tls_context(os.path.join(d, "untrusted.pem"), os.path.join(d, "untrusted.key")))]
    for s in servers:
        threading.Thread(target=s.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
        print("port_%s=%d" % (s.name, s.server_address[1]))
    print("ready", flush=True)
    signal.signal(signal.SIGTERM, lambda *a: STOP.set())
    threading.Thread(target=lambda: (sys.stdin.read(), STOP.set()), daemon=True).start()
    STOP.wait()
    for s in servers:
        s.shutdown()
        s.server_close()


if __name__ == "__main__":
    main()
