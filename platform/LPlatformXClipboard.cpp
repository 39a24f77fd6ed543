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
    std::atomic<bool> owned{false};
};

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
            c->owned = false;
        } else if (e.type == SelectionRequest) {
            XSelectionRequestEvent& r = e.xselectionrequest;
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
    XInitThreads();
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

bool LPlatformXClipboardOfferFiles(const std::string& uriList, const std::string& text)
{
    LXClip* c = LXStart();
    if (c == nullptr) return false;
    {
        std::lock_guard<std::mutex> hold(c->lock);
        c->uris = uriList;
        c->text = text;
    }
    // The server takes the selection for every publish; take it over once it has (from us, the
    // serving thread hears of it as a selection clear).
    uint64_t due = LXNowMs() + 1000;
    if (c->owned) {
        while (c->owned && LXNowMs() < due) {
            struct timespec t = {0, 2000000};
            nanosleep(&t, nullptr);
        }
        if (c->owned) return true;  // the server kept out: still ours
    } else {
        // A connection of this call only, so the serving thread keeps its event queue.
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) return false;
        Window owner = None;
        while ((owner = XGetSelectionOwner(d, c->clipboard)) == None && LXNowMs() < due) {
            struct timespec t = {0, 2000000};
            nanosleep(&t, nullptr);
        }
        XCloseDisplay(d);
        if (owner == None) return false;
        gLXServerWindow = owner;
    }
    c->owned = true;
    XSetSelectionOwner(c->display, c->clipboard, c->window, CurrentTime);
    XFlush(c->display);
    return true;
}

bool LPlatformXClipboardOwned() { return gLXClip != nullptr && gLXClip->owned; }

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
    uriList->clear();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    LXClip atoms;
    LXInternAtoms(d, &atoms);
    bool ok = false;
    Window owner = XGetSelectionOwner(d, atoms.clipboard);
    if (owner != None) {
        Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(d, atoms.clipboard, XInternAtom(d, target, False), atoms.property, w, CurrentTime);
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
