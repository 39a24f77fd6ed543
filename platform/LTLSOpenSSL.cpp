#include "LTLSOpenSSL.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <poll.h>
#include <string>
#include <sys/socket.h>

struct LTLSSession {
    SSL* ssl = nullptr;
    int fd = -1;
    short want = 0;
    LTLSFailure failure = kLTLSFailureNone;
    bool fatal = false;   // no more I/O on ssl (and no close notification)
    bool sawEOF = false;  // the descriptor reported end of stream
    int ioErrno = 0;      // errno of the last failed send/recv
    bool closeNotifySent = false;
    bool handshakeDone = false;  // OpenSSL's own state says "in init" again after a failure
    // Records of one write wait here so that a single send takes them (OpenSSL hands over one
    // 16 KiB record at a time). outSent of outLen bytes are gone; the rest goes out first.
    char* out = nullptr;
    size_t outLen = 0;
    size_t outSent = 0;
    bool gather = false;  // inside LTLSSessionWrite: keep records back instead of sending each
    char error[300] = {};
};

namespace {

std::mutex gMutex;
SSL_CTX* gContext = nullptr;
std::string gContextKey;
std::string gExtraCAFile;
BIO_METHOD* gMethod = nullptr;

// --- the socket callbacks: recv/send on the borrowed descriptor, never SIGPIPE

// Room for one record of any kind (16 KiB of data and the cipher's overhead), and for the
// records that one write gathers (a transfer's piece of 64 KiB).
constexpr size_t kRecordRoom = 16384 + 512;
constexpr size_t kOutCapacity = 4 * kRecordRoom;

size_t OutWaiting(const LTLSSession* s)
{
    return s->outLen - s->outSent;
}

// Sends what waits: kLTLSOK when nothing is left, kLTLSWouldBlock when the socket is full,
// kLTLSIOError (errno in ioErrno) when the connection broke.
int FlushOut(LTLSSession* s)
{
    while (s->outSent < s->outLen) {
        ssize_t n = send(s->fd, s->out + s->outSent, s->outLen - s->outSent, MSG_NOSIGNAL);
        if (n > 0) {
            s->outSent += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return kLTLSWouldBlock;
        s->ioErrno = n < 0 ? errno : EPIPE;
        return kLTLSIOError;
    }
    s->outLen = s->outSent = 0;
    return kLTLSOK;
}

// Appends behind what waits when it fits; false when it does not.
bool Keep(LTLSSession* s, const char* data, size_t length)
{
    if (!s->out) {
        s->out = static_cast<char*>(malloc(kOutCapacity));
        if (!s->out)
            return false;
    }
    if (s->outSent > 0) {
        memmove(s->out, s->out + s->outSent, OutWaiting(s));
        s->outLen -= s->outSent;
        s->outSent = 0;
    }
    if (length > kOutCapacity - s->outLen)
        return false;
    memcpy(s->out + s->outLen, data, length);
    s->outLen += length;
    return true;
}

int BioWrite(BIO* bio, const char* data, int length)
{
    LTLSSession* s = static_cast<LTLSSession*>(BIO_get_data(bio));
    BIO_clear_retry_flags(bio);
    if (!s || length < 0)
        return -1;
    if (s->gather || OutWaiting(s) > 0) {  // behind what waits, never before it
        if (!Keep(s, data, (size_t)length)) {
            int f = FlushOut(s);
            if (f == kLTLSWouldBlock)
                BIO_set_retry_write(bio);
            if (f != kLTLSOK || !Keep(s, data, (size_t)length))
                return -1;
        }
        if (!s->gather && FlushOut(s) == kLTLSIOError)
            return -1;
        return length;
    }
    ssize_t n = send(s->fd, data, (size_t)length, MSG_NOSIGNAL);
    if (n >= 0)
        return (int)n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        BIO_set_retry_write(bio);
    else
        s->ioErrno = errno;
    return -1;
}

int BioRead(BIO* bio, char* buffer, int length)
{
    LTLSSession* s = static_cast<LTLSSession*>(BIO_get_data(bio));
    BIO_clear_retry_flags(bio);
    if (!s || length < 0)
        return -1;
    ssize_t n = recv(s->fd, buffer, (size_t)length, 0);
    if (n > 0)
        return (int)n;
    if (n == 0) {
        s->sawEOF = true;
        return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        BIO_set_retry_read(bio);
    else
        s->ioErrno = errno;
    return -1;
}

long BioCtrl(BIO* bio, int cmd, long, void*)
{
    LTLSSession* s = static_cast<LTLSSession*>(BIO_get_data(bio));
    switch (cmd) {
    case BIO_CTRL_FLUSH:
        BIO_clear_retry_flags(bio);
        if (!s || FlushOut(s) == kLTLSOK)
            return 1;
        if (s->ioErrno == 0)
            BIO_set_retry_write(bio);
        return 0;
    case BIO_CTRL_EOF:
        return s && s->sawEOF ? 1 : 0;
    default:
        return 0;
    }
}

int BioCreate(BIO* bio)
{
    BIO_set_init(bio, 1);
    return 1;
}

BIO_METHOD* SocketMethod()
{
    if (!gMethod) {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "ravelin socket");
        if (!m)
            return nullptr;
        BIO_meth_set_write(m, BioWrite);
        BIO_meth_set_read(m, BioRead);
        BIO_meth_set_ctrl(m, BioCtrl);
        BIO_meth_set_create(m, BioCreate);
        gMethod = m;
    }
    return gMethod;
}

const char* Env(const char* name)
{
    const char* v = getenv(name);
    return v ? v : "";
}

// The certificate bundle, read only when a chain needs an issuer that is not in memory yet: most
// starts never parse it (about 50 ms of processor time for the system's), and the trust is the
// same as reading it at once.
struct LazyBundle {
    std::mutex mutex;
    bool loaded = false;
    std::string file;
};

int LazyBundleBySubject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name, X509_OBJECT* ret)
{
    LazyBundle* bundle = static_cast<LazyBundle*>(X509_LOOKUP_get_method_data(lookup));
    X509_STORE* store = X509_LOOKUP_get_store(lookup);
    if (!bundle || !store || (type != X509_LU_X509 && type != X509_LU_CRL))
        return 0;
    {
        std::lock_guard<std::mutex> lock(bundle->mutex);
        if (bundle->loaded)
            return 0;  // everything it holds is in the store already
        bundle->loaded = true;
        ERR_set_mark();  // a missing bundle only means less trust, never a handshake error
        X509_load_cert_crl_file(lookup, bundle->file.c_str(), X509_FILETYPE_PEM);
        ERR_pop_to_mark();
    }
    // Like OpenSSL's own lookups, the answer borrows the store's object: the caller takes its
    // reference itself.
    int found = 0;
    if (X509_STORE_lock(store)) {
        X509_OBJECT* o = X509_OBJECT_retrieve_by_subject(X509_STORE_get0_objects(store), type, name);
        if (o && type == X509_LU_X509) {
            X509* cert = X509_OBJECT_get0_X509(o);
            if ((found = X509_OBJECT_set1_X509(ret, cert)))
                X509_free(cert);
        } else if (o) {
            X509_CRL* crl = X509_OBJECT_get0_X509_CRL(o);
            if ((found = X509_OBJECT_set1_X509_CRL(ret, crl)))
                X509_CRL_free(crl);
        }
        X509_STORE_unlock(store);
    }
    return found;
}

void LazyBundleFree(X509_LOOKUP* lookup)
{
    delete static_cast<LazyBundle*>(X509_LOOKUP_get_method_data(lookup));
}

X509_LOOKUP_METHOD* LazyBundleMethod()
{
    static X509_LOOKUP_METHOD* method = [] {
        X509_LOOKUP_METHOD* m = X509_LOOKUP_meth_new("ravelin lazy bundle");
        if (m) {
            X509_LOOKUP_meth_set_get_by_subject(m, LazyBundleBySubject);
            X509_LOOKUP_meth_set_free(m, LazyBundleFree);
        }
        return m;
    }();
    return method;
}

// The system's trust, as OpenSSL's defaults name it: the bundle file (SSL_CERT_FILE or the
// default one), read lazily, then the hashed certificate folder (SSL_CERT_DIR or the default).
bool LoadSystemTrust(SSL_CTX* ctx)
{
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    X509_LOOKUP_METHOD* method = LazyBundleMethod();
    X509_LOOKUP* lookup = method ? X509_STORE_add_lookup(store, method) : nullptr;
    if (!lookup)
        return false;
    LazyBundle* bundle = new (std::nothrow) LazyBundle;
    if (!bundle)
        return false;
    const char* file = getenv(X509_get_default_cert_file_env());
    bundle->file = file && *file ? file : X509_get_default_cert_file();
    X509_LOOKUP_set_method_data(lookup, bundle);
    X509_LOOKUP* hashed = X509_STORE_add_lookup(store, X509_LOOKUP_hash_dir());
    if (!hashed)
        return false;
    X509_LOOKUP_add_dir(hashed, nullptr, X509_FILETYPE_DEFAULT);
    ERR_clear_error();  // a missing folder only means less trust
    return true;
}

// The shared client context; made again when the trust settings changed. Caller holds gMutex.
SSL_CTX* Context()
{
    std::string key = std::string(Env("SSL_CERT_FILE")) + '\n' + Env("SSL_CERT_DIR") + '\n' + gExtraCAFile;
    if (gContext && key == gContextKey)
        return gContext;
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx)
        return nullptr;
    // Minimum TLS 1.2; lower only when the library refuses that minimum.
    if (!SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) &&
        !SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION) &&
        !SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION)) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (!LoadSystemTrust(ctx)) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    if (!gExtraCAFile.empty())
        SSL_CTX_load_verify_locations(ctx, gExtraCAFile.c_str(), nullptr);  // unreadable: no extra trust
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    ERR_clear_error();
    if (gContext)
        SSL_CTX_free(gContext);  // sessions made from it hold their own reference
    gContext = ctx;
    gContextKey = key;
    return gContext;
}

