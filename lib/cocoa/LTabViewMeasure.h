// Measures of a platform tab view that the property sheet's layout takes: how far its frame
// reaches past its content rectangle, and the width of each tab label in its font.
#pragma once

#include "gui/LTabViewMetrics.h"

#import <AppKit/AppKit.h>

// The side insets of tabView's content rectangle against its frame, in points (rounded); the
// label room stays that of LTabViewMetricsThisPlatform.
LTabViewMetrics LTabViewMetricsMeasure(NSTabView* tabView);

// Writes the width in points of each of the first max tab labels, in the tab view's font;
// returns how many were written.
int LTabViewLabelWidths(NSTabView* tabView, double* widths, int max);
