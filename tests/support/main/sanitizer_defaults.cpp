// Linked into every test program: sanitizer defaults for the runtime libraries we do not own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVELIN_HAS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAVELIN_HAS_ASAN 1
#endif

#ifdef RAVELIN_HAS_ASAN
extern "C" const char* __lsan_default_suppressions()
{
    // The Objective-C runtime and GNUstep keep class tables and caches for the life of the process.
    return "leak:libobjc.so\n"
           "leak:libgnustep-base.so\n"
           "leak:libgnustep-gui.so\n"
           // fontconfig (through the cairo back end) keeps its caches until exit.
           "leak:libfontconfig.so\n";
}
#endif
