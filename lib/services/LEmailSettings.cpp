// Mail settings come from an Internet settings session, which never opens on this platform.
#include "services/LEmailSettings.h"

#include "foundation/LInternetConfig.h"

bool LEmailGetDefaultSettingsAppleMail(char* smtpHost, char* mailAccount)
{
    smtpHost[0] = 0;
    mailAccount[0] = 0;
    LInternetConfig config;
    if (!config.Open()) return false;
    // No session store holds "SMTPHost" or "MailAccount" here.
    config.Close();
    return smtpHost[0] != 0 && mailAccount[0] != 0;
}
