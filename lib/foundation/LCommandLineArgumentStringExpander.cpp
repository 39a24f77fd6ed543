/*
 * Splits a command line by moving one position through the borrowed text, each NextArgument call
 * replacing the previous argument. Loops should test IsAtEnd, since an empty quoted argument also
 * makes NextArgument return false.
 */
#include "foundation/LCommandLineArgumentStringExpander.h"

namespace LCommandLineArgumentImpl {
// Zero is excluded, so skipping blanks stops at the terminator.
bool IsSpace(char c) { return c >= 1 && c <= 32; }
}  // namespace LCommandLineArgumentImpl

LCommandLineArgumentStringExpander::LCommandLineArgumentStringExpander(const char* text)
{
    SetText(text);
}

void LCommandLineArgumentStringExpander::SetText(const char* text)
{
    position = text ? text : "";
    argument.Clear();
}

bool LCommandLineArgumentStringExpander::IsAtEnd() const
{
    const char* p = position;
    while (LCommandLineArgumentImpl::IsSpace(*p))
        ++p;
    return *p == 0;
}

bool LCommandLineArgumentStringExpander::NextArgument()
{
    argument.Clear();
    while (LCommandLineArgumentImpl::IsSpace(*position))
        ++position;
    bool quoted = false;
    while (*position) {
        const char c = *position;
        if (c == ' ' && !quoted)
            break;
        if (c == '\\' && position[1] == ' ') {
            argument.Append(' ');
            position += 2;
            continue;
        }
        // A quote may open in mid-argument: a"b c"d gives ab c, then d on the next call.
        if (c == '"') {
            ++position;
            if (quoted)
                break;  // the closing quote ends the argument
            quoted = true;
            continue;
        }
        argument.Append(c);
        ++position;
    }
    return argument.length > 0;
}

size_t LCommandLineArgumentStringExpander::GetArgumentCount(const char* text) const
{
    // A separate expander leaves this object's position and argument alone. Empty quoted arguments
    // count too: prog "" x gives 2.
    LCommandLineArgumentStringExpander expander(text);
    size_t count = 0;
    while (!expander.IsAtEnd()) {
        expander.NextArgument();
        ++count;
    }
    return count > 0 ? count - 1 : 0;
}
