// The program's entry.
#import <AppKit/AppKit.h>

#include "MainDialog.h"
#include "gui/LApplicationStartUp.h"
#include "services/LExceptionHandlerInstaller.h"

// The crash capture, installed before main runs.
static LExceptionHandlerInstaller gExceptionHandlerInstaller;

static LMainWindow* CreateMainDialog() { return new MainDialog; }

int main(int argc, char** argv) { return LApplicationMain(argc, argv, CreateMainDialog); }
