#include "LFtpDisconnectQuestion.h"

#include <stdio.h>
#include <string.h>

#include "LFTPAccountSettings.h"
#include "foundation/LSettings.h"
#include "gui/LAlert.h"

bool LFtpAskDisconnect(NSView* parentView, bool reconnect)
{
    char label[LSETTINGS_VALUE_SIZE], user[LSETTINGS_VALUE_SIZE];
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_LABEL, "", label);
    LUserSettingGetString(LFTP_SETTINGS_SECTION, LFTP_CURRENT_USER, "", user);
    char text[700];
    if (reconnect)
        snprintf(text, sizeof text, "You are currently connected to %s, do you wish to reconnect?", label);
    else
        snprintf(text, sizeof text, "You are connected to %s as %s.\nAre you sure you want to disconnect?", label, user);
    LAlert alert(parentView, text, reconnect ? "Reconnect Confirm" : "Disconnect Confirm");
    alert.alertStyle = 1;
    snprintf(alert.button1, sizeof alert.button1, "%s", reconnect ? "Reconnect" : "Disconnect");
    snprintf(alert.button2, sizeof alert.button2, "%s", "Cancel");
    return alert._Run() == 1;
}
