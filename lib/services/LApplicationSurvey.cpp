/*
 * Records the call and returns false; the caller's flag stays untouched.
 */
#include "services/LApplicationSurvey.h"

#include "services/LServicesStubCalls.h"

bool RunApplicationSurveyThenQuit(bool&)
{
    LServicesStubRecord("RunApplicationSurveyThenQuit");
    return false;
}
