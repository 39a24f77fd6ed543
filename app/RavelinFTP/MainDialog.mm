#import <AppKit/AppKit.h>

#include "MainDialog.h"

void MainDialog::InitDialog() { SetMenu(nullptr, 0, nullptr, 0); }
