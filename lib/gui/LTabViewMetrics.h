// What a platform tab view adds around its pages, in points: the room a tab takes beyond its
// label's width, and how far the tab view's frame reaches past the page on the left and right.
#pragma once

struct LTabViewMetrics {
    int labelPadding = 24;
    int insetLeft = 7;
    int insetRight = 7;
};

// The values of the tab view that the sheet layout was first drawn for.
inline LTabViewMetrics LTabViewMetricsClassic() { return LTabViewMetrics(); }

// This platform's top-tab bezel view: its content rectangle against its frame (measured by
// LTabViewMetricsMeasure in the back end). Its tab row takes each label plus 13 points, and 13
// more at the end; 24 per label is the least that holds a single tab, so it stays.
inline LTabViewMetrics LTabViewMetricsThisPlatform()
{
    LTabViewMetrics m;
    m.labelPadding = 24;
    m.insetLeft = 1;
    m.insetRight = 2;
    return m;
}
