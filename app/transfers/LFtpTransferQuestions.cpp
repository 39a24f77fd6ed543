/*
 * Puts the transfer jobs' questions and warnings into alerts and turns the pressed button into a
 * bool or into the stored overwrite answer.
 */
#include "LFtpTransferQuestions.h"

#include <stdio.h>
#include <string.h>

#include "gui/LAlert.h"

void LFtpAskOverwrite(LFtpTransferState& state, const char* path, const char* format)
{
    char text[260];
    snprintf(text, sizeof text, format, path);
    LAlert alert(nullptr, text, "Overwrite");
    alert.alertStyle = 0;
    strcpy(alert.button1, "Overwrite");
    strcpy(alert.button2, "Skip");
    alert.bShowCheckBox = true;
    strcpy(alert.checkBoxText, "Do this for all");
    alert.bCheckBoxState = state.forAll;
    int answer = alert._Run();
    // The box is stored whichever button was pressed, so "Skip" with the box checked becomes a
    // standing skip for later files; any answer but 1 counts as a skip.
    state.forAll = alert.bCheckBoxState;
    state.overwrite = answer == 1;
}

void LFtpTransferWarning(const char* caption, const char* text)
{
    LAlert alert(nullptr, text, caption);
    alert.alertStyle = 0;
    alert._Run();
}

bool LFtpTransferAsk(const char* caption, const char* text, const char* first, const char* second)
{
    LAlert alert(nullptr, text, caption);
    snprintf(alert.button1, sizeof alert.button1, "%s", first);
    snprintf(alert.button2, sizeof alert.button2, "%s", second);
    return alert._Run() == 1;
}
