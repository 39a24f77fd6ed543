// LModalAnswerer: a test seam. A test installs one for a scope; while it is installed every
// alert the framework runs logs its question and is answered from inside its modal loop, as a
// user would answer it (the real button is clicked). Bubble tips are logged too (their title as
// the caption), with nothing to answer. The program never installs one.
#pragma once

#include <string>
#include <vector>

class LModalAnswerer {
public:
    struct Question {
        std::string kind;     // "alert", "choice", "open panel", "folder panel", "save panel", "bubble tip"
        std::string caption;  // the window's title or the message
        std::string text;
        std::vector<std::string> buttons;  // left to right as numbered: 1, 2, 3
        bool ownerSet = false;             // shown over a window
        std::string checkBox;              // the check box's text; empty without one
        bool checkState = false;           // its state when the alert came up
        std::string folder;                // a panel's start folder ("" for its own choice)
        std::string name;                  // a save panel's name field
        std::vector<std::string> groups;   // a panel's file-type groups
        int group = 0;                     // the group selected when it came up (1-based, 0: none)
    };

    LModalAnswerer();  // installs this answerer (the previous one comes back at its end)
    virtual ~LModalAnswerer();
    LModalAnswerer(const LModalAnswerer&) = delete;
    LModalAnswerer& operator=(const LModalAnswerer&) = delete;

    // The button (1-based) to press for question; the default presses the next queued answer,
    // else button 1.
    virtual int Answer(const Question& question);

    static LModalAnswerer* Current();

    std::vector<Question> log;
    std::vector<int> answers;  // consumed front first
    int checkAnswer = -1;      // a check box is set to this before the button is pressed (-1: left)
    // A panel takes the next path (front first): a file or folder path is filled in and OK
    // pressed; "" or none presses Cancel. panelGroups: the group chosen first (0: left).
    std::vector<std::string> panelPaths;
    std::vector<int> panelGroups;
    // The next panel answer, consumed; false for Cancel.
    bool NextPanelPath(std::string& path, int& group);

private:
    LModalAnswerer* previous;
};
