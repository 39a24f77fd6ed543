/*
 * Builds a request address from a matching download, its age and the install id, fetches the
 * answer and keeps two of its values in the Software settings. The address comes first, and a
 * failure there ends the work before any request. The reply must then pass the status check before
 * its body is searched, so a failed request leaves the stored values as they were.
 */
#include "services/LTarvoRefData.h"

#include "services/LInstallIID.h"
#include "services/LServicesSources.h"
#include "services/LTarvoEndpoints.h"
#include "services/LUsageDays.h"

#include "foundation/LFile.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"
#include "net/LHTTPClient.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int LHTTPGetReturnCode(const char* response)
{
    const char* at = response ? strstr(response, "HTTP/1.") : nullptr;
    if (!at)
        return 0;
    // Skips "HTTP/1." and then up to two more characters, the minor digit and the blank: "HTTP/1.1
    // 200 OK" leaves at on "200". The loop stops early at the end of a short text.
    at += 7;
    for (int i = 0; i < 2 && *at; ++i)
        ++at;
    int code = 0;
    // The bound ends the loop after six digits at most, so a long run of digits cannot overflow
    // code.
    while (*at >= '0' && *at <= '9' && code < 100000)
        code = code * 10 + (*at++ - '0');
    return code;
}

namespace {

// The newest product download (name in out, 260 bytes) and its age in seconds.
bool FindProductDownload(char* name, long long& age)
{
    static const char* const kNames[] = {"ravelinmaci.zip", "ravelinftpmaci.zip", "ravelinmacu.zip",
                                         "ravelinftpmacu.zip"};
    name[0] = 0;
    char folder[260];
    if (!LFile::GetUserDownloadFolder(folder))
        return false;
    struct stat program;
    // When stat fails the time is 0, and every candidate with a positive file time passes the test
    // below.
    const long long programTime = stat("/proc/self/exe", &program) == 0 ? (long long)program.st_mtime : 0;
    // The order of kNames decides: the first file newer than the program ends the search.
    for (const char* candidate : kNames) {
        char path[600];
        snprintf(path, sizeof path, "%s/%s", folder, candidate);
        struct stat st;
        if (stat(path, &st) != 0 || st.st_mtime == 0 || (long long)st.st_mtime <= programTime)
            continue;
        snprintf(name, 260, "%s", candidate);
        age = (long long)LServicesGetSeconds() - (long long)st.st_mtime;
        return true;
    }
    return false;
}

}  // namespace

bool LTarvoRefDataGetRequestURL(char* url)
{
    char download[260];
    long long age = 0;
    const bool found = FindProductDownload(download, age);
    char encoded[260];
    LFixedLengthStringWriterTemplate<char> writer(encoded, 259);
    for (const char* p = download; *p; ++p)
        LURIEncodeToWriterDirect(writer, *p);
    writer.Terminate();
    char iid[260];
    LInstallIIDGet(iid);
    char ageText[40] = "";
    if (found)
        snprintf(ageText, sizeof ageText, "&age=%lld", age);
    const int n = snprintf(url, 8194, "%s/cgi-bin/getrefdata.exe?software=RavelinFTP&lang=EN&platform=Mac&download=%s&iid=%s%s",
                           LTarvoEndpointGet(kLTarvoSecure), encoded, iid, ageText);
    // snprintf returns the length the whole text needs, so 8194 or more means that it was cut.
    return n > 0 && n < 8194;
}

int LTarvoRefDataGetFromServer(LProcessInterface& job)
{
    char url[8194];
    if (!LTarvoRefDataGetRequestURL(url))
        return 2;
    thread_local char answer[kLTarvoRefDataReplySize];
    answer[0] = 0;
    const int result = ProcessHTTPSGet(job, url, answer, sizeof answer, kLTarvoRefDataLimit);
    if (result != 0)
        return result;
    if (LHTTPGetReturnCode(answer) != 200)
        return 2;
    const char* body = strstr(answer, "\r\n\r\n");
    // Without a blank line after the headers the whole answer is searched.
    body = body ? body + 4 : answer;
    if (const char* at = strstr(body, "refdata=")) {
        char data[260];
        LFixedLengthStringWriterTemplate<char> writer(data, 259);
        LURIDecodeToWriterDirect(writer, at + 8, '&');
        writer.Terminate();
        LUserSettingSetString("Software", "RefData", data);
    }
    if (const char* at = strstr(body, "country=")) {
        char country[260];
        // Unlike refdata, the country is stored undecoded; an empty one keeps the earlier setting.
        size_t n = strcspn(at + 8, "&\r\n");
        if (n > 259)
            n = 259;
        memcpy(country, at + 8, n);
        country[n] = 0;
        if (country[0])
            LUserSettingSetString("Software", "InstCountry", country);
    }
    return 0;
}
