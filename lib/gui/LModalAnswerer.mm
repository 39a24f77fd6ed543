#include "gui/LModalAnswerer.h"

namespace {
LModalAnswerer* gCurrent = nullptr;
}

LModalAnswerer::LModalAnswerer() : previous(gCurrent) { gCurrent = this; }

LModalAnswerer::~LModalAnswerer() { gCurrent = previous; }

LModalAnswerer* LModalAnswerer::Current() { return gCurrent; }

int LModalAnswerer::Answer(const Question&)
{
    if (answers.empty()) return 1;
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
}

bool LModalAnswerer::NextPanelPath(std::string& path, int& group)
{
    group = 0;
    if (!panelGroups.empty()) {
        group = panelGroups.front();
        panelGroups.erase(panelGroups.begin());
    }
    if (panelPaths.empty()) return false;
    path = panelPaths.front();
    panelPaths.erase(panelPaths.begin());
    return !path.empty();
}
