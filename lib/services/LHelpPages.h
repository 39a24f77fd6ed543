// The maker's page addresses: product pages by page key, help pages (the copy in the bundle,
// else the online help with tracking parameters), the Help menu's links and the suggestion form.
#pragma once

#include "gui/LGuiObjCTypes.h"

#include <string>
#include <utility>
#include <vector>

enum { kLHelpPageAddressSize = 8194,
       kLHelpLinksFirstCommand = 9021 };

// out (260 bytes): a key beginning with '+' names "/<rest>.html" on the main web host, any other
// key "/<key>.html" on the second web host; cut at 259.
void LGetTarvoWebPageURL(char* out, const char* pageKey);
// out (8,194 bytes): "/help/en/ravelinftp/mac[/beta]/<topic>.html" on the help host; without
// beta followed by the common and usage tracking parameters, "&days=" and "&runs=".
void LHelpGetOnlineHelpPageURL(char* out, const char* topic, bool beta);
// out (8,194 bytes): "file://" + the topic's page in the bundle's help folder when it exists,
// else the online page (no beta).
void LHelpGetHelpPageFilePath(char* out, const char* topic);
// One more in Software/HelpOpens, then opens the topic's page.
void LOpenHelpPage(NSView* view, const char* topic);

// out (260 bytes): the suggestion form with "&suggestion=" and the percent-encoded text (at most
// 259 characters) when the text is not empty; cut at 259.
void LHelpGetFeedbackURL(char* out, const char* text);
// Opens it (the main window's CmHelpSendFeedback).
void LHelpSendFeedback(const char* text);

// The Help menu's links: the i-th pair {menu text, page key} answers command 9021 + i.
class LHelpLinks {
public:
    std::vector<std::pair<std::string, std::string>> links;
    // Opens the link's page; false when the command is none of the links.
    bool _HandleCommand(int commandId);
};
