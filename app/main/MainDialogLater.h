// The main window's rows whose work is not offered yet: the maker's other programs (3100-3103).
// Their items stay disabled and their commands do nothing.
#pragma once

class LWindow;

namespace MainDialogLater {

bool LaunchAvailable(int id);
void Launch(LWindow& owner, int id);

}  // namespace MainDialogLater
