// The maker's related programs offered as optional extras: the table, who is offered what, the
// rows chosen for installation, the second instance that installs them, and the count of closes
// behind the reminder.
#pragma once

#include <stdint.h>

struct LRelatedProgram {
    const char* title;  // shown in bold
    const char* setupKey;
    const char* buildKey;     // a row of applicationProperties
    const char* settingsKey;  // not consulted
    const char* webTag;       // '+' first: a path on the maker's web host, else on its second
    uint8_t flags;            // kLRelatedOffered, kLRelatedChosen (run time)
    const char* description;
    uint16_t requiresAdministrator;
};

enum : uint8_t { kLRelatedOffered = 0x80,
                 kLRelatedChosen = 0x40 };
enum { kLRelatedMostOffered = 4 };

// The pages that offer and install them; their tables and counts are defined with the rows.
#include "services/LRelatedProgramsPage.h"
#include "services/LRelatedInstallProgressPage.h"

// Whether the program of a build key is installed (the bool is not used).
bool LIsProgramInstalled(const char* buildKey, bool);
// Root, or a member of "admin", "sudo" or "wheel".
bool LIsUserAdministrator();
// Replaces the user and group lookup (tests); null restores the system's.
struct LAdministratorSource {
    unsigned (*uid)();
    // Fills up to max group names of the user; their count.
    int (*groups)(const char** names, int max);
};
void LIsUserAdministratorSetSource(const LAdministratorSource* source);

// The rows a page would offer now (no administrator test when ignoreAdministrator), in table order,
// at most 4: their indexes in out; their count.
int LRelatedOfferedRows(int* out, bool ignoreAdministrator);
// The row's web page: http:// and its tag's host and path (1200 bytes).
void LRelatedProgramWebPage(const LRelatedProgram& row, char* out);
// "-installrelated" bits in hexadecimal; false for text that is not one (the bits stay).
bool LRelatedParseInstallBits(const char* text, uint32_t& bits);
// Starts this program again with "-installrelated" and the bits, from a detached thread that waits
// for it; true when the thread was started.
bool LInstallRelatedChain(uint32_t bits);

// The shared "Settings/RelatedRuns": -1 answered, 0-3 closes since it was skipped or postponed.
int LRelatedRunsGet();
void LRelatedRunsSet(int value);
// The count at a close: nothing for a negative value or one above 3, else one more; true when this
// close is the one that shows the reminder (the value was 3).
bool LRelatedRunsCountClose();
