#include "services/LPushNotificationClient.h"

#include "services/LServicesStubCalls.h"

void LPushNotificationClient::Init(LMainWindow& window)
{
    LServicesStubRecord("LPushNotificationClient::Init");
    pMainWindow = &window;
}

bool LPushNotificationClient::Command(int, int) { return false; }

void LPushNotificationClient::StopAtClose()
{
    LServicesStubRecord("LPushNotificationClient::StopAtClose");
    pMainWindow = nullptr;
}
