#import "cocoa/LTabViewMeasure.h"

#include <math.h>

LTabViewMetrics LTabViewMetricsMeasure(NSTabView* tabView)
{
    LTabViewMetrics m = LTabViewMetricsThisPlatform();
    if (!tabView) return m;
    NSRect frame = [tabView frame];
    NSRect content = [tabView contentRect];
    if (frame.size.width <= 0 || content.size.width <= 0) return m;
    NSRect bounds = [tabView bounds];
    m.insetLeft = (int)lround(content.origin.x - bounds.origin.x);
    m.insetRight = (int)lround(bounds.size.width - (content.origin.x - bounds.origin.x) - content.size.width);
    if (m.insetLeft < 0) m.insetLeft = 0;
    if (m.insetRight < 0) m.insetRight = 0;
    return m;
}

int LTabViewLabelWidths(NSTabView* tabView, double* widths, int max)
{
    if (!tabView || !widths || max <= 0) return 0;
    NSFont* font = [tabView font];
    if (!font) font = [NSFont systemFontOfSize:[NSFont systemFontSize]];
    NSDictionary* attributes = [NSDictionary dictionaryWithObject:font forKey:NSFontAttributeName];
    int n = (int)[tabView numberOfTabViewItems];
    if (n > max) n = max;
    for (int i = 0; i < n; i++) {
        NSString* label = [[tabView tabViewItemAtIndex:i] label];
        widths[i] = label ? [label sizeWithAttributes:attributes].width : 0;
    }
    return n;
}