void SetError(LTLSSession* s, LTLSFailure failure, const char* format, const char* detail)
{
    if (s->failure == kLTLSFailureNone)
        s->failure = failure;
    snprintf(s->error, sizeof s->error, format, detail ? detail : "");
}

LTLSFailure VerifyFailure(long code)
{
    switch (code) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return kLTLSFailureCertificateExpired;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return kLTLSFailureCertificateName;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return kLTLSFailureCertificateUntrusted;
    default:
        return kLTLSFailureCertificateOther;
    }
}

// Turns the result r of an SSL call into a status, noting the reason of a failure.
int Status(LTLSSession* s, int r)
{
    int e = SSL_get_error(s->ssl, r);
    switch (e) {
    case SSL_ERROR_WANT_READ:
        s->want = POLLIN;
        return kLTLSWouldBlock;
    case SSL_ERROR_WANT_WRITE:
        s->want = POLLOUT;
        return kLTLSWouldBlock;
    case SSL_ERROR_ZERO_RETURN:
        SetError(s, kLTLSFailureClosed, "The server ended the TLS session%s", "");
        return kLTLSClosedGraceful;
    default:
        break;
    }
    s->fatal = true;
    bool inHandshake = !s->handshakeDone;
    unsigned long err = ERR_peek_last_error();
    if (e == SSL_ERROR_SSL && ERR_GET_LIB(err) == ERR_LIB_SSL &&
        ERR_GET_REASON(err) == SSL_R_CERTIFICATE_VERIFY_FAILED) {
        long code = SSL_get_verify_result(s->ssl);
        SetError(s, VerifyFailure(code), "TLS certificate verification failed: %s",
                 X509_verify_cert_error_string(code));
        ERR_clear_error();
        return kLTLSIOError;
    }
    if (s->ioErrno == ECONNRESET || s->ioErrno == EPIPE) {
        SetError(s, kLTLSFailureReset, inHandshake ? "The server reset the connection during the TLS handshake%s" : "The server reset the TLS connection%s", "");
        ERR_clear_error();
        return kLTLSClosedAbort;
    }
    if (s->sawEOF || (e == SSL_ERROR_SSL && ERR_GET_REASON(err) == SSL_R_UNEXPECTED_EOF_WHILE_READING)) {
        SetError(s, kLTLSFailureClosed,
                 inHandshake ? "The server closed the connection during the TLS handshake%s"
                             : "The server closed the connection without ending the TLS session "
                               "(in the middle of a record)%s",
                 "");
        ERR_clear_error();
        return kLTLSClosedAbort;
    }
    if (e == SSL_ERROR_SSL) {
        char text[200];
        ERR_error_string_n(err, text, sizeof text);
        const char* reason = ERR_reason_error_string(err);
        SetError(s, kLTLSFailureHandshake,
                 inHandshake ? "TLS handshake failed: %s" : "TLS protocol error: %s", reason ? reason : text);
    } else if (s->ioErrno) {
        SetError(s, kLTLSFailureClosed, "TLS connection failed: %s", strerror(s->ioErrno));
    } else {
        SetError(s, kLTLSFailureHandshake, "TLS connection failed%s", "");
    }
    ERR_clear_error();
    return kLTLSIOError;
}

