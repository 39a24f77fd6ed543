// Command ids with fixed meanings. Four-character codes are the big-endian packing of their
// characters, the same value as the multi-character literal ('ok  ' == LFourCC("ok  ")).
#pragma once

constexpr int LFourCC(const char (&s)[5])
{
    return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(s[0])) << 24) |
                            (static_cast<unsigned>(static_cast<unsigned char>(s[1])) << 16) |
                            (static_cast<unsigned>(static_cast<unsigned char>(s[2])) << 8) |
                            static_cast<unsigned>(static_cast<unsigned char>(s[3])));
}

// Window commands.
constexpr int kCmdOk = LFourCC("ok  ");           // end editing, CmOk, close with 'ok  '
constexpr int kCmdCancel = LFourCC("not!");       // CmCancel, close with 'not!'
constexpr int kCmdHelp = LFourCC("ahlp");         // CmHelp; never followed by EnableControls
constexpr int kCmdWindowReady = LFourCC("wrdy");  // EvWindowReady, posted once after InitDialog
constexpr int kCmdWizardBack = LFourCC("Back");
constexpr int kCmdWizardFinish = LFourCC("fin!");

// Application and window menu commands (handled by the main window).
constexpr int kCmdQuit = LFourCC("quit");
constexpr int kCmdPreferences = LFourCC("pref");
constexpr int kCmdAbout = LFourCC("abou");
constexpr int kCmdHide = LFourCC("hide");
constexpr int kCmdHideOthers = LFourCC("hido");
constexpr int kCmdShowAll = LFourCC("shal");
constexpr int kCmdMinimize = LFourCC("mini");
constexpr int kCmdMinimizeAll = LFourCC("mina");
constexpr int kCmdMaximize = LFourCC("maxi");
constexpr int kCmdCloseWindow = LFourCC("clos");
constexpr int kCmdBringAllToFront = LFourCC("bfrt");
constexpr int kCmdFront = LFourCC("frnt");

// Small fixed ids.
constexpr int kCmdToggleToolbar = 9500;
constexpr int kIdButtonRowSeparator = 9501;
