// The program-suite dialog, "Tarvo Software Suite": one tab per task category with the maker's
// programs for it (products area) and three of its tasks (featured tasks), a site search, links
// to the product list and the newsletter, and the maker's logo. Choosing a task launches its
// program, downloading and installing it first when it is missing. Objective-C++ only; main
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/LDialog.h"
#include "gui/LGuiObjCTypes.h"
#include "services/LPopularTopicsWindow.h"
#include "services/LProductsWindow.h"
#include "services/LSuiteDividerControl.h"
#include "services/LSuiteLogoControl.h"

class LTarvoSuiteDialog : public LDialog {
public:
    enum { kTabs = 101,
           kProducts = 102,
           kPopular = 103,
           kSearchIcon = 104,
           kSearchField = 105,
           kSearchButton = 106,
           kListImage = 107,
           kListLink = 108,
           kNewsImage = 109,
           kNewsLink = 110,
           kLogo = 113,
           kLaunchItem = 1001,
           kRightClick = 5011,
           kTabChanged = 5012,
           kLogoClick = 5020,
           kLogoHover = 5021 };

    // The tab the window opens at by default (empty: the one last shown).
    static const char* szDefaultTabName;

    explicit LTarvoSuiteDialog(const char* tab);
    ~LTarvoSuiteDialog();

    void InitDialog() override;
    void Command(int id, int code) override;
    bool CmOk() override;
    void CmHelp() override;
    void DestroyDialog() override;

    void InitTabs();
    void InitCurrentTab();
    void AddTopic(LTopicWindowBase& area, const LSuiteTopic* row);
    // Launches the task's program (installing it first when missing); true when it was started.
    bool LaunchProgram(const SubTopicData& task);
    // Starts the bundle at path in a progress window; true when it started.
    bool RunProgram(const char* path);
    void OpenProgramWebPage(const LSuiteProgram* row);
    void EvRightClick();
    // From the areas: 1 launches the task (program and, when known, task row), anything else
    // opens the program's web page. Handled after the event that sent it; nothing once the
    // dialog is gone.
    void PostAreaMessage(int id, const LSuiteTopic* topic, const LSuiteProgram* program);
    void EvInterWinMessage(int id, const LSuiteTopic* topic, const LSuiteProgram* program);
    // The current tab's name ("" before the tabs exist).
    const char* CurrentTabName() const;

    char szInitialTab[260] = {0};
    LProductsWindow products;
    LPopularTopicsWindow popular;
    LSuiteDividerControl divider;
    LSuiteLogoControl logo;
    TrackableTip logoTip;
    double openedAt = 0;  // monotonic seconds
    bool bClosing = false;
    const LSuiteTopic* rightClickTopic = nullptr;
    const LSuiteProgram* rightClickProgram = nullptr;
    bool bOpenedWithoutParent = false;
    std::vector<std::string> tabNames;
    BubbleTip searchTip;
    // The seconds the dialog was open (a test sets the clock).
    double (*pfnNow)() = nullptr;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    double Now() const;
};

// Counts the use and opens the dialog modally at tab (over parent, or without one).
void LTarvoSuiteLaunch(NSView* parent, const char* tab);
