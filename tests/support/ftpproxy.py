#!/usr/bin/python3
"""A small FTP proxy for the tests, on a free 127.0.0.1 port, speaking one of four dialects:

  1 SITE   log on to the proxy (USER/PASS), then "SITE host[:port]"
  2 OPEN   "OPEN host[:port]"
  3 USER   "USER user@host[:port]"
  4 LOGON  log on to the proxy, then "USER user@host[:port]"

  ftpproxy.py --kind N [--proxy-user U --proxy-password W] [--alias NAME=ADDRESS ...] --log FILE

It prints "port=P" and "ready", and runs until stdin closes. Before the target is named, any
command out of the dialect's order is answered "530 Proxy sequence error" and logged as
"ERROR ...". Once the target is named the proxy connects to it (names in --alias are looked up
there only, so the client never needs to resolve them) and relays the control connection both
ways. Data connections do not pass through the proxy: the target listens on 127.0.0.1 too, and
the client connects its data sockets to the proxy's address on the target's PASV port.
Every line the client sends is appended to the log file.
"""

import argparse
import socket
import sys
import threading


class Session:
    def __init__(self, conn, args, log):
        self.conn, self.args, self.log = conn, args, log
        self.buf = b""

    def note(self, text):
        with self.log["lock"], open(self.log["path"], "a", errors="surrogateescape") as f:
            f.write(text + "\n")

    def line(self):
        while b"\n" not in self.buf:
            data = self.conn.recv(4096)
            if not data:
                return None
            self.buf += data
        line, self.buf = self.buf.split(b"\n", 1)
        text = line.rstrip(b"\r").decode("utf-8", "surrogateescape")
        self.note(text)
        return text

    def send(self, text):
        self.conn.sendall(text.encode())

    def refuse(self, text):
        self.note("ERROR unexpected: " + text)
        self.send("530 Proxy sequence error\r\n")

    def proxy_logon(self):
        user = self.line()
        if user is None:
            return False
        if user != "USER " + self.args.proxy_user:
            self.refuse(user)
            return False
        self.send("331 Proxy password required\r\n")
        pw = self.line()
        if pw is None:
            return False
        if pw != "PASS " + self.args.proxy_password:
            self.note("ERROR wrong proxy password")
            self.send("530 Proxy log-on refused\r\n")
            return False
        self.send("230 Proxy user logged on\r\n")
        return True

    def connect(self, target):
        host, _, port = target.rpartition(":") if ":" in target else (target, "", "21")
        host = self.args.aliases.get(host, host)
        up = socket.create_connection((host, int(port)), timeout=10)
        up.settimeout(None)
        return up

    @staticmethod
    def read_reply(up):
        """The target's whole reply (RFC 959 multi-line rule), as bytes."""
        data = b""
        code = None
        while True:
            line = b""
            while not line.endswith(b"\n"):
                c = up.recv(1)
                if not c:
                    return data + line
                line += c
            data += line
            if code is None:
                code = line[:3]
                if line[3:4] != b"-":
                    return data
            elif line[:3] == code and line[3:4] == b" ":
                return data

    def run(self):
        kind = self.args.kind
        self.send("220 Ravelin test proxy ready\r\n")
        if kind in (1, 4) and not self.proxy_logon():
            return
        cmd = self.line()
        if cmd is None:
            return
        verb, _, arg = cmd.partition(" ")
        expected = {1: "SITE", 2: "OPEN", 3: "USER", 4: "USER"}[kind]
        if verb.upper() != expected or (kind in (3, 4) and "@" not in arg):
            self.refuse(cmd)
            return
        if kind in (1, 2):
            up = self.connect(arg)
            self.conn.sendall(self.read_reply(up))  # the target's greeting
        else:
            user, _, target = arg.rpartition("@")
            up = self.connect(target)
            self.read_reply(up)
            up.sendall(("USER %s\r\n" % user).encode())
        self.relay(up)

    def relay(self, up):
        def downstream():
            try:
                while True:
                    data = up.recv(4096)
                    if not data:
                        break
                    self.conn.sendall(data)
            except OSError:
                pass
            try:
                self.conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

        t = threading.Thread(target=downstream, daemon=True)
        t.start()
        try:
            while True:
                line = self.line()
                if line is None:
                    break
                up.sendall((line + "\r\n").encode("utf-8", "surrogateescape"))
        except OSError:
            pass
        try:
            up.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        t.join(5)
        up.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kind", type=int, required=True, choices=(1, 2, 3, 4))
    ap.add_argument("--proxy-user", default="")
    ap.add_argument("--proxy-password", default="")
    ap.add_argument("--alias", action="append", default=[])
    ap.add_argument("--log", required=True)
    args = ap.parse_args()
    args.aliases = dict(a.split("=", 1) for a in args.alias)
    log = {"path": args.log, "lock": threading.Lock()}
    open(args.log, "w").close()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    print("port=%d" % listener.getsockname()[1])
    print("ready", flush=True)
    stop = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()

    def serve(conn):
        with conn:
            try:
                Session(conn, args, log).run()
            except OSError as e:
                with log["lock"], open(args.log, "a") as f:
                    f.write("ERROR %s\n" % e)

    while not stop.is_set():
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        conn.settimeout(None)
        threading.Thread(target=serve, args=(conn,), daemon=True).start()
    listener.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
