// CLIPBOARD as text/uri-list over a connection and thread of our own.
#include "LPlatformXClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct LXClip {
    Display* display = nullptr;  // serving thread's connection
    Window window = 0;
    Atom clipboard, targets, uriList, utf8, incr, property;
    std::mutex lock;  // guards the offered data
    std::string uris, text;
    std::mutex ownLock;  // orders taking the selection against a selection clear
    std::atomic<bool> owned{false};
    std::atomic<unsigned> foreignAsks{0};  // requests for CLIPBOARD from other windows
    std::atomic<long> losses{0};           // times another client took it from us
};

// Xlib allows XInitThreads only before any other of its calls: made when the program loads, before
// the toolkit opens its display, since the serving thread shares its connection with callers.
const bool gLXThreads = XInitThreads() != 0;

LXClip* gLXClip = nullptr;
std::atomic<unsigned long> gLXServerWindow{0};  // the server's owner window, once seen

uint64_t LXNowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void LXInternAtoms(Display* d, LXClip* c)
{
    c->clipboard = XInternAtom(d, "CLIPBOARD", False);
    c->targets = XInternAtom(d, "TARGETS", False);
    c->uriList = XInternAtom(d, "text/uri-list", False);
    c->utf8 = XInternAtom(d, "UTF8_STRING", False);
    c->incr = XInternAtom(d, "INCR", False);
    c->property = XInternAtom(d, "LPLATFORM_CLIPBOARD", False);
}

void LXServe(LXClip* c)
{
    Display* d = c->display;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionClear) {
            // A clear can be older than our last take: ask who owns it now.
            std::lock_guard<std::mutex> hold(c->ownLock);
            bool was = c->owned;
            c->owned = XGetSelectionOwner(d, c->clipboard) == c->window;
            if (was && !c->owned) c->losses++;
        } else if (e.type == SelectionRequest) {
            XSelectionRequestEvent& r = e.xselectionrequest;
            if (r.selection == c->clipboard && r.requestor != c->window) c->foreignAsks++;
            XSelectionEvent reply = {};
            reply.type = SelectionNotify;
            reply.display = d;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            reply.property = None;
            Atom prop = r.property != None ? r.property : r.target;
            if (c->owned && r.selection == c->clipboard) {
                std::lock_guard<std::mutex> hold(c->lock);
                if (r.target == c->targets) {
                    Atom list[3] = {c->targets, c->uriList, c->utf8};
                    XChangeProperty(d, r.requestor, prop, XA_ATOM, 32, PropModeReplace, (unsigned char*)list, 3);
                    reply.property = prop;
                } else if (r.target == c->uriList || r.target == c->utf8) {
                    const std::string& v = r.target == c->uriList || c->text.empty() ? c->uris : c->text;
                    XChangeProperty(d, r.requestor, prop, r.target, 8, PropModeReplace, (const unsigned char*)v.data(),
                                    (int)v.size());
                    reply.property = prop;
                }
            }
            XSendEvent(d, r.requestor, False, 0, (XEvent*)&reply);
            XFlush(d);
        }
    }
}

LXClip* LXStart()
{
    if (gLXClip != nullptr) return gLXClip->display ? gLXClip : nullptr;
    gLXClip = new LXClip;
    if (!gLXThreads) return nullptr;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    gLXClip->display = d;
    LXInternAtoms(d, gLXClip);
    gLXClip->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XFlush(d);
    std::thread(LXServe, gLXClip).detach();
    return gLXClip;
}

}  // namespace

// Takes CLIPBOARD for the serving thread's window; whether it is ours afterwards.
static bool LXTake(LXClip* c)
{
    std::lock_guard<std::mutex> hold(c->ownLock);
    XSetSelectionOwner(c->display, c->clipboard, c->window, CurrentTime);
    c->owned = XGetSelectionOwner(c->display, c->clipboard) == c->window;
    return c->owned;
}

bool LPlatformXClipboardOfferFiles(const std::string& uriList, const std::string& text)
{
    LXClip* c = LXStart();
    if (c == nullptr) return false;
    {
        std::lock_guard<std::mutex> hold(c->lock);
        c->uris = uriList;
        c->text = text;
    }
    // The server takes the selection while it handles a publish, before it answers it. A
    // connection of this call only, so the serving thread keeps its event queue.
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    uint64_t due = LXNowMs() + 1000;
    Window owner = XGetSelectionOwner(d, c->clipboard);
    while (owner == None && LXNowMs() < due) {
        struct timespec t = {0, 2000000};
        nanosleep(&t, nullptr);
        owner = XGetSelectionOwner(d, c->clipboard);
    }
    XCloseDisplay(d);
    if (owner == c->window) return true;  // the server left it to us
    if (owner == None) return false;
    gLXServerWindow = owner;
    // The server answers a lost selection by asking the new owner for its targets. Until it has,
    // a publish of ours would reach it in the middle of its own take, after which it believes
    // another client owns the data it holds itself and waits on itself for it (20 s). So wait
    // for that request, and take the selection again if the server took it back meanwhile.
    for (int attempt = 0; attempt < 3; ++attempt) {
        unsigned asks = c->foreignAsks;
        if (!LXTake(c)) return false;
        due = LXNowMs() + 1000;
        while (c->foreignAsks == asks && c->owned && LXNowMs() < due) {
            struct timespec t = {0, 1000000};
            nanosleep(&t, nullptr);
        }
        if (c->owned) return true;
    }
    return false;
}

bool LPlatformXClipboardOwned() { return gLXClip != nullptr && gLXClip->owned; }

long LPlatformXClipboardLosses() { return gLXClip != nullptr ? gLXClip->losses.load() : 0; }

bool LPlatformXClipboardReadURIList(std::string* uriList) { return LPlatformXClipboardRead("text/uri-list", uriList); }

int LPlatformXClipboardOwnerKind()
{
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 0;
    Window owner = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
    XCloseDisplay(d);
    if (owner == None) return 0;
    if (gLXClip != nullptr && owner == gLXClip->window) return 1;
    if (gLXServerWindow == 0 || owner == gLXServerWindow) return 2;
    return 3;
}

bool LPlatformXClipboardRead(const char* target, std::string* uriList)
{
    return LPlatformXSelectionRead("CLIPBOARD", target, uriList);
}

bool LPlatformXSelectionRead(const char* selection, const char* target, std::string* uriList)
{
    uriList->clear();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    LXClip atoms;
    LXInternAtoms(d, &atoms);
    Atom which = XInternAtom(d, selection, False);
    bool ok = false;
    Window owner = XGetSelectionOwner(d, which);
    if (owner != None) {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(d, which, XInternAtom(d, target, False), atoms.property, w, CurrentTime);
        XFlush(d);
        uint64_t due = LXNowMs() + 1000;
        XEvent e;
        bool answered = false;
        while (!answered && LXNowMs() < due) {
            if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
                answered = true;
                break;
            }
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 20);
        }
        if (answered && e.xselection.property != None) {
            Atom type;
            int format;
            unsigned long n, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, w, atoms.property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n, &after,
                                   &data) == Success &&
                type != atoms.incr && format == 8 && after == 0 && data != nullptr) {
                uriList->assign((const char*)data, n);
                ok = true;
            }
            if (data) XFree(data);
        }
        XDestroyWindow(d, w);
    }
    XCloseDisplay(d);
    return ok;
}