// The status of a flush that did not send everything.
int FlushStatus(LTLSSession* s, int f)
{
    if (f == kLTLSWouldBlock) {
        s->want = POLLOUT;
        return kLTLSWouldBlock;
    }
    if (f == kLTLSOK)
        return kLTLSOK;
    s->fatal = true;
    if (s->ioErrno == ECONNRESET || s->ioErrno == EPIPE) {
        SetError(s, kLTLSFailureReset, "The server reset the TLS connection%s", "");
        return kLTLSClosedAbort;
    }
    SetError(s, kLTLSFailureClosed, "TLS connection failed: %s", strerror(s->ioErrno));
    return kLTLSIOError;
}

bool IsIPAddress(const char* name)
{
    unsigned char buf[16];
    return inet_pton(AF_INET, name, buf) == 1 || inet_pton(AF_INET6, name, buf) == 1;
}

}  // namespace

void LTLSSetExtraCAFile(const char* path)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gExtraCAFile = path ? path : "";
}

LTLSSession* LTLSSessionCreateClient(int fd, const char* peerName)
{
    if (fd < 0 || !peerName || !*peerName)
        return nullptr;
    SSL* ssl;
    BIO* bio;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        SSL_CTX* ctx = Context();
        BIO_METHOD* method = SocketMethod();
        if (!ctx || !method)
            return nullptr;
        ssl = SSL_new(ctx);
        if (!ssl)
            return nullptr;
        bio = BIO_new(method);
        if (!bio) {
            SSL_free(ssl);
            return nullptr;
        }
    }
    LTLSSession* s = new LTLSSession;
    s->ssl = ssl;
    s->fd = fd;
    BIO_set_data(bio, s);
    SSL_set_bio(ssl, bio, bio);
    SSL_set_connect_state(ssl);
    bool ok;
    if (IsIPAddress(peerName)) {
        ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), peerName) == 1;  // no SNI for addresses
    } else {
        SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        ok = SSL_set1_host(ssl, peerName) == 1 && SSL_set_tlsext_host_name(ssl, peerName) == 1;
    }
    ERR_clear_error();
    if (!ok) {
        LTLSSessionFree(s);
        return nullptr;
    }
    return s;
}

