#!/usr/bin/python3
"""FTP servers for the tests, on free 127.0.0.1 ports, in the foreground under the caller's control.

  ftpservers.py certs DIR
      Writes a throwaway test CA and server certificates for 127.0.0.1 into DIR (see make_certs).
  ftpservers.py serve KIND [--tls none|explicit|implicit] [--cert NAME] [--script FILE] [--work DIR]
                       [--idle-timeout SECONDS]
      KIND is vsftpd, proftpd, pure-ftpd, pyftpdlib or scripted. Starts the server with its own
      temporary root holding known files, prints key=value lines and then "ready" (or "error=...")
      on stdout, and runs until stdin closes or SIGTERM/SIGINT arrives; then it stops the server
      (its whole process group) and removes the temporary folder.
  ftpservers.py probe --port P --user U --password W [--tls ...] [--ca FILE]
      Logs on with ftplib (certificate checked against FILE) and lists the root.
  ftpservers.py selfcheck
      Starts every kind in every TLS mode it supports, logs on with ftplib and stops it.

Nothing listens anywhere but 127.0.0.1, never on port 21. The daemons come unpacked from
scripts/fetch-ftp-servers under build/ftp-servers/ (RAVELIN_FTP_SERVERS_DIR overrides).
"""

import argparse
import ctypes
import datetime
import ftplib
import ipaddress
import json
import os
import pwd
import random
import secrets
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))
SERVERS_DIR = os.environ.get("RAVELIN_FTP_SERVERS_DIR", os.path.join(SOURCE_DIR, "build", "ftp-servers"))
SYSTEM_USER = "ravelinftp"
HOST = "127.0.0.1"
KINDS = ("vsftpd", "proftpd", "pure-ftpd", "pyftpdlib", "scripted")
TLS_MODES = {"vsftpd": ("none", "explicit", "implicit"), "proftpd": ("none", "explicit", "implicit"),
             "pure-ftpd": ("none", "explicit"), "pyftpdlib": ("none", "explicit"),
             "scripted": ("none",)}

# Known files of every server root: name -> content.
KNOWN_FILES = {
    "hello.txt": b"Hello, world!\r\n",
    "empty.txt": b"",
    "data.bin": bytes((i * 7 + 3) & 0xFF for i in range(100000)),
    "folder/inner.txt": b"inner\n",
    "name with spaces.txt": b"spaces\n",
    "upload/.keep": b"",
}
# Uploads go under "upload/" on every kind: vsftpd refuses a chroot whose root is writable.


def _die_with_parent():
    """Child set-up: own process group, killed when the helper dies."""
    os.setsid()
    try:
        libc = ctypes.CDLL("libc.so.6", use_errno=True)
        libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def free_port():
    """A free port below the kernel's ephemeral range, so that no data connection or PASV listener
    of another test (those get ephemeral ports) can take it between this check and the server's bind."""
    rng = random.SystemRandom()
    for _ in range(200):
        port = rng.randint(20000, 32000)
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
            try:
                s.bind((HOST, port))
            except OSError:
                continue
            return port
    raise RuntimeError("no free port")


# ---------------------------------------------------------------- certificates

