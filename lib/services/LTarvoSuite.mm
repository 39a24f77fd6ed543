#include "services/LTarvoSuite.h"

#import <AppKit/AppKit.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <random>

#include "LPlatformMainQueue.h"
#include "foundation/LFile.h"
#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LLaunchApplication.h"
#include "foundation/LSettings.h"
#include "foundation/LURICoding.h"
#include "gui/LAlert.h"
#include "gui/LControlFlags.h"
#include "gui/LPopupMenu.h"
#include "gui/LProgressDialog.h"
#include "services/LEmailSettings.h"
#include "services/LHelpPages.h"
#include "services/LLaunchApplicationJob.h"
#include "services/LOpenWebPage.h"
#include "services/LRelatedPrograms.h"
#include "services/LTarvoEndpoints.h"
#include "services/LTrackingParameters.h"

const char* LTarvoSuiteDialog::szDefaultTabName = "";

namespace {

int SuiteRound(double v) { return (int)(v + 0.5); }

void SuiteCountUp(const char* key, long by)
{
    char text[32];
    snprintf(text, sizeof text, "%ld", LUserSettingGet<long>("SuiteUsage", key, 0) + by);
    LUserSettingSetString("SuiteUsage", key, text);
}

void SuiteMailAccount(char* out)
{
    char smtp[260];
    if (!LEmailGetDefaultSettingsAppleMail(smtp, out)) out[0] = 0;
}

void SuiteAppendEncoded(LFixedLengthStringWriterTemplate<char>& w, const char* text)
{
    for (const char* p = text; *p; p++)
        LURIEncodeToWriterDirect(w, *p);
}

// The host of an endpoint's base URL, without its scheme.
const char* SuiteHostOf(const char* base)
{
    const char* p = strstr(base, "://");
    return p ? p + 3 : base;
}

// A sibling's bundle started in a progress window.
struct LSuiteRunProgram {
    const char* path;
};

}  // namespace

LProcessResult Process(LProcessInterface& job, LSuiteRunProgram& data)
{
    return LLaunchApplicationWithCocoa(job, data.path, "", true);
}

LTarvoSuiteDialog::LTarvoSuiteDialog(const char* tab) { snprintf(szInitialTab, sizeof szInitialTab, "%s", tab ? tab : ""); }

LTarvoSuiteDialog::~LTarvoSuiteDialog() { *alive = false; }

double LTarvoSuiteDialog::Now() const
{
    return pfnNow ? pfnNow() : LPlatformMonotonicMilliseconds() / 1000.0;
}

