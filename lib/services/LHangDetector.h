// The hang detector: every watched run keeps a marker file open under an exclusive lock and
// deletes it when it ends normally. A marker that is not locked at the next start was left by a
// run that was killed, hung or crashed, and the user is asked about it (two top-most alerts:
// "It Crashed", then "Report Bug" opens the bug report).
//
// The marker "_ravelinftp_rl_<user>" (the uid's name) lies in the per-user temporary folder and
// holds a 16-byte record: 64-bit seconds since 1970 and a 64-bit millisecond clock value
// (seconds x 1000 + microseconds / 1000 in 32 bits, zero-extended), in the machine's order.
// It is made as a locked 0600 temporary file link()ed to its name, so no other start ever sees
// it unlocked.
#pragma once

#include <stdint.h>

#ifdef __OBJC__
@class NSView;
#else
class NSView;
#endif

class LHangDetector {
public:
    char szMarkerPath[260] = "";
    int fdMarker = -1;

    LHangDetector() = default;
    ~LHangDetector();  // Destroy()

    // Watches this run, or handles a leftover marker (then this run stays unwatched), or, when
    // another run holds the marker, does nothing.
    void InitAndTest(NSView* view);
    // Closes the marker and deletes it while it is still the file this run locked.
    void Destroy();

    // What the last InitAndTest found.
    enum Outcome { kNotRun,
                   kWatching,
                   kOtherRunning,
                   kLeftoverAsked,
                   kLeftoverNotAsked,
                   kUnwatched };
    Outcome eLastOutcome = kNotRun;

    // The time test: a leftover record is asked about when the current millisecond value lies
    // within 2,000 ms of the stored one advanced by the elapsed seconds (32-bit arithmetic).
    static bool RecordAsks(uint64_t storedSeconds, uint64_t storedMs, uint64_t nowSeconds, uint32_t nowMs);
    // The marker's path for this user (260 bytes). False when it does not fit.
    static bool GetMarkerPath(char* out);
};

// The process's hang detector.
extern LHangDetector gLHangDetector;

// The main window's end: the marker goes, and the two dump marker files of the data folder.
void LDebugHangDetectorDestroy();