def make_certs(folder):
    """ca.pem (the test CA), good.pem/good.key (127.0.0.1 and localhost), expired.pem/key,
    wrongname.pem/key (only wrong.invalid), untrusted.pem/key (from untrusted-ca.pem, a CA that is
    not in ca.pem). Returns a dict name -> (cert, key)."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    os.makedirs(folder, exist_ok=True)
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.timedelta(days=1)

    def key():
        return ec.generate_private_key(ec.SECP256R1())

    def name(cn):
        return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, cn)])

    def write(base, cert, k):
        with open(os.path.join(folder, base + ".pem"), "wb") as f:
            f.write(cert.public_bytes(serialization.Encoding.PEM))
        if k is not None:
            path = os.path.join(folder, base + ".key")
            with open(path, "wb") as f:
                f.write(k.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                        serialization.NoEncryption()))
            os.chmod(path, 0o644)

    def ca(cn):
        k = key()
        c = (x509.CertificateBuilder().subject_name(name(cn)).issuer_name(name(cn))
             .public_key(k.public_key()).serial_number(x509.random_serial_number())
             .not_valid_before(now - day).not_valid_after(now + 30 * day)
             .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
             .add_extension(x509.KeyUsage(False, False, False, False, False, True, True, False, False),
                            critical=True)
             .sign(k, hashes.SHA256()))
        return c, k

    def leaf(cn, sans, issuer, issuer_key, before, after):
        k = key()
        c = (x509.CertificateBuilder().subject_name(name(cn)).issuer_name(issuer.subject)
             .public_key(k.public_key()).serial_number(x509.random_serial_number())
             .not_valid_before(before).not_valid_after(after)
             .add_extension(x509.SubjectAlternativeName(sans), critical=False)
             .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
             .add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
             .sign(issuer_key, hashes.SHA256()))
        return c, k

    local = [x509.IPAddress(ipaddress.ip_address(HOST)), x509.DNSName("localhost")]
    ca_cert, ca_key = ca("Ravelin Test CA")
    other_cert, other_key = ca("Untrusted Test CA")
    write("ca", ca_cert, None)
    write("untrusted-ca", other_cert, None)
    made = {
        "good": leaf(HOST, local, ca_cert, ca_key, now - day, now + 30 * day),
        "expired": leaf(HOST, local, ca_cert, ca_key, now - 30 * day, now - 2 * day),
        "wrongname": leaf("wrong.invalid", [x509.DNSName("wrong.invalid")], ca_cert, ca_key,
                          now - day, now + 30 * day),
        "untrusted": leaf(HOST, local, other_cert, other_key, now - day, now + 30 * day),
    }
    out = {}
    for base, (c, k) in made.items():
        write(base, c, k)
        out[base] = (os.path.join(folder, base + ".pem"), os.path.join(folder, base + ".key"))
    return out


# ---------------------------------------------------------------- server roots

def system_ids():
    try:
        p = pwd.getpwnam(SYSTEM_USER)
    except KeyError:
        raise RuntimeError("system user %s missing: run scripts/fetch-ftp-servers as root" % SYSTEM_USER)
    return p.pw_uid, p.pw_gid


def make_root(path, uid, gid, root_owned=False):
    os.makedirs(path, exist_ok=True)
    for rel, data in KNOWN_FILES.items():
        full = os.path.join(path, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    for dirpath, dirnames, filenames in os.walk(path):
        if root_owned and dirpath == path:
            os.chown(dirpath, 0, 0)
        else:
            os.chown(dirpath, uid, gid)
        os.chmod(dirpath, 0o755)
        for n in filenames:
            os.chown(os.path.join(dirpath, n), uid, gid)
            os.chmod(os.path.join(dirpath, n), 0o644)


def binary(*parts):
    path = os.path.join(SERVERS_DIR, *parts)
    if not os.access(path, os.X_OK):
        raise RuntimeError("%s missing: run scripts/fetch-ftp-servers as root" % path)
    return path


class Server:
    """One running server. info holds what the caller needs (host, port, user, password, ...)."""

    def __init__(self, kind, tls, cert, work, script=None, idle_timeout=0, max_rate=0):
        if kind not in KINDS:
            raise RuntimeError("unknown kind " + kind)
        if tls not in TLS_MODES[kind]:
            raise RuntimeError("%s has no %s TLS mode" % (kind, tls))
        self.kind, self.tls, self.work, self.script = kind, tls, work, script
        if idle_timeout and kind != "pyftpdlib":
            raise RuntimeError("--idle-timeout is for pyftpdlib only")
        self.idle_timeout = idle_timeout
        if max_rate and kind != "vsftpd":
            raise RuntimeError("--max-rate is a vsftpd option")
        self.max_rate = max_rate
        self.proc = None
        self.stopper = None
        self.log = os.path.join(work, "server.log")
        os.chmod(work, 0o755)
        self.certs = make_certs(os.path.join(work, "certs"))
        self.cert, self.key = self.certs[cert]
        self.root = os.path.join(work, "root")
        self.uid, self.gid = system_ids() if kind in ("vsftpd", "proftpd", "pure-ftpd") else (os.getuid(), os.getgid())
        make_root(self.root, self.uid, self.gid, root_owned=(kind == "vsftpd"))
        self.port = free_port()
        self.info = {"kind": kind, "tls": tls, "host": HOST, "port": self.port, "root": self.root,
                     "ca": os.path.join(work, "certs", "ca.pem"), "cert": cert, "log": self.log,
                     "user": "tester", "password": secrets.token_hex(8), "upload": "upload"}

    # -- per kind
    def start(self):
        # Another test's server may take the port first: then ours fails to bind and exits (or
        # raises), and it is started again on another port.
        for attempt in range(3):
            try:
                getattr(self, "_start_" + self.kind.replace("-", "_"))()
                self._wait_ready()
                return self.info
            except (RuntimeError, OSError):
                self.stop()
                if attempt == 2:
                    raise
                self.port = free_port()
                self.info["port"] = self.port

    def _spawn(self, argv):
        logf = open(self.log, "ab")
        self.proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=logf, stderr=subprocess.STDOUT,
                                     preexec_fn=_die_with_parent, cwd=self.work)
        logf.close()

    def _start_vsftpd(self):
        # Anonymous log-on with uploads: the session runs as the system user, chrooted to the root.
        self.info["user"], self.info["password"] = "anonymous", "tester@example.invalid"
        conf = os.path.join(self.work, "vsftpd.conf")
        empty = os.path.join(self.work, "empty")  # secure_chroot_dir: empty, not writable
        os.makedirs(empty, exist_ok=True)
        os.chmod(empty, 0o555)
        lines = [
            "listen=YES", "listen_ipv6=NO", "listen_address=" + HOST, "listen_port=%d" % self.port,
            "background=NO", "seccomp_sandbox=NO", "tcp_wrappers=NO",
            "anonymous_enable=YES", "local_enable=NO", "no_anon_password=NO", "anon_root=" + self.root,
            "ftp_username=" + SYSTEM_USER,
            "write_enable=YES", "anon_upload_enable=YES", "anon_mkdir_write_enable=YES",
            "anon_other_write_enable=YES", "anon_umask=022",
            "secure_chroot_dir=" + empty, "pasv_enable=YES", "port_enable=NO",
            "xferlog_enable=YES", "vsftpd_log_file=" + self.log, "dual_log_enable=NO",
            "use_localtime=NO", "max_per_ip=0", "hide_ids=NO",
            "log_ftp_protocol=YES",  # commands and replies in the log, for tests that check the exchange
        ]
        if self.max_rate:  # bytes per second and session, so a transfer can be stopped midway
            lines.append("anon_max_rate=%d" % self.max_rate)
        if self.tls != "none":
            lines += ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                      "force_anon_data_ssl=YES", "rsa_cert_file=" + self.cert,
                      "rsa_private_key_file=" + self.key, "ssl_ciphers=HIGH",
                      "ssl_sslv2=NO", "ssl_sslv3=NO", "ssl_tlsv1=YES", "debug_ssl=YES"]
            if self.tls == "implicit":
                lines.append("implicit_ssl=YES")
        with open(conf, "w") as f:
            f.write("\n".join(lines) + "\n")
        self._spawn([binary("vsftpd", "usr", "sbin", "vsftpd"), conf])

    def _start_proftpd(self):
        base = os.path.join(SERVERS_DIR, "proftpd")
        home = self.root
        passwd = os.path.join(self.work, "proftpd.passwd")
        group = os.path.join(self.work, "proftpd.group")
        hashed = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=self.info["password"].encode(),
                                capture_output=True, check=True).stdout.decode().strip()
        for path, text in ((passwd, "tester:%s:%d:%d::%s:/bin/false\n" % (hashed, self.uid, self.gid, home)),
                           (group, "%s:x:%d:\n" % (SYSTEM_USER, self.gid))):
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o600)
        conf = os.path.join(self.work, "proftpd.conf")
        lines = [
            'ServerName "Ravelin test"', "ServerType standalone", "DefaultServer on",
            "Port %d" % self.port, "DefaultAddress " + HOST, "SocketBindTight on", "UseIPv6 off",
            "User " + SYSTEM_USER, "Group " + SYSTEM_USER, "Umask 022", "AllowOverwrite on",
            "PidFile " + os.path.join(self.work, "proftpd.pid"),
            "ScoreboardFile " + os.path.join(self.work, "proftpd.scoreboard"),
            "DelayTable " + os.path.join(self.work, "proftpd.delay"),
            "SystemLog " + self.log, "TransferLog none", "WtmpLog off", "UseReverseDNS off",
            "ModulePath " + os.path.join(base, "usr", "lib", "proftpd"),
            "AuthOrder mod_auth_file.c", "AuthUserFile " + passwd, "AuthGroupFile " + group,
            "AuthPAM off", "RequireValidShell off", "DefaultRoot ~", "MaxInstances 30",
            "TimeoutIdle 120",
        ]
        if self.tls != "none":
            lines += [
                "LoadModule mod_tls.c",
                "<IfModule mod_tls.c>", "TLSEngine on", "TLSRequired on",
                "TLSProtocol TLSv1.2 TLSv1.3",
                "TLSRSACertificateFile " + self.cert, "TLSRSACertificateKeyFile " + self.key,
                "TLSVerifyClient off", "TLSLog " + os.path.join(self.work, "tls.log"),
            ]
            if self.tls == "implicit":
                lines.append("TLSOptions UseImplicitSSL")
            lines.append("</IfModule>")
        with open(conf, "w") as f:
            f.write("\n".join(lines) + "\n")
        self._spawn([binary("proftpd", "usr", "sbin", "proftpd"), "-n", "-q", "-c", conf])

    def _start_pure_ftpd(self):
        bindir = os.path.join(SERVERS_DIR, "pure-ftpd")
        passwd = os.path.join(self.work, "pureftpd.passwd")
        pdb = os.path.join(self.work, "pureftpd.pdb")
        for stale in (passwd, pdb):  # left by a start that lost its port
            if os.path.exists(stale):
                os.remove(stale)
        pw = self.info["password"]
        subprocess.run([binary("pure-ftpd", "usr", "bin", "pure-pw"), "useradd", "tester", "-u", str(self.uid),
                        "-g", str(self.gid), "-d", self.root, "-f", passwd],
                       input=("%s\n%s\n" % (pw, pw)).encode(), capture_output=True, check=True)
        subprocess.run([binary("pure-ftpd", "usr", "bin", "pure-pw"), "mkdb", pdb, "-f", passwd],
                       capture_output=True, check=True)
        argv = [binary("pure-ftpd", "usr", "sbin", "pure-ftpd"), "-S", "%s,%d" % (HOST, self.port),
                "-l", "puredb:" + pdb, "-E", "-H", "-A", "-j", "-u", "1", "-c", "30", "-C", "30",
                "-f", "none", "-O", "clf:" + os.path.join(self.work, "transfer.log")]
        if self.tls == "explicit":
            combined = os.path.join(self.work, "pure-ftpd.pem")
            with open(combined, "w") as f:
                f.write(open(self.key).read() + open(self.cert).read())
            os.chmod(combined, 0o600)
            argv += ["-Y", "2", "-2", combined, "-J", "HIGH"]
        del bindir
        self._spawn(argv)

    def _start_pyftpdlib(self):
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
        from pyftpdlib.servers import FTPServer
        import logging
        logging.basicConfig(filename=self.log, level=logging.INFO)
        auth = DummyAuthorizer()
        auth.add_user(self.info["user"], self.info["password"], self.root, perm="elradfmwMT")
        if self.tls == "explicit":
            handler = type("Handler", (TLS_FTPHandler,), {})
            handler.certfile, handler.keyfile = self.cert, self.key
            handler.tls_control_required = True
            handler.tls_data_required = True
        else:
            handler = type("Handler", (FTPHandler,), {})
        handler.authorizer = auth
        handler.passive_ports = None
        if self.idle_timeout:  # the session is closed (421) after this many idle seconds
            handler.timeout = self.idle_timeout
        server = FTPServer((HOST, self.port), handler)
        server.max_cons = 64
        t = threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2, "handle_exit": False},
                             daemon=True)
        t.start()
        self.stopper = server.close_all

    def _start_scripted(self):
        # The scripted peer is the tests' C++ one (tests/net/support/FtpScriptPeer.h), run as a
        # program; the JSON script becomes its table.
        script = {}
        if self.script:
            with open(self.script) as f:
                script = json.load(f)
        program = os.environ.get("RAVELIN_FTP_SCRIPT_PEER", "")
        if not os.path.isfile(program):
            raise RuntimeError("RAVELIN_FTP_SCRIPT_PEER does not name the ftp_script_peer program")
        table = os.path.join(self.work, "script.table")
        with open(table, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(script_table(script))
        self.info["commands"] = os.path.join(self.work, "commands.log")
        open(self.info["commands"], "w").close()
        self.proc = subprocess.Popen([program, table, self.info["commands"]], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, preexec_fn=_die_with_parent)
        first = self.proc.stdout.readline().strip()
        if not first.startswith("port="):
            raise RuntimeError("ftp_script_peer did not start: %r" % first)
        self.port = int(first[5:])
        self.info["port"] = self.port
        self.proc.stdout.readline()  # "ready"

    # -- life cycle
    def _wait_ready(self):
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.proc is not None and self.proc.poll() is not None:
                raise RuntimeError("%s exited with %s: %s" % (self.kind, self.proc.returncode, self._log_tail()))
            try:
                with socket.create_connection((HOST, self.port), timeout=1):
                    pass
            except OSError:
                time.sleep(0.05)
                continue
            # Something listens; make sure it is our daemon, not one that took the port first.
            time.sleep(0.1)
            if self.proc is not None and self.proc.poll() is not None:
                raise RuntimeError("%s exited with %s: %s" % (self.kind, self.proc.returncode, self._log_tail()))
            return
        raise RuntimeError("%s did not listen on port %d: %s" % (self.kind, self.port, self._log_tail()))

    def _log_tail(self):
        try:
            with open(self.log, errors="replace") as f:
                return " | ".join(f.read().strip().splitlines()[-5:])
        except OSError:
            return ""

    def stop(self):
        if self.stopper is not None:
            self.stopper()
            self.stopper = None
        if self.proc is not None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(2)
            except subprocess.TimeoutExpired:
                pass
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)  # session children too
            except ProcessLookupError:
                pass
            self.proc.wait()
            self.proc = None


def script_table(script):
    """The ftp_script_peer table of a JSON script: {"greeting": R, "commands": {"VERB": [R1, R2, ...]},
    "default": R}, where each R is a text sent as-is (give the "\\r\\n" yourself), or a list of
    actions: texts, {"sleep": seconds}, {"close": true}. The n-th use of a verb takes its n-th entry
    (the last one repeats). Defaults: greeting "220 Scripted peer ready\\r\\n", default
    "502 Not scripted\\r\\n"."""

    def escape(text):
        out = []
        for ch in text:
            if ch == "\\":
                out.append("\\\\")
            elif ord(ch) < 0x20 or 0xdc80 <= ord(ch) <= 0xdcff:
                out.append("\\x%02x" % (ord(ch) & 0xff))
            else:
                out.append(ch)
        return "".join(out)

    def steps(response):
        lines = []
        for a in response if isinstance(response, list) else [response]:
            if isinstance(a, str):
                lines.append("reply " + escape(a))
            elif a.get("sleep"):
                lines.append("pause %d" % int(float(a["sleep"]) * 1000))
            elif a.get("close"):
                lines.append("drop")
        return lines

    out = ["greeting"] + steps(script.get("greeting", "220 Scripted peer ready\r\n"))
    out += ["unmatched"] + steps(script.get("default", "502 Not scripted\r\n"))
    for verb, entries in script.get("commands", {}).items():
        for entry in entries:
            out += ["row %s*" % verb.upper()] + steps(entry)
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- commands

def cmd_serve(args):
    own_work = args.work is None
    work = args.work or tempfile.mkdtemp(prefix="ravelin-ftp-%s-" % args.kind)
    os.makedirs(work, exist_ok=True)
    server = None
    stop = threading.Event()
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda *_: stop.set())
    try:
        try:
            server = Server(args.kind, args.tls, args.cert, work, args.script, args.idle_timeout, args.max_rate)
            info = server.start()
        except Exception as e:  # noqa: BLE001 - reported to the caller as one line
            print("error=%s" % str(e).replace("\n", " "), flush=True)
            return 1
        for k, v in info.items():
            print("%s=%s" % (k, v))
        print("ready", flush=True)
        threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
        while not stop.wait(0.2):
            if server.proc is not None and server.proc.poll() is not None:
                print("server exited", file=sys.stderr)
                return 1
        return 0
    finally:
        if server is not None:
            server.stop()
        if own_work:
            shutil.rmtree(work, ignore_errors=True)


def login(port, user, password, tls, ca, timeout=10):
    """Logs on with ftplib; returns the greeting and the root's names."""
    if tls == "none":
        ftp = ftplib.FTP(timeout=timeout)
    else:
        ctx = ssl.create_default_context(cafile=ca)
        if tls == "implicit":
            ftp = ImplicitFTP(context=ctx, timeout=timeout)
        else:
            ftp = ReuseFTP(context=ctx, timeout=timeout)
    try:
        greeting = ftp.connect(HOST, port)
        if tls == "explicit":
            ftp.auth()
        ftp.login(user, password)
        if tls != "none":
            ftp.prot_p()
        names = ftp.nlst()
        ftp.quit()
        return greeting, names
    finally:
        ftp.close()