void LTarvoSuiteDialog::InitDialog()
{
    const double cw = charWidthPixels, ch = charHeightPixels;
    const int W = SuiteRound(85 * cw), m = SuiteRound(1.25 * cw), g = SuiteRound(0.59 * ch), b = SuiteRound(1.23 * ch);
    SetCaption("Tarvo Software Suite");
    // The tab control and the products area inside it.
    const int tabHeight = b + 4 * g + SuiteRound(16 * ch);
    AddTabControl(kTabs, 0, 0, 10, 10);
    MoveControlPixels(kTabs, m, g, W - 2 * m, tabHeight);
    LPaintControlFlags scrolled;
    scrolled.bVertScrollBar = true;
    AddPaintControl(kProducts, 0, 0, 10, 10, scrolled);
    LPaintControlFlags plain;
    AddPaintControl(kPopular, 0, 0, 10, 10, plain);
    const int popularTop = g + tabHeight + 2 * g, popularHeight = SuiteRound(5 * ch);
    MoveControlPixels(kPopular, m, popularTop, W - 2 * m, popularHeight);
    // The search row.
    const int s = std::min(SuiteRound(4 * cw), b), rowTop = popularTop + popularHeight + g, buttonWidth = SuiteRound(12.5 * cw);
    const int fieldTop = rowTop + (s - b) / 2;
    AddIcon(kSearchIcon, 326, m, rowTop, s, s);
    LInputFlags input;
    AddInput(kSearchField, input, 0, 0, 10);
    MoveControlPixels(kSearchField, 2 * m + s, fieldTop, W - 4 * m - s - buttonWidth, b);
    TextPromptSet(kSearchField, "Search for more software");
    LButtonFlags flags;
    AddButton(kSearchButton, "Search", flags);
    _SetButtonStyleOk(kSearchButton);
    MoveControlPixels(kSearchButton, W - m - buttonWidth, fieldTop, buttonWidth, b);
    // The link rows and the logo.
    const int linksTop = fieldTop + b + 2 * g, logoWidth = SuiteRound(12 * cw), linkWidth = W - 3 * m - s - logoWidth;
    struct Row {
        int image, resource, link;
        const char* text;
        const char* tip;
    } rows[] = {{kListImage, 328, kListLink, "See more of our software", "See the complete list of products made by Tarvo Software"},
                {kNewsImage, 330, kNewsLink, "Subscribe to our newsletter",
                 "Subscribe to our newsletter announcing new and updated products"}};
    int y = linksTop;
    for (const Row& row : rows) {
        AddIcon(row.image, row.resource, m, y, s, s);
        AddHyperLink(row.link, row.text, nullptr, 0, 0, 10, 10);
        MoveControlPixels(row.link, 2 * m + s, y + (s - b) / 2, linkWidth, b);
        NSView* link = GetControlHandle(row.link);
        [link setToolTip:[NSString stringWithUTF8String:row.tip]];
        if ([link respondsToSelector:@selector(setColor:)])
            [(id)link setColor:[NSColor colorWithCalibratedRed:0 green:50 / 255.0 blue:198 / 255.0 alpha:1]];
        y += b + g / 2;
    }
    const int logoHeight = 3 * (g + b);
    AddPaintControl(kLogo, 0, 0, 10, 10, plain);
    MoveControlPixels(kLogo, W - m - logoWidth, linksTop, logoWidth, logoHeight);
    logo.Init(*this, kLogo);
    SizeDialogPixels(W, linksTop + logoHeight);
    CenterDialog();
    // The areas, then the tabs.
    products.Init(*this, kProducts);
    products.MoveScrollViewPixels(2 * m, b + 3 * g, W - 4 * m, SuiteRound(16 * ch));
    popular.Init(*this, kPopular);
    HandleTABSelChange(kTabs, kTabChanged);
    InitTabs();
    SetFocus(kSearchField);
    openedAt = Now();
}

void LTarvoSuiteDialog::InitTabs()
{
    tabNames.clear();
    for (const LSuiteTopic* t = arTopicTable; t->category; t++) {
        bool known = false;
        for (const std::string& name : tabNames)
            known = known || strcasecmp(name.c_str(), t->category) == 0;
        if (!known) tabNames.push_back(t->category);
    }
    char wanted[LSETTINGS_VALUE_SIZE];
    if (szInitialTab[0])
        snprintf(wanted, sizeof wanted, "%s", szInitialTab);
    else
        LUserSettingGetString("Settings", "SelectedTab", "Utilities", wanted);
    int selected = 0;
    for (size_t i = 0; i < tabNames.size(); i++) {
        TABInsertTab(kTabs, (int)i, tabNames[i].c_str());
        if (wanted[0] && strcasecmp(tabNames[i].c_str(), wanted) == 0) selected = (int)i;
    }
    TABSetCurSel(kTabs, selected);
    InitCurrentTab();
}

const char* LTarvoSuiteDialog::CurrentTabName() const
{
    int i = contentView ? TABGetCurSel(kTabs) : -1;
    return i >= 0 && i < (int)tabNames.size() ? tabNames[i].c_str() : "";
}

void LTarvoSuiteDialog::AddTopic(LTopicWindowBase& area, const LSuiteTopic* row)
{
    const LSuiteProgram* program = LSuiteGetProgramByKey(row->programKey);
    if (!program) return;
    if (strcasecmp(program->key, "RavelinFTP") == 0 && !bOpenedWithoutParent) return;
    bool known = false;
    for (TopicData* e = area.entries.head; e; e = e->next)
        known = known || e->program == program;
    TopicData* entry = area.EntryFor(program, known ? false : LIsProgramInstalled(program->key, false));
    entry->AddTask(row);
}

