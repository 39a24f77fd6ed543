#import "LPlatformAppleEvents.h"

#import "LPlatformMainQueue.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

@implementation LPlatformAppleEventDescriptor

+ (LPlatformAppleEventDescriptor*)eventWithClass:(uint32_t)eventClass eventID:(uint32_t)eventID why:(uint32_t)why
{
    LPlatformAppleEventDescriptor* event = [[[LPlatformAppleEventDescriptor alloc] init] autorelease];
    event->_eventClass = eventClass;
    [event setAttributeType:kLAppleEventTypeType value:eventID forKeyword:kLAppleEventKeywordEventID];
    if (why) [event setAttributeType:kLAppleEventTypeType value:why forKeyword:kLAppleEventKeywordQuitReason];
    return event;
}

- (id)init
{
    if ((self = [super init])) _attributes = [[NSMutableDictionary alloc] init];
    return self;
}

- (void)dealloc
{
    [_attributes release];
    [super dealloc];
}

- (uint32_t)eventClass
{
    return _eventClass;
}

- (void)setAttributeType:(uint32_t)type value:(uint32_t)value forKeyword:(uint32_t)keyword
{
    NSArray* pair = [NSArray arrayWithObjects:[NSNumber numberWithUnsignedInt:type],
                                              [NSNumber numberWithUnsignedInt:value], nil];
    [_attributes setObject:pair forKey:[NSNumber numberWithUnsignedInt:keyword]];
}

- (BOOL)getAttribute:(uint32_t)keyword type:(uint32_t*)type value:(uint32_t*)value
{
    NSArray* pair = [_attributes objectForKey:[NSNumber numberWithUnsignedInt:keyword]];
    if (!pair) return NO;
    if (type) *type = [[pair objectAtIndex:0] unsignedIntValue];
    if (value) *value = [[pair objectAtIndex:1] unsignedIntValue];
    return YES;
}

@end

static NSString* HandlerKey(uint32_t eventClass, uint32_t eventID)
{
    return [NSString stringWithFormat:@"%08x/%08x", eventClass, eventID];
}

@implementation LPlatformAppleEventManager

+ (LPlatformAppleEventManager*)sharedManager
{
    static LPlatformAppleEventManager* manager = [[LPlatformAppleEventManager alloc] init];
    return manager;
}

- (id)init
{
    if ((self = [super init])) _handlers = [[NSMutableDictionary alloc] init];
    return self;
}

- (void)setEventHandler:(id)handler
            andSelector:(SEL)selector
          forEventClass:(uint32_t)eventClass
             andEventID:(uint32_t)eventID
{
    // The handler (the application delegate) is not retained, as the platform's manager does.
    NSArray* entry = [NSArray arrayWithObjects:[NSValue valueWithNonretainedObject:handler],
                                               NSStringFromSelector(selector), nil];
    [_handlers setObject:entry forKey:HandlerKey(eventClass, eventID)];
}

- (void)removeEventHandlerForEventClass:(uint32_t)eventClass andEventID:(uint32_t)eventID
{
    [_handlers removeObjectForKey:HandlerKey(eventClass, eventID)];
}

- (BOOL)dispatchEvent:(LPlatformAppleEventDescriptor*)event
{
    uint32_t eventID = 0;
    if (![event getAttribute:kLAppleEventKeywordEventID type:nullptr value:&eventID]) return NO;
    NSArray* entry = [_handlers objectForKey:HandlerKey([event eventClass], eventID)];
    if (!entry) return NO;
    id target = [[entry objectAtIndex:0] nonretainedObjectValue];
    SEL selector = NSSelectorFromString([entry objectAtIndex:1]);
    if (!target || ![target respondsToSelector:selector]) return NO;
    [target performSelector:selector withObject:event withObject:nil];
    return YES;
}

@end

