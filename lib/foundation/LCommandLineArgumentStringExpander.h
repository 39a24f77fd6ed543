// LCommandLineArgumentStringExpander: splits a command-line text into arguments, without a shell.
//
// Bytes up to 32 before an argument are skipped; an argument runs to an unquoted blank (TAB does not
// end it). A backslash followed by a blank gives a blank; any other backslash is kept as it is.
// A '"' opens a quoted part (the quote is not copied); a second '"' ends the argument, even when
// text follows it directly. The text is borrowed and must outlive the expander.
#pragma once

#include "foundation/LStringLongTemplate.h"

#include <cstddef>

class LCommandLineArgumentStringExpander {
public:
    const char* position;
    LStringLongTemplate<char> argument;

    explicit LCommandLineArgumentStringExpander(const char* text = nullptr);

    // Starts again over a new text.
    void SetText(const char* text);
    // Reads the next argument into argument. True when it is not empty.
    bool NextArgument();
    // True when only bytes up to 32 are left.
    bool IsAtEnd() const;
    const char* GetArgument() const { return argument.c_str(); }
    // The number of arguments in text after the first one (which names the program); 0 for none.
    size_t GetArgumentCount(const char* text) const;
};