void LTarvoSuiteDialog::InitCurrentTab()
{
    products.ClearEntries();
    popular.ClearEntries();
    const char* tab = CurrentTabName();
    std::vector<const LSuiteTopic*> rows;
    for (const LSuiteTopic* t = arTopicTable; t->category; t++)
        if (strcasecmp(t->category, tab) == 0) {
            rows.push_back(t);
            AddTopic(products, t);
        }
    std::random_device seed;
    std::mt19937 pick(seed());
    std::shuffle(rows.begin(), rows.end(), pick);
    for (size_t i = 0; i < rows.size() && i < 3; i++)
        AddTopic(popular, rows[i]);
    products.ScrollVerticallyToPixels(0);
    products.Update();
    products.LPaintControl::Update();
    popular.Measure();
    popular.Update();
}

bool LTarvoSuiteDialog::LaunchProgram(const SubTopicData& task)
{
    const LSuiteProgram* program = task.program;
    if (!program) return false;
    bool installed = LIsProgramInstalled(program->key, false);
    LSuiteUsageAppLinkClickCountIncrement(program->key, CurrentTabName(), task.topic ? task.topic->task : "", installed);
    if (!installed) {
        LDownloadAndInstallApplication install;
        install.szBuildKey = program->key;
        LProcessDialog<LDownloadAndInstallApplication> progress("Install Program", install);
        progress.Open(contentView);
        if (progress.iResult == 1) return false;
        if (progress.iResult != 0) {
            LAlert alert(contentView,
                         "Ravelin FTP File Transfer Software cannot launch the program required to perform the selected "
                         "task. Please download it from the Tarvo Software web site and try again.",
                         "Ravelin FTP File Transfer Software");
            alert.alertStyle = 2;
            alert._Run();
            return false;
        }
        for (int i = 0; i < 30 && !LIsProgramInstalled(program->key, false); i++)
            if (!Wait(1000)) return false;
        if (!LIsProgramInstalled(program->key, false)) return false;
    }
    char path[LFile::PathBufferSize];
    if (!LLaunchGetInstalledApplicationPath(path, program->key)) return false;
    return RunProgram(path);
}

bool LTarvoSuiteDialog::RunProgram(const char* path)
{
    LSuiteRunProgram run{path};
    LProcessDialog<LSuiteRunProgram> progress("Running External Application", run);
    progress.Open(contentView);
    return progress.iResult == 0;
}

void LTarvoSuiteDialog::OpenProgramWebPage(const LSuiteProgram* row)
{
    if (!row || !row->webTag) return;
    bool main = row->webTag[0] == '+';
    char url[1200];
    snprintf(url, sizeof url, "%s/%s/index.html?ref=tarvosuite", LTarvoEndpointGet(main ? kLTarvoWebMain : kLTarvoWebSecond),
             main ? row->webTag + 1 : row->webTag);
    LOpenWebPage(url);
}

void LTarvoSuiteDialog::EvRightClick()
{
    rightClickTopic = nullptr;
    rightClickProgram = nullptr;
    if (popular.hoverTask) {
        rightClickTopic = popular.hoverTask->topic;
        rightClickProgram = popular.hoverTask->program;
    } else if (products.hoverEntry) {
        rightClickProgram = products.hoverEntry->program;
        rightClickTopic = products.hoverEntry->tasks.head ? products.hoverEntry->tasks.head->topic : nullptr;
    }
    if (!rightClickProgram) return;
    // The platform's tool-tip timer does not survive a menu's tracking loop: the tips go first.
    products.SetTip("");
    popular.SetTip("");
    LPopupMenu menu;
    menu.Create(nullptr, "");
    menu.AppendMenuItem(kLaunchItem, "Launch...");
    NSPoint p = [NSEvent mouseLocation];
    menu.ShowPopupMenu(*this, nil, LMenuPoint{p.x, p.y}, true);
}

void LTarvoSuiteDialog::PostAreaMessage(int id, const LSuiteTopic* topic, const LSuiteProgram* program)
{
    std::shared_ptr<bool> live = alive;
    LTarvoSuiteDialog* me = this;
    LPlatformMainQueueAsync(^{
        if (*live && !me->bClosing) me->EvInterWinMessage(id, topic, program);
    });
}

void LTarvoSuiteDialog::EvInterWinMessage(int id, const LSuiteTopic* topic, const LSuiteProgram* program)
{
    if (!program) return;
    if (id == 1) {
        SubTopicData task{topic, program};
        LaunchProgram(task);
    } else {
        OpenProgramWebPage(program);
    }
}

