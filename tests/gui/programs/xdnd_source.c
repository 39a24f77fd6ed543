/* A small XDND drag source for the drop tests: offers one text/uri-list (the lines given, joined
 * with CR LF) and drops it on the XDND-aware window under root point x,y, as another X
 * application would (protocol version 3, the toolkit's). Exit 0 once the target reported the drop
 * finished, 1 when it refused five positions in a row (or never answered), 2 on a time-out after
 * the drop or without a target.
 *
 * xdnd_source X Y URI...
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* d;
static Atom aAware, aEnter, aPosition, aStatus, aDrop, aFinished, aLeave, aSelection, aCopy, aUriList;

static long NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static int IsAware(Window w)
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    int aware = XGetWindowProperty(d, w, aAware, 0, 1, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
                    Success &&
                type != None;
    if (data) XFree(data);
    return aware;
}

/* The deepest XDND-aware window on the way from the root to the point. */
static Window TargetAt(int x, int y)
{
    Window root = DefaultRootWindow(d), w = root, child, found = None;
    int cx, cy;
    while (XTranslateCoordinates(d, root, w, x, y, &cx, &cy, &child) && child != None) {
        w = child;
        if (IsAware(w)) found = w;
    }
    return found;
}

static void Send(Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: xdnd_source X Y URI...\n");
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]);
    size_t size = 1;
    for (int i = 3; i < argc; ++i)
        size += strlen(argv[i]) + 2;
    char* list = calloc(1, size);
    for (int i = 3; i < argc; ++i) {
        strcat(list, argv[i]);
        strcat(list, "\r\n");
    }
    d = XOpenDisplay(NULL);
    if (d == NULL) return 2;
    aAware = XInternAtom(d, "XdndAware", False);
    aEnter = XInternAtom(d, "XdndEnter", False);
    aPosition = XInternAtom(d, "XdndPosition", False);
    aStatus = XInternAtom(d, "XdndStatus", False);
    aDrop = XInternAtom(d, "XdndDrop", False);
    aFinished = XInternAtom(d, "XdndFinished", False);
    aLeave = XInternAtom(d, "XdndLeave", False);
    aSelection = XInternAtom(d, "XdndSelection", False);
    aCopy = XInternAtom(d, "XdndActionCopy", False);
    aUriList = XInternAtom(d, "text/uri-list", False);
    Window me = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    /* The type list is also read from the source window, whatever the count. */
    Atom aTypeList = XInternAtom(d, "XdndTypeList", False);
    XChangeProperty(d, me, aTypeList, XA_ATOM, 32, PropModeReplace, (unsigned char*)&aUriList, 1);
    XSetSelectionOwner(d, aSelection, me, CurrentTime);
    Window target = TargetAt(x, y);
    if (target == None) {
        fprintf(stderr, "xdnd_source: no XDND-aware window at %d,%d\n", x, y);
        return 2;
    }
    Send(target, aEnter, (long)me, 3L << 24, (long)aUriList, 0, 0); /* the version the toolkit speaks */
    Send(target, aPosition, (long)me, 0, ((long)x << 16) | (y & 0xFFFF), CurrentTime, (long)aCopy);
    int dropped = 0, statuses = 0;
    long due = NowMs() + 10000, nextPosition = NowMs() + 200;
    while (NowMs() < due) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == aStatus && !dropped) {
                statuses++;
                if (e.xclient.data.l[1] & 1) {
                    Send(target, aDrop, (long)me, 0, CurrentTime, 0, 0);
                    dropped = 1;
                } else if (statuses >= 5) {
                    break; /* refused at every position it heard */
                }
            } else if (e.type == ClientMessage && e.xclient.message_type == aFinished) {
                return 0; /* version 3 has no accepted bit: the drop is done */
            } else if (e.type == SelectionRequest) {
                XSelectionRequestEvent* r = &e.xselectionrequest;
                XSelectionEvent reply;
                memset(&reply, 0, sizeof reply);
                reply.type = SelectionNotify;
                reply.requestor = r->requestor;
                reply.selection = r->selection;
                reply.target = r->target;
                reply.time = r->time;
                reply.property = None;
                Atom prop = r->property != None ? r->property : r->target;
                if (r->target == aUriList) {
                    XChangeProperty(d, r->requestor, prop, aUriList, 8, PropModeReplace, (unsigned char*)list,
                                    (int)strlen(list));
                    reply.property = prop;
                }
                XSendEvent(d, r->requestor, False, 0, (XEvent*)&reply);
                XFlush(d);
            }
        }
        if (!dropped && statuses >= 5) break;
        /* A target that has not answered yet hears the position again. */
        if (!dropped && NowMs() >= nextPosition) {
            Send(target, aPosition, (long)me, 0, ((long)x << 16) | (y & 0xFFFF), CurrentTime, (long)aCopy);
            nextPosition = NowMs() + 200;
        }
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    if (!dropped) Send(target, aLeave, (long)me, 0, 0, 0, 0);
    fprintf(stderr, "xdnd_source: no %s from the target (%d refusing statuses)\n",
            dropped ? "XdndFinished" : "accepting XdndStatus", statuses);
    return dropped ? 2 : 1;
}
