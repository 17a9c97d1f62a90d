#pragma once

#include <QList>
#include <QString>

class KFZ;
class QPrinter;
class QTextDocument;
class YearOverview;

// The printout of the year overview: per year one page with the month table, the chart and the
// comparison with the flat-rate method.
namespace OverviewPrint {

// The document of `years`, each starting a page; `title` heads every page.
void build(QTextDocument &document, const YearOverview &sums, const KFZ &kfz,
    const QList<int> &years, const QString &title);
void print(QPrinter &printer, const YearOverview &sums, const KFZ &kfz, const QList<int> &years,
    const QString &title);

} // namespace OverviewPrint