namespace {

int gListenFd = -1;
char gSocketPath[sizeof(((sockaddr_un*)nullptr)->sun_path)];
int gSignalPipe[2] = {-1, -1};
bool gStarted;
bool gSignalsCaught;
struct sigaction gOldTerm, gOldInt;

void SetCloseOnExecNonBlocking(int fd)
{
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The display part of the socket name: letters, digits, '.', '-' and '_' kept, others '_'.
void DisplayName(char* out, size_t size)
{
    const char* display = getenv("DISPLAY");
    if (!display || !*display) display = "none";
    size_t n = 0;
    for (const char* p = display; *p && n + 1 < size; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        out[n++] = plain ? c : '_';
    }
    out[n] = 0;
}

bool PeerIsOwnUser(int fd)
{
    struct ucred cred;
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
    return cred.uid == getuid();
}

bool FillAddress(sockaddr_un& address)
{
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (strlen(gSocketPath) >= sizeof(address.sun_path)) return false;
    strcpy(address.sun_path, gSocketPath);
    return true;
}

// Connects to a listener; the connected socket, -1 when none listens.
int ConnectToListener()
{
    sockaddr_un address;
    if (!FillAddress(address)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, (sockaddr*)&address, sizeof(address)) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Sends "rapp" and waits (at most 2 s) until the listener took it (it closes its end).
bool SendReopen(int fd)
{
    if (!PeerIsOwnUser(fd)) {
        fprintf(stderr, "Ravelin FTP: the program's socket %s belongs to another user; starting on its own\n",
                gSocketPath);
        return false;
    }
    const char message[] = "rapp\n";
    if (send(fd, message, sizeof(message) - 1, MSG_NOSIGNAL) != (ssize_t)(sizeof(message) - 1)) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 2000) == 1) {
        char byte;
        (void)!read(fd, &byte, 1);
    }
    return true;
}

// A socket left by an ended process: removed only when it is a socket of this user.
bool RemoveStaleSocket()
{
    struct stat st;
    if (lstat(gSocketPath, &st) != 0) return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid()) return false;
    return unlink(gSocketPath) == 0;
}

