#include "gui/LMacWindowAlert.h"

#import <AppKit/AppKit.h>

#include <string.h>

#include <string>
#include <vector>

#include "gui/LCommandCodes.h"
#include "gui/LControlFlags.h"
#include "gui/LDialog.h"
#include "gui/LModalAnswerer.h"

namespace {

constexpr int kCaptionId = 201, kTextId = 202, kCheckId = 203;
constexpr int kThirdButton = LFourCC("alt3");

// The alert panel: caption, text and up to three buttons, right to left: the first is the
// default (Return), the second the cancel button (Escape), the third stands left of them.
class LAlertPanel : public LDialog {
public:
    LAlertPanel(const char* caption, const char* text, const std::vector<std::string>& buttons)
        : caption_(caption ? caption : ""), text_(text ? text : ""), buttons_(buttons) {}
    std::string checkText;
    bool checkState = false;

    void InitDialog() override
    {
        int w = 0, h = 0;
        GetClientSize(w, h);
        int m = (int)(2 * charWidthPixels + 0.5), line = (int)(1.23 * charHeightPixels + 0.5);
        LStaticFlags flags;
        AddStatic(kCaptionId, caption_.c_str(), flags);
        MoveControlPixels(kCaptionId, m, m, w - 2 * m, line);
        AddStatic(kTextId, text_.c_str(), flags);
        // Three lines at least; a longer text makes the panel taller, so none of it is cut.
        int textHeight = 3 * line;
        MoveControlPixels(kTextId, m, m + line + line / 2, w - 2 * m, textHeight);
        const int measured = MeasureStaticTextHeightPixels(kTextId, w - 2 * m);
        if (measured > textHeight && measured < 40 * line) {
            h += measured - textHeight;
            textHeight = measured;
            SizeDialogPixels(w, h);
            GetClientSize(w, h);
            MoveControlPixels(kTextId, m, m + line + line / 2, w - 2 * m, textHeight);
        }
        if (!checkText.empty()) {
            double s = GetBackingScaleFactor();
            AddCheckBox(kCheckId, checkText.c_str(), m / s, (m + 2 * line + textHeight) / s, (w - 2 * m) / s,
                        line / s);
            SetCheck(kCheckId, checkState);
        }
        LButtonFlags b;
        b.textPlacement = 1;
        const int ids[3] = {kCmdOk, kCmdCancel, kThirdButton};
        for (size_t i = 0; i < buttons_.size() && i < 3; i++)
            AddButton(ids[i], buttons_[i].c_str(), b);
        _SetButtonStyleOk(kCmdOk);
        if (buttons_.size() > 1) _SetButtonStyleCancel(kCmdCancel);
        LayoutOkCancelHelp(0, 0, w, h);
        if (buttons_.size() > 2) {
            int cx, cy, cw, ch, tw = MeasureButtonWidthPixels(kThirdButton);
            GetControlPixels(kCmdCancel, cx, cy, cw, ch);
            if (tw < 96) tw = 96;
            MoveControlPixels(kThirdButton, cx - (int)(1.25 * charWidthPixels + 0.5) - tw, cy, tw, ch);
        }
    }

    void EvWindowReady() override
    {
        LModalAnswerer* answerer = LModalAnswerer::Current();
        if (!answerer) return;
        answerer->log.push_back(question);
        int number = answerer->Answer(question);
        if (!checkText.empty() && answerer->checkAnswer >= 0 && (answerer->checkAnswer != 0) != GetCheck(kCheckId))
            [(NSButton*)GetControlHandle(kCheckId) performClick:nil];
        const int ids[3] = {kCmdOk, kCmdCancel, kThirdButton};
        if (number < 1 || number > (int)buttons_.size()) return;
        [(NSButton*)GetControlHandle(ids[number - 1]) performClick:nil];
    }

    void Command(int id, int code) override
    {
        if (id == kThirdButton) {
            Close(kThirdButton);
            return;
        }
        LDialog::Command(id, code);
    }

    void Close(int code) override
    {
        if (!checkText.empty()) checkState = GetCheck(kCheckId);
        closeCode = code;
        LDialog::Close(code);
    }
    using LDialog::Close;

    LModalAnswerer::Question question;
    int closeCode = kCmdCancel;

private:
    std::string caption_, text_;
    std::vector<std::string> buttons_;
};

}  // namespace

int LMacWindowAlert(NSView* owner, const char* caption, const char* text, LMacAlertStyle style, const char* b1,
                    const char* b2, const char* b3)
{
    int r = LMacWindowAlertRun(owner, caption, text, style, b1, b2, b3, nullptr, nullptr);
    return r;
}

int LMacWindowAlertRun(NSView* owner, const char* caption, const char* text, LMacAlertStyle style, const char* b1,
                       const char* b2, const char* b3, const char* checkText, bool* checkState)
{
    (void)style;
    std::vector<std::string> buttons;
    for (const char* b : {b1, b2, b3}) {
        if (!b || !b[0]) break;
        buttons.push_back(b);
    }
    if (buttons.empty()) buttons.push_back("OK");
    LAlertPanel panel(caption, text, buttons);
    panel.question.kind = "alert";
    panel.question.caption = caption ? caption : "";
    panel.question.text = text ? text : "";
    panel.question.buttons = buttons;
    panel.question.ownerSet = owner != nil;
    if (checkText && checkText[0]) {
        panel.checkText = checkText;
        panel.checkState = checkState && *checkState;
        panel.question.checkBox = checkText;
        panel.question.checkState = panel.checkState;
    }
    LWindow* parent = LDialogParentOf(owner);
    int width = (int)(52 * panel.charWidthPixels + 0.5), height = (int)(9.5 * panel.charHeightPixels + 0.5);
    if (!panel.CreateCocoaWindow(width, height, NSTitledWindowMask, false, owner)) return 1;
    panel.SetCaption(caption ? caption : "");
    panel.Run(parent, parent ? kLCocoaDialogCenterParent : kLCocoaDialogCenterScreen);
    if (checkState && !panel.checkText.empty()) *checkState = panel.checkState;
    if (panel.closeCode == kCmdOk) return 1;
    if (panel.closeCode == kThirdButton) return 3;
    return 2;
}

void LMacWindowAlertContinue(NSView* owner, const char* caption, const char* text)
{
    LMacWindowAlert(owner, caption, text, kLMacAlertCritical, "Continue");
}
