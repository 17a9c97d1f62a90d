/*
 * Writes the year overview as semicolon-separated rows: a header, then for each requested year, in
 * the order given, twelve month rows and a sum row. yearLines builds a year's rows from
 * YearOverview::table. Both write overloads hand their target, a device or a path, to one template
 * that opens, initialises, writes and closes through FileTools and returns the close result.
 */
#include "overview/OverviewCsv.h"

#include "export/exportFahrten.h"
#include "overview/OverviewFormat.h"
#include "overview/YearOverview.h"
#include "storage/FileTools.h"

using namespace Qt::StringLiterals;

namespace OverviewCsv {

namespace {

constexpr QChar delimiter = u';';

QStringList line(const QString &year, const QString &label, const MonthSums &s)
{
    // A missing reading or private share becomes an empty cell rather than a zero.
    const auto reading
        = [](const std::optional<WholeKm::Number> &r) { return r ? r->toString() : QString(); };
    return { year, label, QString::number(s.trips), s.geschaeftlich.toString(), s.privat.toString(),
        s.gesamt.toString(),
        s.privatAnteil ? OverviewFormat::oneDecimal(*s.privatAnteil) : QString(),
        reading(s.standAnfang), reading(s.standEnde) };
}

template <typename Target>
Result writeTo(Target &target, const YearOverview &overview, const QList<int> &years)
{
    FileTools ft;
    if (!ft.OpenExport(target)) {
        // The close result is returned when it carries an error; otherwise a generic message
        // reports that the file could not be created.
        const Result r = ft.CloseExport();
        return r.ok() ? Result::failure(u"Die Exportdatei konnte nicht angelegt werden."_s) : r;
    }
    // Lines end in CRLF and the delimiter is the semicolon.
    ft.InitExport(u"\r\n"_s, QString(delimiter), false);
    ft.writeLine(modFiles::exportRecordLine(headers(), delimiter));
    for (int year : years) {
        for (const QStringList &values : yearLines(overview, year))
            ft.writeLine(modFiles::exportRecordLine(values, delimiter));
    }
    return ft.CloseExport();
}

} // namespace

QStringList headers()
{
    return { u"Jahr"_s, u"Monat"_s, u"Fahrten"_s, u"km geschäftlich"_s, u"km privat"_s,
        u"km gesamt"_s, u"Privatanteil %"_s, u"KM-Stand Anfang"_s, u"KM-Stand Ende"_s };
}

QList<QStringList> yearLines(const YearOverview &overview, int year)
{
    const YearTable t = overview.table(year);
    const QString y = QString::number(year);
    QList<QStringList> lines;
    // The label indexes monthNames with 0..11, the same index used for t.months.
    for (int m = 0; m < 12; ++m)
        lines << line(y, OverviewFormat::monthNames()[m], t.months[static_cast<size_t>(m)]);
    lines << line(y, u"Summe"_s, t.total);
    return lines;
}

Result write(const YearOverview &overview, const QList<int> &years, QIODevice &device)
{
    return writeTo(device, overview, years);
}

Result write(const YearOverview &overview, const QList<int> &years, const QString &path)
{
    return writeTo(path, overview, years);
}

} // namespace OverviewCsv