void LTLSSessionSendCloseNotify(LTLSSession* s)
{
    if (!s || s->fatal || s->closeNotifySent || !s->handshakeDone)
        return;
    s->closeNotifySent = true;
    FlushOut(s);  // the notification goes behind whatever still waits
    ERR_clear_error();
    SSL_shutdown(s->ssl);  // one attempt: the descriptor is non-blocking and about to close
    ERR_clear_error();
}

void LTLSSessionFree(LTLSSession* s)
{
    if (!s)
        return;
    LTLSSessionSendCloseNotify(s);
    SSL_free(s->ssl);  // frees the BIO too
    free(s->out);
    delete s;
}

bool LTLSSessionSetResumption(LTLSSession* s, LTLSSavedSession* saved)
{
    if (!s || !saved || SSL_in_before(s->ssl) != 1)
        return false;
    // A copy: with TLS 1.3, OpenSSL marks a session object not resumable once a connection
    // used its ticket, and every later data connection of the same control connection resumes it.
    SSL_SESSION* copy = SSL_SESSION_dup(reinterpret_cast<SSL_SESSION*>(saved));
    bool ok = copy && SSL_set_session(s->ssl, copy) == 1;
    if (copy)
        SSL_SESSION_free(copy);
    ERR_clear_error();
    return ok;
}