class ReuseFTP(ftplib.FTP_TLS):
    """FTP over TLS whose data connections resume the control connection's TLS session, as
    vsftpd and proftpd require by default."""

    def ntransfercmd(self, cmd, rest=None):
        conn, size = ftplib.FTP.ntransfercmd(self, cmd, rest)
        if self._prot_p:
            conn = self.context.wrap_socket(conn, server_hostname=self.host, session=self.sock.session)
        return conn, size


class ImplicitFTP(ReuseFTP):
    def connect(self, host, port, timeout=-999, source_address=None):
        self.host, self.port = host, port
        self.sock = socket.create_connection((host, port), self.timeout)
        self.af = self.sock.family
        self.sock = self.context.wrap_socket(self.sock, server_hostname=host)
        self.file = self.sock.makefile("r", encoding=self.encoding)
        self.welcome = self.getresp()
        return self.welcome


def cmd_probe(args):
    greeting, names = login(args.port, args.user, args.password, args.tls, args.ca)
    print("greeting=" + greeting)
    print("names=" + ",".join(sorted(names)))
    missing = [n for n in ("hello.txt", "folder") if not any(x.rstrip("/").endswith(n) for x in names)]
    if missing:
        print("missing=" + ",".join(missing))
        return 1
    return 0


def cmd_selfcheck(args):
    failures = 0
    for kind in ("vsftpd", "proftpd", "pure-ftpd", "pyftpdlib"):
        for tls in TLS_MODES[kind]:
            work = tempfile.mkdtemp(prefix="ravelin-ftp-check-")
            server = None
            try:
                server = Server(kind, tls, "good", work)
                info = server.start()
                greeting, names = login(info["port"], info["user"], info["password"], tls, info["ca"])
                ok = greeting.startswith("220") and any(n.rstrip("/").endswith("hello.txt") for n in names)
                print("%-10s %-9s %s %s" % (kind, tls, "ok" if ok else "FAILED", greeting.splitlines()[0]))
                failures += 0 if ok else 1
            except Exception as e:  # noqa: BLE001
                print("%-10s %-9s FAILED %s" % (kind, tls, e))
                failures += 1
            finally:
                if server is not None:
                    server.stop()
                shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("certs")
    c.add_argument("dir")
    s = sub.add_parser("serve")
    s.add_argument("kind", choices=KINDS)
    s.add_argument("--tls", default="none", choices=("none", "explicit", "implicit"))
    s.add_argument("--cert", default="good", choices=("good", "expired", "wrongname", "untrusted"))
    s.add_argument("--script")
    s.add_argument("--idle-timeout", type=int, default=0)
    s.add_argument("--work")
    s.add_argument("--max-rate", type=int, default=0, help="vsftpd: bytes per second per session")
    p = sub.add_parser("probe")
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--tls", default="none", choices=("none", "explicit", "implicit"))
    p.add_argument("--ca")
    sub.add_parser("selfcheck")
    args = ap.parse_args()
    if args.cmd == "certs":
        for name, (cert, key) in make_certs(args.dir).items():
            print("%s=%s,%s" % (name, cert, key))
        return 0
    return {"serve": cmd_serve, "probe": cmd_probe, "selfcheck": cmd_selfcheck}[args.cmd](args)


if __name__ == "__main__":
    sys.exit(main())
