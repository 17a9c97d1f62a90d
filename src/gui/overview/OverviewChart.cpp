/*
 * Builds the month chart of one YearTable. fill() replaces the series and axes of a chart with one
 * stacked business and private bar per month. make() creates a new chart and fills it for the
 * window. image() renders a chart off screen into a picture for the printout.
 */
#include "overview/OverviewChart.h"

#include "overview/OverviewFormat.h"
#include "overview/YearOverview.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace OverviewChart {

namespace {

// Converts the whole-kilometre number through its text form, because the bar sets take doubles.
double km(const WholeKm::Number &n)
{
    return n.toString().toDouble();
}

QBarSet *barSet(const QString &label, const QColor &fill)
{
    auto *set = new QBarSet(label);
    set->setColor(fill);
    set->setBorderColor(QColor(0x20, 0x20, 0x20));
    set->setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    return set;
}

} // namespace

void fill(QChart &chart, const YearTable &table)
{
    // Series and axes are cleared, so the same chart can be refilled for another year. The axes
    // are deleted one by one, as removing them leaves them with no owner.
    chart.removeAllSeries();
    // Removing an axis hands it back to the caller.
    for (QAbstractAxis *axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }

    // Luminance about 25 % and 80 %: apart in colour and in grey alike.
    QBarSet *business = barSet(u"Geschäftlich"_s, QColor(0x1f, 0x3f, 0x6e));
    QBarSet *privat = barSet(u"Privat"_s, QColor(0xf6, 0xc8, 0x8f));
    QStringList months;
    // The scale follows the highest monthly gesamt, not the sum of the two bar sets.
    double highest = 0;
    for (size_t m = 0; m < 12; ++m) {
        const MonthSums &s = table.months[m];
        business->append(km(s.geschaeftlich));
        privat->append(km(s.privat));
        highest = std::max(highest, km(s.gesamt));
        months << OverviewFormat::monthNames()[static_cast<qsizetype>(m)].left(3);
    }
    auto *series = new QStackedBarSeries;
    series->append(business);
    series->append(privat);
    series->setBarWidth(0.7);
    chart.addSeries(series);

    auto *x = new QBarCategoryAxis;
    x->append(months);
    QFont small = x->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    x->setLabelsFont(small);
    chart.addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // With 10 % headroom above the tallest bar before applyNiceNumbers rounds the ends, a highest
    // month of 1,000 km asks for a range of 0 to 1,100.
    auto *y = new QValueAxis;
    // An empty year still gets a scale, from 0 to 100 km.
    y->setRange(0, highest > 0 ? highest * 1.1 : 100);
    y->setLabelFormat(u"%.0f"_s);
    y->setTitleText(u"km"_s);
    y->applyNiceNumbers();
    chart.addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart.setTitle(u"Kilometer je Monat %1"_s.arg(table.year));
}

QChart *make(const YearTable &table)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundRoundness(0);
    fill(*chart, table);
    return chart;
}

QImage image(const YearTable &table, QSize size)
{
    // Laid out at `size` and drawn at three times the pixels, so the print stays sharp.
    constexpr int scale = 3;
    // The view takes the chart and deletes it when the function ends. Resizing both view and chart
    // lays the chart out at `size` before it is rendered.
    QChartView view(make(table));
    view.resize(size);
    view.chart()->resize(QSizeF(size));
    QImage picture(size * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source rectangle is `size` and the target three times as large, so the painter scales
    // up; 660×270 gives a 1980×810 image.
    view.chart()->scene()->render(
        &painter, QRectF(QPointF(0, 0), QSizeF(size * scale)), QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

} // namespace OverviewChart
