// The toolbar's share commands: the product's page (its address without a scheme, A) on the
// share services, and the maker's own page at the first of them.
#pragma once

enum {
    kLShareCommandMenu = 9303,  // the share menu (the main window shows it)
    kLShareCommandFacebook = 9310,
    kLShareCommandTwitter = 9311,
    kLShareCommandLinkedIn = 9316,
    kLShareCommandFacebookPage = 9320,
};

enum { kLShareAddressSize = 2048 };

// out (2,048 bytes): the page of a share command for A; false for any other command (9303
// included). The first and third are cut at 259 characters, the second at 2,047.
bool LShareGetPageURL(int commandId, const char* shareAddress, char* out);
// Opens the page of a share command; false when commandId is not one.
bool LShareHandleCommand(int commandId, const char* shareAddress);
