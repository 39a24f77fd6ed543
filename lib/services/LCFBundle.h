// An application bundle on disk and what its Info.plist says.
#pragma once

class LCFBundle {
public:
    char szPath[260];  // the bundle folder; "" for none

    explicit LCFBundle(const char* bundlePath);

    // CFBundleVersion as major and minor: a leading 'V' word is skipped ("V 5.00"), the text before
    // the first '.' is the major number, the digits after it the minor ("5.00.3" is 5, 0). False
    // when the bundle has no version text or it is empty.
    bool GetVersionNumber(int& major, int& minor) const;
};
