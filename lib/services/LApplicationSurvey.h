// The rating survey of a launch with "-surveysched".
// Interim: the services issues replace this file; no survey runs or is scheduled yet.
#pragma once

// Runs or schedules the survey; true means quit now. Interim: false, flag unchanged.
bool RunApplicationSurveyThenQuit(bool& flag);
