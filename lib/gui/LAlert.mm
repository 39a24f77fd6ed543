#include "gui/LAlert.h"

#include <string.h>

#include "gui/LMacWindowAlert.h"

namespace {

void CopyAlertText(char* out, const char* in)
{
    size_t n = in ? strlen(in) : 0;
    if (n > 259) n = 259;
    if (n) memcpy(out, in, n);
    out[n] = 0;
}

}  // namespace

LAlert::LAlert(NSView* view, const char* t, const char* c) : parentView(view)
{
    text = t ? t : "";
    CopyAlertText(caption, c);
}

int LAlert::_Run()
{
    LMacAlertStyle style = alertStyle == 2 ? kLMacAlertCritical : alertStyle == 0 ? kLMacAlertWarning
                                                                                  : kLMacAlertInformational;
    return LMacWindowAlertRun(parentView, caption, text.c_str(), style, button1, button2, button3,
                              bShowCheckBox ? checkBoxText : nullptr, &bCheckBoxState);
}

int LAlertWithButtonText::DisplayYesNoCancel(NSView* view, const char* text, const char* caption, const char* first,
                                             const char* third, const char* second)
{
    LAlert a(view, text, caption);
    CopyAlertText(a.button1, first);
    CopyAlertText(a.button2, second);
    CopyAlertText(a.button3, third);
    return a._Run();
}

bool LAlertWithButtonText::DisplayOkCancelDefaultCancel(NSView* view, const char* text, const char* caption,
                                                        const char* okText, const char* cancelText)
{
    LAlert a(view, text, caption);
    CopyAlertText(a.button1, cancelText);
    CopyAlertText(a.button2, okText);
    return a._Run() != 1;
}

bool LAlertDisplayTopMostDialog(NSView* view, const char* text, const char* caption, const char* button1,
                                const char* button2)
{
    LAlert a(view, text, caption);
    CopyAlertText(a.button1, button1);
    CopyAlertText(a.button2, button2);
    return a._Run() == 1;
}

void PopupBoxError(NSView* view, const char* text)
{
    LAlert a(view, text, "Ravelin FTP");
    a.alertStyle = 2;
    a._Run();
}
