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

constexpr int kCaptionId = 201, kTextId = 202;
constexpr int kThirdButton = LFourCC("alt3");

// The alert panel: caption, text and up to three buttons, right to left: the first is the
// default (Return), the second the cancel button (Escape), the third stands left of them.
class LAlertPanel : public LDialog {
 public:
  LAlertPanel(const char* caption, const char* text, const std::vector<std::string>& buttons)
      : caption_(caption ? caption : ""), text_(text ? text : ""), buttons_(buttons) {}

  void InitDialog() override {
    int w = 0, h = 0;
    GetClientSize(w, h);
    int m = (int)(2 * charWidthPixels + 0.5), line = (int)(1.23 * charHeightPixels + 0.5);
    LStaticFlags flags;
    AddStatic(kCaptionId, caption_.c_str(), flags);
    MoveControlPixels(kCaptionId, m, m, w - 2 * m, line);
    AddStatic(kTextId, text_.c_str(), flags);
    MoveControlPixels(kTextId, m, m + line + line / 2, w - 2 * m, 3 * line);
    LButtonFlags b;
    b.textPlacement = 1;
    const int ids[3] = {kCmdOk, kCmdCancel, kThirdButton};
    for (size_t i = 0; i < buttons_.size() && i < 3; i++) AddButton(ids[i], buttons_[i].c_str(), b);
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

  void EvWindowReady() override {
    LModalAnswerer* answerer = LModalAnswerer::Current();
    if (!answerer) return;
    answerer->log.push_back(question);
    int number = answerer->Answer(question);
    const int ids[3] = {kCmdOk, kCmdCancel, kThirdButton};
    if (number < 1 || number > (int)buttons_.size()) return;
    [(NSButton*)GetControlHandle(ids[number - 1]) performClick:nil];
  }

  void Command(int id, int code) override {
    if (id == kThirdButton) {
      Close(kThirdButton);
      return;
    }
    LDialog::Command(id, code);
  }

  void Close(int code) override {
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
                    const char* b2, const char* b3) {
  (void)style;
  std::vector<std::string> buttons;
  for (const char* b : {b1, b2, b3}) {
    if (!b) break;
    buttons.push_back(b);
  }
  if (buttons.empty()) buttons.push_back("OK");
  LAlertPanel panel(caption, text, buttons);
  panel.question.kind = "alert";
  panel.question.caption = caption ? caption : "";
  panel.question.text = text ? text : "";
  panel.question.buttons = buttons;
  panel.question.ownerSet = owner != nil;
  LWindow* parent = LDialogParentOf(owner);
  int width = (int)(52 * panel.charWidthPixels + 0.5), height = (int)(9.5 * panel.charHeightPixels + 0.5);
  if (!panel.CreateCocoaWindow(width, height, NSTitledWindowMask, false, owner)) return 1;
  panel.SetCaption(caption ? caption : "");
  panel.Run(parent, parent ? kLCocoaDialogCenterParent : kLCocoaDialogCenterScreen);
  if (panel.closeCode == kCmdOk) return 1;
  if (panel.closeCode == kThirdButton) return 3;
  // Escape closes with 'not!': the second button, or the only one.
  return buttons.size() > 1 ? 2 : 1;
}

void LMacWindowAlertContinue(NSView* owner, const char* caption, const char* text) {
  LMacWindowAlert(owner, caption, text, kLMacAlertCritical, "Continue");
}
