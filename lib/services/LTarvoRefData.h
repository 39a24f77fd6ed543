// The referral request: what the maker's secure host knows about how this copy was found.
#pragma once

#include "foundation/LProcessInterface.h"

enum { kLTarvoRefDataLimit = 20000,
       kLTarvoRefDataReplySize = 4096 };

// Asks the secure host (HTTPS, certificate checked) for the referral data of this install,
// naming the newest product download in the Downloads folder when there is one; stores
// Software/RefData (decoded) and Software/InstCountry from the reply. 0 done, the request's
// result when it failed, 2 for a status other than 200 (nothing stored).
int LTarvoRefDataGetFromServer(LProcessInterface& job);
// url (8,194 bytes): the request address; false when it does not fit.
bool LTarvoRefDataGetRequestURL(char* url);
// The status code of an HTTP answer's text ("HTTP/1.x CODE ..."); 0 when there is none.
int LHTTPGetReturnCode(const char* response);
