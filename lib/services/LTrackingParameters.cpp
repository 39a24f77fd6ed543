/*
 * Writes the parts of a tracking query onto a writer the caller owns. The common part opens the
 * query with '?', while the other appenders begin with '&', so it has to be written first. Most
 * values are read from the settings at each call; the address class comes from the network
 * interfaces.
 */
#include "services/LTrackingParameters.h"

#include "services/LInstallIID.h"
#include "services/LOptionsCount.h"
#include "services/LServicesSources.h"
#include "services/LTarvoEndpoints.h"

#include "LPlatformOSVersion.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"
#include "net/LIPAddress.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

void LTrackingParametersAppendCommon(LFixedLengthStringWriterTemplate<char>& writer)
{
    // The doubled percent sign is for the format: the query itself gets "%20".
    sprintf(writer, "?software=RavelinFTP&appname=Ravelin%%20FTP&version=5.00MAC&appbits=64&base=ravelin"
                    "&domain=tarvosoftware&buyoffer=ravelinftp&pclass=%s",
            LTarvoTrackingProductClass());
    char value[260];
    if (LUserSettingGetString("Software", "Ref", "", value) && value[0])
        sprintf(writer, "&ref=%s", value);
    LUserSettingGetString("Software", "InstalledBy", "dl", value);
    // The default above covers a missing setting; this covers one that is stored but empty.
    if (!value[0])
        snprintf(value, sizeof value, "dl");
    sprintf(writer, "&instby=%s", value);
    LInstallIIDGet(value);
    sprintf(writer, "&iid=%s", value);
    sprintf(writer, "&help=%d", LUserSettingGet<int>("Software", "HelpOpens", 0));
    unsigned char major = 0, minor = 0, patch = 0;
    LGetOSVersion(major, minor, patch);
    sprintf(writer, "&osver=%u.%u.%u", (unsigned)major, (unsigned)minor, (unsigned)patch);
    if (LUserSettingGetString("Software", "SVar", "", value) && value[0])
        sprintf(writer, "&svar=%s", value);
}

void LTrackingParametersAppendUsage(LFixedLengthStringWriterTemplate<char>& writer)
{
    const std::vector<LCmdCountRecord>& counts = LCmdCounts();
    // Only the records before the first id of 0 take part in the draw. With none of them the block
    // is skipped, which also keeps the remainder below from dividing by 0.
    size_t used = 0;
    while (used < counts.size() && counts[used].commandId != 0)
        ++used;
    if (used > 0) {
        const LCmdCountRecord& r = counts[(unsigned)LServicesRandom() % used];
        // Four hex digits of id and two of count: command 9303 used 300 times gives "2457FF". The
        // cap at 255 keeps the count to two digits.
        sprintf(writer, "&usage=%04X%02X", r.commandId, r.count > 255 ? 255u : r.count);
    }
    const int days = LUserSettingGet<int>("Settings", "DaysUsedProgram", 0);
    if (days > 0)
        sprintf(writer, "&daysusedprogram=%d", days);
    char keys[260];
    if (LUserSettingGetString("Settings", "UsedKeys", "", keys) && keys[0]) {
        sprintf(writer, "&usedkeys=");
        for (const char* p = keys; *p; ++p)
            LURIEncodeToWriterDirect(writer, *p);
    }
}

void LTrackingParametersAppendInstallerSVar(LFixedLengthStringWriterTemplate<char>& writer)
{
    char value[260];
    if (LUserSettingGetString("Software", "InstallerSVar", "", value) && value[0])
        sprintf(writer, "&instsvar=%s", value);
}

const char* LTrackingIPPrivateClass(const uint8_t address[4])
{
    if (address[0] == 0)
        return "";
    if (address[0] < 128)
        return "A";
    if (address[0] < 192)
        return "B";
    if (address[0] < 224)
        return "C";
    return "";
}

void GetLocalHostPrivateIP(uint8_t out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return;
    for (struct ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface entry may come without an address, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const unsigned flags = a->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK) || (flags & IFF_POINTOPOINT))
            continue;
        uint8_t ip[4];
        memcpy(ip, &((const struct sockaddr_in*)a->ifa_addr)->sin_addr, 4);
        if (ip[0] == 0 || ip[0] == 127 || !IsIPPrivate(ip))
            continue;
        memcpy(out, ip, 4);
        // Leaves the loop rather than the function, so that the list is still freed.
        break;
    }
    freeifaddrs(list);
}

void LTrackingParametersAppendBusinessUsage(LFixedLengthStringWriterTemplate<char>& writer)
{
    uint8_t ip[4];
    GetLocalHostPrivateIP(ip);
    sprintf(writer, "&osclass=%d&ipprivclass=%s", 2, LTrackingIPPrivateClass(ip));
}

bool LTarvoRefDataGetURIEncoded(char* out)
{
    char data[260];
    LUserSettingGetString("Software", "RefData", "", data);
    LFixedLengthStringWriterTemplate<char> writer(out, 259);
    for (const char* p = data; *p; ++p)
        LURIEncodeToWriterDirect(writer, *p);
    writer.Terminate();
    // An empty result tells the caller to leave the refdata key out altogether.
    return out[0] != 0;
}

void LTrackingParametersAppendRefData(LFixedLengthStringWriterTemplate<char>& writer)
{
    char encoded[260];
    if (LTarvoRefDataGetURIEncoded(encoded))
        sprintf(writer, "&refdata=%s", encoded);
}
