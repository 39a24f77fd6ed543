// The survey of a user who recently downloaded the program: a wizard of two pages (did you like
// it; what went wrong), run at a close or at a start with "-surveysched". Main thread.
#pragma once

#include "gui/LWizardPage.h"

class LRateProgram : public LWizardPage {
public:
    enum { kText = 111,
           kLiked = 112,
           kDisliked = 113,
           kRunAgain = 114,
           kAskNextTime = 115 };
    void InitDialog() override;
    void Activate() override;
    void Deactivate() override;
    void Command(int id, int code) override;
    // Finish ("Ask Me Later"): the survey comes again at the next close unless answered.
    bool CmOk() override;

    bool bRunAgain = false;
    bool bAskLater = true;
    int lastLinkId = kRunAgain;  // 114 or 115, whichever the page shows
};

class LRateDislikeComment : public LWizardPage {
public:
    enum { kComment = 202,
           kNote = 203 };
    void InitDialog() override;
    void Activate() override;
    void Deactivate() override;
    // Submit: sends the comment when it is longer than 10 characters.
    bool CmOk() override;
    // Posts the comment to the maker's report host; true when it was sent.
    static bool SendReport(const char* text);
};

// Deletes the scheduled relaunch and runs the survey wizard; true when the user asked to run the
// program again now.
bool LApplicationLikeSurvey();

// At start-up: with "-surveysched" on the command line, runs the survey or leaves it for the end
// of the next run. True means quit at once; without the argument false and nothing happens.
bool RunApplicationSurveyThenQuit(bool& surveyShown);
