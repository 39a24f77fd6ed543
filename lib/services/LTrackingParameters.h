// The maker's tracking query keys, appended to page addresses. The appenders write onto a fixed
// writer, which cuts silently; values are written unchanged unless said otherwise.
#pragma once

#include "foundation/LFixedLengthStringWriterTemplate.h"

#include <cstdint>

// "?software=RavelinFTP&appname=Ravelin%20FTP&version=5.00MAC&appbits=64&base=ravelin
// &domain=tarvosoftware&buyoffer=ravelinftp&pclass=" + the build's product class, then &ref=
// (when set), &instby= (default "dl"), &iid=, &help=, &osver=, &svar= (when set).
void LTrackingParametersAppendCommon(LFixedLengthStringWriterTemplate<char>& writer);
// "&usage=" one usage record drawn at random (none when the first record's id is 0),
// "&daysusedprogram=" when above 0, "&usedkeys=" (percent-encoded) when set.
void LTrackingParametersAppendUsage(LFixedLengthStringWriterTemplate<char>& writer);
// "&instsvar=" + Software/InstallerSVar when set.
void LTrackingParametersAppendInstallerSVar(LFixedLengthStringWriterTemplate<char>& writer);
// "&osclass=2&ipprivclass=" + the class of the computer's private IPv4 address.
void LTrackingParametersAppendBusinessUsage(LFixedLengthStringWriterTemplate<char>& writer);
// "&refdata=" + the percent-encoded referral data when there is some.
void LTrackingParametersAppendRefData(LFixedLengthStringWriterTemplate<char>& writer);

// The first private IPv4 address (first byte neither 0 nor 127) of an interface that is up and
// running and neither loopback nor point-to-point; 0.0.0.0 when none.
void GetLocalHostPrivateIP(uint8_t out[4]);
// "A" (first byte below 128), "B" (below 192), "C" (below 224), else "" (also for 0.0.0.0).
const char* LTrackingIPPrivateClass(const uint8_t address[4]);

// out (260 bytes): Software/RefData percent-encoded (cut at 259); true when not empty.
bool LTarvoRefDataGetURIEncoded(char* out);
