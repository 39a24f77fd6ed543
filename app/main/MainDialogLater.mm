#include "MainDialogLater.h"

namespace MainDialogLater {

bool LaunchAvailable(int) { return false; }
void Launch(LWindow&, int) {}

}  // namespace MainDialogLater