int Listen()
{
    sockaddr_un address;
    if (!FillAddress(address)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Made 0600 from the start: bind creates the socket file through the mask.
    mode_t old = umask(0177);
    int bound = bind(fd, (sockaddr*)&address, sizeof(address));
    umask(old);
    if (bound != 0 || chmod(gSocketPath, 0600) != 0 || listen(fd, 8) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    SetCloseOnExecNonBlocking(fd);
    return fd;
}

void PostEvent(uint32_t eventID, uint32_t why)
{
    LPlatformMainQueueAsync(^{
        @autoreleasepool {
            [[LPlatformAppleEventManager sharedManager]
                dispatchEvent:[LPlatformAppleEventDescriptor eventWithClass:kLAppleEventClassCore
                                                                    eventID:eventID
                                                                        why:why]];
        }
    });
}

void OnSignal(int sig)
{
    int saved = errno;
    char byte = sig == SIGTERM ? 'T' : 'I';
    (void)!write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

// Takes what arrives on the listening socket and the signal pipe.
@interface LPlatformAppleEventSource : NSObject
+ (void)receivedEvent:(void*)data type:(RunLoopEventType)type extra:(void*)extra forMode:(NSString*)mode;
@end

@implementation LPlatformAppleEventSource
+ (void)receivedEvent:(void*)data type:(RunLoopEventType)type extra:(void*)extra forMode:(NSString*)mode
{
    int fd = (int)(intptr_t)data;
    if (fd == gSignalPipe[0]) {
        char bytes[16];
        ssize_t n;
        while ((n = read(fd, bytes, sizeof(bytes))) > 0) {
            for (ssize_t i = 0; i < n; i++)
                PostEvent(kLAppleEventQuitApplication, bytes[i] == 'T' ? kLAppleEventShutDown : 0);
        }
        return;
    }
    if (fd != gListenFd) return;
    int peer;
    while ((peer = accept4(gListenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        bool own = PeerIsOwnUser(peer);
        char message[16] = {0};
        ssize_t got = 0;
        if (own) {
            // The second process sends at once; a peer that sends nothing is not waited for long.
            pollfd p = {peer, POLLIN, 0};
            if (poll(&p, 1, 500) == 1) got = recv(peer, message, sizeof(message) - 1, MSG_DONTWAIT);
        }
        close(peer);
        if (own && got >= 4 && memcmp(message, "rapp", 4) == 0) PostEvent(kLAppleEventReopenApplication, 0);
        if (!own) fprintf(stderr, "Ravelin FTP: a reopen request from another user was refused\n");
    }
}
@end

bool LPlatformInstanceSocketPath(char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    const char* folder = getenv("XDG_RUNTIME_DIR");
    if (!folder || folder[0] != '/') return false;
    struct stat st;
    if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 022)) return false;
    char display[64];
    DisplayName(display, sizeof(display));
    int n = snprintf(out, size, "%s/ravelinftp-%s.socket", folder, display);
    if (n < 0 || (size_t)n >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

enum LPlatformInstanceClaim LPlatformAppleEventsClaimInstance(void)
{
    if (gListenFd >= 0) return kLPlatformInstanceFirst;
    if (!LPlatformInstanceSocketPath(gSocketPath, sizeof(gSocketPath))) return kLPlatformInstanceUnavailable;
    // Two tries: a process that started at the same moment may bind between our look and ours.
    for (int attempt = 0; attempt < 2; attempt++) {
        int fd = ConnectToListener();
        if (fd >= 0) {
            bool sent = SendReopen(fd);
            close(fd);
            if (sent) return kLPlatformInstanceSecond;
            gSocketPath[0] = 0;
            return kLPlatformInstanceUnavailable;
        }
        // Only a socket nobody listens on is stale (a full backlog is not).
        if (errno != ECONNREFUSED && errno != ENOENT) break;
        if (!RemoveStaleSocket()) break;
        gListenFd = Listen();
        if (gListenFd >= 0) return kLPlatformInstanceFirst;
        if (errno != EADDRINUSE) break;
    }
    fprintf(stderr, "Ravelin FTP: the program's socket %s cannot be used; starting on its own\n", gSocketPath);
    gSocketPath[0] = 0;
    return kLPlatformInstanceUnavailable;
}

void LPlatformAppleEventsCatchSignals(void)
{
    if (gSignalsCaught) return;
    gSignalsCaught = true;
    if (gSignalPipe[0] < 0 && pipe(gSignalPipe) == 0) {
        SetCloseOnExecNonBlocking(gSignalPipe[0]);
        SetCloseOnExecNonBlocking(gSignalPipe[1]);
    }
    if (gSignalPipe[0] < 0) return;
    // Replaces the toolkit's own handler, whose work inside the signal can deadlock.
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &gOldTerm);
    sigaction(SIGINT, &action, &gOldInt);
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    for (NSString* mode in LPlatformRunLoopModes())
        [loop addEvent:(void*)(intptr_t)gSignalPipe[0]
                  type:ET_RDESC
               watcher:(id<RunLoopEvents>)(id)[LPlatformAppleEventSource class]
               forMode:mode];
}

void LPlatformAppleEventsStart(void)
{
    if (gStarted) return;
    gStarted = true;
    LPlatformAppleEventsCatchSignals();
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    if (gListenFd >= 0)
        for (NSString* mode in LPlatformRunLoopModes())
            [loop addEvent:(void*)(intptr_t)gListenFd
                      type:ET_RDESC
                   watcher:(id<RunLoopEvents>)(id)[LPlatformAppleEventSource class]
                   forMode:mode];
    PostEvent(kLAppleEventOpenApplication, 0);
}

void LPlatformAppleEventsStop(void)
{
    NSRunLoop* loop = [NSRunLoop currentRunLoop];
    if (gStarted) {
        if (gListenFd >= 0)
            for (NSString* mode in LPlatformRunLoopModes())
                [loop removeEvent:(void*)(intptr_t)gListenFd type:ET_RDESC forMode:mode all:YES];
        gStarted = false;
    }
    if (gSignalsCaught) {
        if (gSignalPipe[0] >= 0) {
            for (NSString* mode in LPlatformRunLoopModes())
                [loop removeEvent:(void*)(intptr_t)gSignalPipe[0] type:ET_RDESC forMode:mode all:YES];
            sigaction(SIGTERM, &gOldTerm, nullptr);
            sigaction(SIGINT, &gOldInt, nullptr);
        }
        gSignalsCaught = false;
    }
    if (gListenFd >= 0) {
        close(gListenFd);
        gListenFd = -1;
        // Only our own socket goes: a later first process may have replaced a stale one.
        RemoveStaleSocket();
    }
    gSocketPath[0] = 0;
}
