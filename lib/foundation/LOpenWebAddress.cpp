/*
 * Checks an address, starts xdg-open on it and hands the child's process id to a detached thread
 * that waits for it. The id travels inside the pointer argument, so the thread needs no memory
 * from the caller.
 */
#include "foundation/LOpenWebAddress.h"

#include <pthread.h>
#include <stdint.h>
#include <strings.h>

#include "foundation/LLog.h"
#include "foundation/LProcessSpawn.h"

bool LIsOpenableWebAddress(const char* url)
{
    if (!url) return false;
    // Bytes are compared unsigned, so UTF-8 bytes from 0x80 up pass instead of counting as
    // negative.
    for (const unsigned char* p = (const unsigned char*)url; *p; p++)
        if (*p < 0x20 || *p == 0x7f) return false;
    return strncasecmp(url, "http:", 5) == 0 || strncasecmp(url, "https:", 6) == 0;
}

static void* LOpenWebAddressReap(void* argument)
{
    int status = 0;
    LProcessWaitChild((pid_t)(intptr_t)argument, status);
    return nullptr;
}

bool LOpenWebAddress(const char* url)
{
    if (!LIsOpenableWebAddress(url)) {
        LOGWARNF("Refused to open the address \"%.200s\": only http and https addresses are opened", url ? url : "");
        return false;
    }
    const char* const argv[] = {"xdg-open", url, nullptr};
    pid_t pid = -1;
    if (!LProcessSpawn(pid, "xdg-open", argv, -1, -1)) {
        LOGWARNF("Cannot start xdg-open for \"%.200s\"", url);
        return false;
    }
    pthread_t thread;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Without a thread the child is collected here, so the call blocks until xdg-open ends.
    if (pthread_create(&thread, &attributes, LOpenWebAddressReap, (void*)(intptr_t)pid) != 0) {
        int status = 0;
        LProcessWaitChild(pid, status);
    }
    pthread_attr_destroy(&attributes);
    return true;
}
