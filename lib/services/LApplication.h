// The application object's start-up flags that the services read, and two helpers of start-up.
#pragma once

class LApplication {
public:
    // The process was started by a scheduled agent ("-scheduled_launch" first, or "-surveysched").
    static bool bIsLaunchedFromScheduler;
    // Unhides the application when it is hidden, then activates it ignoring other applications.
    static void ShowApplication();
    // out (260 bytes): the first line of "resources/ref.txt" in the bundle's resources folder,
    // read under a shared lock; empty when the file cannot be opened.
    static void GetRefFromBundleRefTxt(char* out);
};
