// The generated layouts of the site property pages: "FTP Site Properties" (652 x 296 points) and
// "Advanced Properties" (652 x 326 points); the sheet adds OK, Cancel and Help itself.
#pragma once

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"

// The two pages use separate id ranges, 12600 to 12625 and 13603 to 13621, so no id stands for a
// control on both pages.
enum : int {
    kIdSitePropGroup = 12600,
    kIdSitePropIntro = 12603,
    kIdSitePropServerLabel = 12608,
    kIdSitePropServer = 12609,
    kIdSitePropPort = 12610,
    kIdSitePropPortLabel = 12611,
    kIdSitePropUserLabel = 12614,
    kIdSitePropUser = 12615,
    kIdSitePropPasswordLabel = 12618,
    kIdSitePropPassword = 12619,
    kIdSitePropRememberPassword = 12622,
    kIdSitePropKindLabel = 12624,
    kIdSitePropKind = 12625,

    kIdAdvPropLabel = 13603,
    kIdAdvPropLabelText = 13604,
    kIdAdvPropRemoteGroup = 13606,
    kIdAdvPropRemoteRecent = 13607,
    kIdAdvPropRemoteAlways = 13608,
    kIdAdvPropRemoteFolder = 13611,
    kIdAdvPropRemoteFolderText = 13612,
    kIdAdvPropRemoteBrowse = 13613,
    kIdAdvPropLocalGroup = 13614,
    kIdAdvPropLocalRecent = 13615,
    kIdAdvPropLocalAlways = 13616,
    kIdAdvPropLocalFolder = 13619,
    kIdAdvPropLocalFolderText = 13620,
    kIdAdvPropLocalBrowse = 13621,

    // Commands of the pages.
    kCmdSitePropServerLeft = 1000,
    kCmdSitePropKindChanged = 1001,
    kCmdSitePropPortLeft = 1002,
};

// The last parameter is unnamed and ignored: this page adds no button row whatever the caller
// passes.
template <class D>
void DlgGendlgSITEPROP(D& d, int x0, int y0, bool)
{
    LStaticFlags label;
    LInputFlags input;
    // Port and password have flag objects of their own, because input serves both the server and
    // the user field and a flag set on it would reach both.
    LInputFlags port;
    port.numberOnly = 1;
    LInputFlags password;
    password.password = 1;
    d.AddGroup(kIdSitePropGroup, "FTP Server Account Settings", x0 + 18, y0 + 14, 616, 256);
    d.AddStatic(kIdSitePropIntro,
                "Enter the FTP server account settings. If in doubt call your Server Administrator.", label,
                x0 + 30, y0 + 40, 590, 21);
    d.AddStatic(kIdSitePropServerLabel, "FTP Server:", label, x0 + 30, y0 + 98, 156, 21);
    d.AddInput(kIdSitePropServer, input, x0 + 192, y0 + 98, 216);
    // The label's leading blanks are wider than its box: it is set flush right.
    LStaticFlags portLabel;
    portLabel.alignment = 2;
    portLabel.lineBreak = 2;
    d.AddStatic(kIdSitePropPortLabel, "         Port:", portLabel, x0 + 414, y0 + 100, 54, 21);
    // The field ends at 476 + 144 = 620, the same right edge as the intro text (30 + 590), so the
    // row's widths have to change together.
    d.AddInput(kIdSitePropPort, port, x0 + 476, y0 + 98, 144);
    d.AddStatic(kIdSitePropUserLabel, "User Name:", label, x0 + 30, y0 + 130, 156, 21);
    d.AddInput(kIdSitePropUser, input, x0 + 192, y0 + 130, 216);
    d.AddStatic(kIdSitePropPasswordLabel, "Password:", label, x0 + 30, y0 + 162, 156, 21);
    d.AddInput(kIdSitePropPassword, password, x0 + 192, y0 + 162, 216);
    d.AddCheckBox(kIdSitePropRememberPassword, "Remember Password", x0 + 192, y0 + 194, 216, 21);
    d.AddStatic(kIdSitePropKindLabel, "Secure FTP:", label, x0 + 30, y0 + 220, 156, 21);
    // No entries are passed here, so the list has to be filled after the layout has run.
    d.AddPullDownList(kIdSitePropKind, x0 + 192, y0 + 220, 216, 21);
}

// The local group repeats the remote one 124 points lower: frame 62 and 186, first choice 88 and
// 212, path field 140 and 264. A row moved in one group needs the same move in the other to keep
// them alike.
template <class D>
void DlgGendlgADVPROP(D& d, int x0, int y0, bool)
{
    LStaticFlags label;
    LInputFlags input;
    d.AddStatic(kIdAdvPropLabelText, "Site Label:", label, x0 + 18, y0 + 16, 236, 21);
    d.AddInput(kIdAdvPropLabel, input, x0 + 262, y0 + 14, 244);
    d.AddGroup(kIdAdvPropRemoteGroup, "Initial Remote Directory on First Connection", x0 + 18, y0 + 62, 616, 114);
    // The remote and the local pair are independent choices, saved as separate flags, so a choice
    // in one pair must leave the other pair alone.
    d.AddRadioButton(kIdAdvPropRemoteRecent, "Use the last recent remote directory", x0 + 30, y0 + 88, 590, 21);
    d.AddRadioButton(kIdAdvPropRemoteAlways, "Use this directory always", x0 + 30, y0 + 114, 590, 21);
    // Set in 20 points from the radio buttons (50 against 30), so the path reads as part of the
    // choice above it.
    d.AddStatic(kIdAdvPropRemoteFolderText, "Remote directory path:", label, x0 + 50, y0 + 142, 192, 21);
    d.AddInput(kIdAdvPropRemoteFolder, input, x0 + 250, y0 + 140, 280);
    // The field ends at 250 + 280 = 530; after a gap of 6 the button runs to 620, the right edge
    // of the radio buttons.
    d.AddPushButton(kIdAdvPropRemoteBrowse, "Browse...", x0 + 536, y0 + 140, 84, 21);
    d.AddGroup(kIdAdvPropLocalGroup, "Initial Local Directory on First Connection", x0 + 18, y0 + 186, 616, 114);
    d.AddRadioButton(kIdAdvPropLocalRecent, "Use the last recent local directory", x0 + 30, y0 + 212, 590, 21);
    d.AddRadioButton(kIdAdvPropLocalAlways, "Use this directory always", x0 + 30, y0 + 238, 590, 21);
    d.AddStatic(kIdAdvPropLocalFolderText, "Local directory path:", label, x0 + 50, y0 + 266, 192, 21);
    d.AddInput(kIdAdvPropLocalFolder, input, x0 + 250, y0 + 264, 280);
    d.AddPushButton(kIdAdvPropLocalBrowse, "Browse...", x0 + 536, y0 + 264, 84, 21);
}
