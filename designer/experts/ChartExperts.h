#pragma once
// The chart expert sheet as the object host's answer when a chart is
// formatted through its designer interface: the chart's new style, its
// place and the data it shows from then on.
void RegisterChartExpert();