void LTarvoSuiteDialog::Command(int id, int code)
{
    switch (id) {
    case kSearchButton: {
        char text[260];
        GetTextAndTrim(kSearchField, text);
        if (!text[0]) {
            BubbleTipShow(searchTip, kSearchButton, "Please enter keywords to search for", 0, nullptr);
            return;
        }
        char encoded[260], mail[260];
        LFixedLengthStringWriterTemplate<char> q(encoded, sizeof encoded - 1);
        SuiteAppendEncoded(q, text);
        q.Terminate();
        char url[2400];
        LFixedLengthStringWriterTemplate<char> w(url, sizeof url - 1);
        sprintf(w, "%s/cgi-bin/search.exe?q=%s&site=%s", LTarvoEndpointGet(kLTarvoSearch), encoded,
                SuiteHostOf(LTarvoEndpointGet(kLTarvoWebSecond)));
        SuiteMailAccount(mail);
        if (mail[0]) {
            sprintf(w, "&email=");
            SuiteAppendEncoded(w, mail);
        }
        w.Terminate();
        LOpenWebPage(url);
        return;
    }
    case kListLink: {
        char url[1200];
        snprintf(url, sizeof url, "%s/software/index.html", LTarvoEndpointGet(kLTarvoWebMain));
        LOpenWebPage(url);
        return;
    }
    case kNewsLink: {
        char url[8194], mail[260];
        LFixedLengthStringWriterTemplate<char> w(url, sizeof url - 1);
        sprintf(w, "%s/software/newsletter.html", LTarvoEndpointGet(kLTarvoWebMain));
        SuiteMailAccount(mail);
        if (mail[0]) {
            sprintf(w, "?email=");
            SuiteAppendEncoded(w, mail);
        } else {
            sprintf(w, "?");
        }
        LTrackingParametersAppendRefData(w);
        w.Terminate();
        LOpenWebPage(url);
        return;
    }
    case kLogo:
    case kLogoClick: {
        char url[1200];
        LGetTarvoWebPageURL(url, "+index");
        LOpenWebPage(url);
        return;
    }
    case kLaunchItem:
        // After the menu has closed: the launch may run its own modal windows.
        if (rightClickProgram) PostAreaMessage(1, rightClickTopic, rightClickProgram);
        rightClickTopic = nullptr;
        rightClickProgram = nullptr;
        return;
    case kRightClick:
        EvRightClick();
        return;
    case kTabChanged:
        InitCurrentTab();
        return;
    case kLogoHover: {
        NSView* v = GetControlHandle(kLogo);
        if (!v) return;
        NSRect f = [v frame];
        double scale = GetBackingScaleFactor();
        TrackableTipShowDialog(logoTip, kLogo, "Click to visit our website", (int)(NSMidX(f) * scale),
                               (int)(NSMidY(f) * scale), nullptr);
        return;
    }
    default:
        LDialog::Command(id, code);
    }
}

bool LTarvoSuiteDialog::CmOk()
{
    if ([[[cocoaWindow firstResponder] class] isSubclassOfClass:[NSText class]] ||
        [cocoaWindow firstResponder] == GetControlHandle(kSearchField))
        PostCommand(kSearchButton);
    return false;
}

void LTarvoSuiteDialog::CmHelp() { LOpenHelpPage(contentView, "ltarvosuitedialoglxa"); }

void LTarvoSuiteDialog::DestroyDialog()
{
    bClosing = true;
    *alive = false;
    TrackableTipRelease(logoTip);
    LUserSettingSetString("Settings", "SelectedTab", CurrentTabName());
    double open = Now() - openedAt;
    SuiteCountUp("os", (long)(open + 0.5));
    // The areas let go of their views while the views are still there.
    products.DestroyPaintControl();
    products.Detach();
    popular.DestroyPaintControl();
    logo.DestroyPaintControl();
    LDialog::DestroyDialog();
}

void LTarvoSuiteLaunch(NSView* parent, const char* tab)
{
    SuiteCountUp(parent ? "oi" : "oe", 1);
    LTarvoSuiteDialog dialog(tab);
    dialog.bOpenedWithoutParent = parent == nil;
    dialog.OpenBlankNonResizable(parent, 200, 200);
}
