#import <AppKit/AppKit.h>

#include "gui/LAboutBox.h"

#include <stdio.h>
#include <string.h>

#include "foundation/LSharedSettings.h"
#include "gui/LControlFlags.h"
#include "gui/LLicenseTermsAndCredits.h"
#include "gui/LMainWindowTexts.h"
#include "services/LAboutVersionCheckWindow.h"
#include "services/LHelpPages.h"

static int AboutCells(float cell, float n) { return (int)(cell * n + 0.5f); }

void LAboutBoxLinkAddress(const char* value, char* out)
{
    if (!value) value = "";
    if (strstr(value, "://"))
        snprintf(out, 260, "%s", value);
    else
        snprintf(out, 260, "http://%s", value);
}

void LAboutBox::InitDialog()
{
    float cw = charWidthPixels, ch = charHeightPixels;
    double scale = GetBackingScaleFactor();
    int e = AboutCells(cw, 42.5f), q = AboutCells(ch, 0.59f);
    // The tab control, out of sight until a page places it.
    AddTabControl(kLAboutTabs, 0, -300, 500, 30);
    HandleTABSelChange(kLAboutTabs, kLAboutTabs);
    // Icon, title, version, distributor, link.
    int s = (int)(64 * scale);
    int y1 = AboutCells(ch, 1.2f) + 2 * q;
    AddIcon(kLAboutIcon, kLAboutIconResource, (e - s) / 2, y1, s, s);
    LStaticFlags centred;
    centred.alignment = 1;
    int y2 = y1 + s + q;
    AddStatic(kLAboutTitle, kLProductTitle, centred, 0, 0, 10, 10);
    titleFont = LGuiFont::CreateFromControl(nullptr, (float)(1.25 * scale), nullptr, 2, 0, 0, 0);
    SetControlFont(GetControlHandle(kLAboutTitle), titleFont);
    // The title's line at its larger font may need more than its designed height.
    int h2 = AboutCells(ch, 1.25f);
    MoveControlPixels(kLAboutTitle, 0, y2, e, h2);
    int measured = MeasureStaticTextHeightPixels(kLAboutTitle, e);
    if (measured > h2) MoveControlPixels(kLAboutTitle, 0, y2, e, measured);
    char line[260];
    snprintf(line, sizeof(line), "Version %s", kLProductVersion);
    AddStatic(kLAboutVersion, line, centred, 0, 0, 10, 10);
    smallFont = LGuiFont::CreateFromControl(GetControlHandle(kLAboutVersion), 0.8f, nullptr, 0, 0, 0, 0);
    SetControlFont(GetControlHandle(kLAboutVersion), smallFont);
    int y3 = y2 + AboutCells(ch, 1.25f) + q;
    int h3 = MeasureStaticTextHeightPixels(kLAboutVersion, e);
    MoveControlPixels(kLAboutVersion, 0, y3, e, h3);
    char name[260];
    _LSharedSettingGetString("Distributor", "Name", "Tarvo Software", name);
    snprintf(line, sizeof(line), "Distributed by %s", name);
    AddStatic(kLAboutDistributor, line, centred, 0, 0, 10, 10);
    SetControlFont(GetControlHandle(kLAboutDistributor), smallFont);
    int h4 = MeasureStaticTextHeightPixels(kLAboutDistributor, e);
    MoveControlPixels(kLAboutDistributor, 0, y3 + h3, e, h4);
    char home[260], value[260], address[260];
    LGetTarvoWebPageURL(home, "+ravelinftp");
    _LSharedSettingGetString("Distributor", "URL", home, value);
    LAboutBoxLinkAddress(value, address);
    const char* linkText = "Ravelin FTP Web Page";
    AddHyperLink(kLAboutLink, linkText, address, 0, 0, 10, 10);
    int tw = MeasureTextWidth(kLAboutLink, linkText);
    MoveControlPixels(kLAboutLink, (e - tw) / 2 + 12, y3 + h3 + h4 + q - 3, tw + 4, AboutCells(ch, 1.23f));
    // The text box, out of sight until a text page places it.
    LEditFlags flags;
    flags.readOnly = 1;
    flags.vertScroll = 1;
    flags.border = 1;
    AddEdit(kLAboutText, flags, 0, -300, 500, 30);
    // The texts; a page without text has no tab.
    terms = kLBuiltInLicenseTerms;
    LStringLongTemplate<char> otherTerms, otherCredits;
    LGetLicenseTermsAndCredits(otherTerms, otherCredits);
    if (!otherTerms.IsEmpty()) {
        terms.Append(kLLicenseTextSeparator);
        terms.Append(otherTerms.c_str());
    }
    credits = otherCredits;
    tabCount = 0;
    const char* labels[3] = {"About", "License Terms", "Credits"};
    bool present[3] = {true, !terms.IsEmpty(), !credits.IsEmpty()};
    int pages = (present[1] ? 1 : 0) + (present[2] ? 1 : 0) + 1;
    if (pages > 1)
        for (int i = 0; i < 3; i++)
            if (present[i]) {
                TABInsertTab(kLAboutTabs, tabCount, labels[i]);
                tabPages[tabCount++] = i;
            }
    SetText(kLAboutText, terms.c_str());
    SetCaption("About Ravelin FTP");
    ShowPage(0);
    CenterToParent();
}

int LAboutBox::TabToPage(int tab) const
{
    if (tab < 0 || tab >= tabCount) return 0;
    return tabPages[tab];
}

void LAboutBox::ShowPage(int which)
{
    float cw = charWidthPixels, ch = charHeightPixels;
    int m = AboutCells(cw, 1.25f), q = AboutCells(ch, 0.59f);
    page = which;
    bFirstPageShown = which == 0;
    static const int aboutIds[] = {kLAboutIcon, kLAboutTitle, kLAboutVersion, kLAboutDistributor, kLAboutLink};
    if (which == 0) {
        ShowControl(kLAboutText, false);
        int e = AboutCells(cw, 42.5f), f = AboutCells(ch, 15.0f);
        SizeDialogPixels(e, f);
        MoveControlPixels(kLAboutTabs, m, q, e - 2 * m, f - 2 * q);
        for (int id : aboutIds)
            ShowControl(id, true);
    } else {
        SetText(kLAboutText, which == 1 ? terms.c_str() : credits.c_str());
        int a = AboutCells(cw, 62.5f), c = AboutCells(ch, 35.3f), hb = AboutCells(ch, 1.2f);
        SizeDialogPixels(a, c);
        MoveControlPixels(kLAboutTabs, m, q, a - 2 * m, c - 2 * q);
        MoveControlPixels(kLAboutText, 2 * m, hb + 2 * q, a - 4 * m, c - hb - 4 * q);
        for (int id : aboutIds)
            ShowControl(id, false);
        ShowControl(kLAboutText, true);
    }
    RedrawWindow();
}

void LAboutBox::Command(int id, int code)
{
    if (id == kLAboutTabs) {
        ShowPage(TabToPage(TABGetCurSel(kLAboutTabs)));
        return;
    }
    if (id == kLAboutCheckForUpdates) {
        LAboutCheckForVersionUpdate(*this);
        return;
    }
    LDialog::Command(id, code);
}

void LAboutBox::EvActivate()
{
    static const int aboutIds[] = {kLAboutIcon, kLAboutTitle, kLAboutVersion, kLAboutDistributor, kLAboutLink};
    for (int id : aboutIds)
        ShowControl(id, page == 0);
    ShowControl(kLAboutText, page != 0);
    RedrawWindow();
}
