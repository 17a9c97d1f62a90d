/*
 * Writes the year overview as HTML into a QTextDocument and prints it. build() adds one page per
 * year from page() and collects each page's chart as an image. Each image is registered as a
 * document resource under the name the page's img tag uses. The comparison on each page uses the
 * inputs stored with the vehicle, not what a window shows.
 */
#include "overview/OverviewPrint.h"

#include "model/KFZ.h"
#include "overview/ComparisonInputs.h"
#include "overview/FlatRate.h"
#include "overview/OverviewChart.h"
#include "overview/OverviewFormat.h"
#include "overview/YearOverview.h"

#include <QImage>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace OverviewPrint {

namespace {

QString reading(const std::optional<WholeKm::Number> &r)
{
    // A missing odometer reading prints as a dash.
    return r ? OverviewFormat::grouped(*r) : u"–"_s;
}

QString row(const QString &label, const MonthSums &s, bool bold)
{
    // One table row: the label and seven right-aligned values, in the column order of the header
    // in page(). The sum row sets label and values in bold, and a missing private share prints as
    // a dash.
    const QString cell
        = bold ? u"<td align=\"right\"><b>%1</b></td>"_s : u"<td align=\"right\">%1</td>"_s;
    QString html = u"<tr><td>%1</td>"_s.arg(bold ? u"<b>%1</b>"_s.arg(label) : label);
    for (const QString &v :
        { OverviewFormat::grouped(qint64 { s.trips }), OverviewFormat::grouped(s.geschaeftlich),
            OverviewFormat::grouped(s.privat), OverviewFormat::grouped(s.gesamt),
            s.privatAnteil ? OverviewFormat::oneDecimal(*s.privatAnteil) + u" %"_s : u"–"_s,
            reading(s.standAnfang), reading(s.standEnde) })
        html += cell.arg(v);
    return html + u"</tr>"_s;
}

QString page(QList<std::pair<QString, QImage>> &charts, const YearOverview &sums, const KFZ &kfz,
    int year, const QString &title, bool first)
{
    const YearTable t = sums.table(year);
    // Every page after the first starts with a page break, so each year begins a new sheet.
    QString html = first ? u"<div>"_s : u"<div style=\"page-break-before: always\">"_s;
    html += u"<h2>Jahresauswertung %1</h2><p>%2</p>"_s.arg(year).arg(title.toHtmlEscaped());
    html += u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
            u"<tr><th align=\"left\">Monat</th><th>Fahrten</th><th>km geschäftlich</th>"
            u"<th>km privat</th><th>km gesamt</th><th>Privatanteil</th>"
            u"<th>KM-Stand Anfang</th><th>KM-Stand Ende</th></tr>"_s;
    for (size_t m = 0; m < 12; ++m)
        html += row(OverviewFormat::monthNames()[static_cast<qsizetype>(m)], t.months[m], false);
    html += row(u"Summe"_s, t.total, true) + u"</table>"_s;

    // The name is unique per year, so every page keeps its own image. The chart is drawn for
    // 660×270 and shown at 630×258, nearly the same aspect ratio.
    const QString name = u"chart%1"_s.arg(year);
    charts.append({ name, OverviewChart::image(t, QSize(660, 270)) });
    html += u"<p align=\"center\"><img src=\"%1\" width=\"630\" height=\"258\"></p>"_s.arg(name);

    html += u"<h3>Lohnt sich das Fahrtenbuch?</h3>"_s;
    // The comparison is printed only when complete inputs for this year are stored; otherwise a
    // note stands in its place.
    if (const auto in = ComparisonInputs::stored(kfz, year)) {
        html += u"<p>%1, Bruttolistenpreis %2, Erstzulassung/Anschaffung %3, "
                u"Entfernung zur Arbeit %4 km, %5 Monate verfügbar, Gesamtkosten %6.</p>"_s.arg(
                    FlatRate::antriebName(in->antrieb), OverviewFormat::money(in->listPriceCents),
                    in->acquired.toString(u"dd.MM.yyyy"_s), QString::number(in->wayKm),
                    QString::number(in->months), OverviewFormat::money(in->costsCents));
        for (const QString &line :
            FlatRate::compare(*in, year, t.total.privat, t.total.gesamt).lines)
            html += u"<p>%1</p>"_s.arg(line.toHtmlEscaped());
    } else {
        html += u"<p>Für den Vergleich sind keine vollständigen Angaben gespeichert.</p>"_s;
    }
    html += u"<p><b>Schätzung zur Orientierung, keine Steuerberatung.</b> Maßgeblich sind die "
            u"Lohnabrechnung, der Steuerbescheid und Ihre steuerliche Beratung.</p></div>"_s;
    return html;
}

} // namespace

void build(QTextDocument &document, const YearOverview &sums, const KFZ &kfz,
    const QList<int> &years, const QString &title)
{
    QString html = u"<html><body style=\"font-family: Arial; font-size: 9pt\">"_s;
    bool first = true;
    QList<std::pair<QString, QImage>> charts;
    for (int year : years) {
        html += page(charts, sums, kfz, year, title, first);
        first = false;
    }
    // After the text: setting it clears the resources.
    document.setHtml(html + u"</body></html>"_s);
    // The charts collected by all pages are added only now, under the names their img tags refer
    // to.
    for (const auto &[name, picture] : charts)
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
}

void print(QPrinter &printer, const YearOverview &sums, const KFZ &kfz, const QList<int> &years,
    const QString &title)
{
    // The document lives only for this call; print() lays it out on the printer's pages.
    QTextDocument document;
    build(document, sums, kfz, years, title);
    document.print(&printer);
}

} // namespace OverviewPrint
