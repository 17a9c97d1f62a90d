#pragma once

#include <QImage>
#include <QSize>

class QChart;
struct YearTable;

// The chart of a year's months: business and private kilometres stacked per month. Dark blue
// below and light orange above, each with a dark outline, so the two stay apart in grey print.
namespace OverviewChart {

// A new chart; the caller owns it (a QChartView takes it over).
QChart *make(const YearTable &table);
// Fills `chart` with the months of `table`, replacing what it showed.
void fill(QChart &chart, const YearTable &table);
// The chart drawn on white, for the printout.
QImage image(const YearTable &table, QSize size);

} // namespace OverviewChart
