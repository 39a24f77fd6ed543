// The application object's start-up flags that the services read.
#pragma once

class LApplication {
public:
    // The process was started by a scheduled agent ("-scheduled_launch" first, or "-surveysched").
    static bool bIsLaunchedFromScheduler;
};
