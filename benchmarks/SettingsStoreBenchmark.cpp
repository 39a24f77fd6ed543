// Settings store with a site store of many sites: how long the program takes to load it, walk
// every site record and read their fields, and to write one setting through.
//
// Usage: settings_store_benchmark [sites]   (default 1000)
// Runs in a private temporary folder (XDG_CONFIG_HOME, XDG_DATA_HOME, HOME); the load is
// measured in a fresh process, as at program start.
#include "foundation/LSettings.h"
#include "foundation/LSettingsList.h"
#include "foundation/LSettingsRecord.h"

#include "LPreferencesStore.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef LSettingsListTemplate<LSharedSettingsRecord> List;
typedef LSettingsListIteratorTemplate<LSharedSettingsRecord> Iterator;

// The monotonic clock, so a change of the system time during a run does not distort the
// differences.
double Now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Serves both sides: main writes these fields for each site and Measure reads them back.
const char* kFields[] = {"Server", "UserName", "__Password", "RemP", "UseExplicitSSL", "UseImplicitSSL",
                         "UseSFTP", "Directory", "LocalDirectory", "UseRecentRemote", "RecentRemoteDirectory",
                         "UseRecentLocal", "RecentLocalDirectory", "UploadCount", "DownloadCount"};

// Runs in the child process on the store its parent wrote. The order matters: opening the store
// must be the first access, or the load time would not include reading the file.
int Measure()
{
    double t0 = Now();
    LPreferencesStore* store = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
    store->Synchronize();
    double t1 = Now();

    size_t sites = 0, records = 0, fieldsRead = 0;
    char value[260];
    // Three nested lists follow the key path label, server, user. main writes one server and one
    // user per label, so 1000 sites give 1000 records and 15000 fields.
    List labels("FTPAccounts");
    for (Iterator label(labels); !label.IsEnded(); label.Next()) {
        sites++;
        List servers(label.record.keyPath);
        for (Iterator server(servers); !server.IsEnded(); server.Next()) {
            List users(server.record.keyPath);
            for (Iterator user(users); !user.IsEnded(); user.Next()) {
                records++;
                for (const char* field : kFields)
                    if (user.record.GetString(field, value))
                        fieldsRead++;
            }
        }
    }
    double t2 = Now();

    // Counting the sites only, as the main window does.
    size_t counted = 0;
    for (Iterator label(labels); !label.IsEnded(); label.Next())
        counted++;
    double t3 = Now();

    // The only write in the measured process, placed after the walks so that it cannot disturb
    // their times.
    LUserSettingSetString("Settings", "Current", "Site 0500");
    double t4 = Now();

    // Done after the last clock reading, so collecting the keys is not part of any figure.
    std::vector<std::string> keys;
    store->CopyKeyList(keys);
    printf("store: %zu keys, %zu sites, %zu records\n", keys.size(), sites, records);
    printf("load (first access in a new process): %8.2f ms\n", (t1 - t0) * 1000);
    printf("walk every site record, read %zu fields: %8.2f ms\n", fieldsRead, (t2 - t1) * 1000);
    printf("count the sites:                       %8.2f ms\n", (t3 - t2) * 1000);
    printf("load + walk + read:                    %8.2f ms\n", (t2 - t0) * 1000);
    printf("one setting written through (fsync):   %8.2f ms\n", (t4 - t3) * 1000);
    // Both walks must find the same number of sites; the result becomes the exit status that the
    // parent passes on.
    return counted == sites ? 0 : 1;
}

// Always returns 0, because any other value would end the nftw walk and leave the rest of the
// folder behind.
int Remove(const char* path, const struct stat*, int, struct FTW*)
{
    remove(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the folder is made: the child started below arrives here and uses the
    // environment it inherited.
    if (argc > 1 && strcmp(argv[1], "--measure") == 0)
        return Measure();
    int count = argc > 1 ? atoi(argv[1]) : 1000;
    if (count <= 0)
        count = 1000;

    char root[] = "/tmp/ravelin-settings-benchmark-XXXXXX";
    if (!mkdtemp(root)) {
        perror("mkdtemp");
        return 2;
    }
    std::string base = root;
    // Set before the store is opened, so that it is created under the temporary folder and not in
    // the user's own settings. execv keeps the environment, so the child finds the same store.
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("HOME", base.c_str(), 1);

    // A site store as the application keeps it: FTPAccounts/<label>/<server>/0/<field>.
    std::vector<std::pair<std::string, std::string>> values = {{"FTPAccounts/", "FTPAccounts"}};
    // Each site adds 18 values: three keys ending in a slash, which hold the name of their level,
    // and 15 fields. With the first entry, 1000 sites make 18001. A full key is "FTPAccounts/Site
    // 0000/ftp0.example.invalid:21/0/Server".
    for (int i = 0; i < count; i++) {
        char label[32], server[64];
        snprintf(label, sizeof(label), "Site %04d", i);
        snprintf(server, sizeof(server), "ftp%d.example.invalid:21", i);
        std::string site = std::string("FTPAccounts/") + label + "/";
        std::string srv = site + server + "/";
        std::string rec = srv + "0/";
        values.emplace_back(site, label);
        values.emplace_back(srv, server);
        values.emplace_back(rec, "0");
        for (const char* field : kFields)
            values.emplace_back(rec + field, std::string(field) == "__Password" ? "~AbCdEfGhIjKlMnOp==" : "/some/value/1");
    }
    double t0 = Now();
    LPreferencesStore* store = LPreferencesStore::Open(LPreferencesStore::kApplicationIdentifier);
    if (!store || !store->SetValues(values)) {
        fprintf(stderr, "could not write the store\n");
        return 2;
    }
    double t1 = Now();
    struct stat st;
    std::string file;
    LPreferencesStore::GetFilePath(LPreferencesStore::kApplicationIdentifier, file);
    stat(file.c_str(), &st);
    printf("sites: %d, file %lld bytes, written in %.2f ms\n", count, (long long)st.st_size, (t1 - t0) * 1000);
    // Otherwise, with output going to a pipe or file, this line could appear after the child's.
    fflush(stdout);

    pid_t pid = fork();
    if (pid == 0) {
        // Executing the same program again discards all memory, so nothing the parent has loaded
        // can shorten the child's load time.
        char self[] = "/proc/self/exe";
        char arg[] = "--measure";
        char* args[] = {self, arg, nullptr};
        execv(self, args);
        _exit(3);
    }
    int status = 0;
    // The store must stay on disk until the child has finished reading it.
    waitpid(pid, &status, 0);
    // FTW_DEPTH visits the contents before their folder, which could not be removed otherwise;
    // FTW_PHYS keeps the walk from following links out of it.
    nftw(root, Remove, 16, FTW_DEPTH | FTW_PHYS);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