LTLSSavedSession* LTLSSessionCopySaved(LTLSSession* s)
{
    if (!s || !s->handshakeDone)
        return nullptr;
    SSL_SESSION* session = SSL_get1_session(s->ssl);
    if (session && !SSL_SESSION_is_resumable(session)) {
        SSL_SESSION_free(session);
        return nullptr;
    }
    return reinterpret_cast<LTLSSavedSession*>(session);
}

void LTLSSavedSessionRelease(LTLSSavedSession* saved)
{
    if (saved)
        SSL_SESSION_free(reinterpret_cast<SSL_SESSION*>(saved));
}

bool LTLSSessionWasResumed(LTLSSession* s)
{
    return s && SSL_session_reused(s->ssl) == 1;
}

int LTLSSessionHandshake(LTLSSession* s)
{
    if (!s || s->fatal)
        return kLTLSIOError;
    ERR_clear_error();
    int r = SSL_do_handshake(s->ssl);
    if (r == 1) {
        s->handshakeDone = true;
        return kLTLSOK;
    }
    return Status(s, r);
}

short LTLSSessionWantEvents(LTLSSession* s)
{
    if (s && OutWaiting(s) > 0)
        return (short)(POLLOUT | (s->want & POLLIN));
    return s && s->want ? s->want : (short)POLLIN;
}

long LTLSSessionRead(LTLSSession* s, void* buffer, size_t n)
{
    if (!s || s->fatal)
        return kLTLSIOError;
    if (n == 0)
        return 0;
    if (OutWaiting(s) > 0 && FlushOut(s) == kLTLSIOError)
        return FlushStatus(s, kLTLSIOError);
    ERR_clear_error();
    int r = SSL_read(s->ssl, buffer, n > INT_MAX ? INT_MAX : (int)n);
    if (r > 0)
        return r;
    return Status(s, r);
}

long LTLSSessionWrite(LTLSSession* s, const void* data, size_t n)
{
    if (!s || s->fatal)
        return kLTLSIOError;
    if (n == 0)
        return 0;
    if (int f = FlushOut(s))
        return FlushStatus(s, f);
    // Record after record into the waiting buffer, then one send for all of them.
    const char* p = static_cast<const char*>(data);
    size_t total = 0;
    int r = 0;
    s->gather = n > kRecordRoom - 512;  // one record (a command, say) goes out as it is
    ERR_clear_error();
    do {
        size_t left = n - total;
        r = SSL_write(s->ssl, p + total, left > INT_MAX ? INT_MAX : (int)left);
        if (r > 0)
            total += (size_t)r;
    } while (r > 0 && total < n && s->gather && kOutCapacity - s->outLen >= kRecordRoom);
    s->gather = false;
    int status = r > 0 ? kLTLSOK : Status(s, r);
    int f = FlushOut(s);
    if (total == 0)
        return status != kLTLSOK ? status : FlushStatus(s, f);
    if (f == kLTLSIOError)
        return FlushStatus(s, f);  // the records taken never reach the server
    return (long)total;            // what still waits goes out first next time (LTLSSessionFlush)
}

long LTLSSessionFlush(LTLSSession* s)
{
    if (!s || s->fatal)
        return kLTLSIOError;
    return FlushStatus(s, FlushOut(s));
}

size_t LTLSSessionPending(LTLSSession* s)
{
    if (!s || s->fatal)
        return 0;
    int n = SSL_pending(s->ssl);
    return n > 0 ? (size_t)n : 0;
}

bool LTLSSessionIsConnected(LTLSSession* s)
{
    return s && !s->fatal && s->handshakeDone && SSL_is_init_finished(s->ssl) &&
           !(SSL_get_shutdown(s->ssl) & SSL_RECEIVED_SHUTDOWN);
}

LTLSFailure LTLSSessionFailure(LTLSSession* s)
{
    return s ? s->failure : kLTLSFailureNone;
}

const char* LTLSSessionErrorText(LTLSSession* s)
{
    return s ? s->error : "";
}

const char* LTLSSessionProtocol(LTLSSession* s)
{
    return s ? SSL_get_version(s->ssl) : "";
}
