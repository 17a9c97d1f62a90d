#pragma once

#include "common/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class YearOverview;

// The month tables as a delimited text file, as the trip export writes it: Windows-1252, CR LF,
// ";" between the values, a header line. Kilometres and readings as plain digits, the private
// share with a decimal comma; a reading that cannot be right is left empty. Per year twelve
// month lines and one line "Summe".
namespace OverviewCsv {

QStringList headers();
// The lines of one year without the header.
QList<QStringList> yearLines(const YearOverview &overview, int year);

Result write(const YearOverview &overview, const QList<int> &years, QIODevice &device);
// Replaces `path` atomically; on failure the old file stays and the reason is German.
Result write(const YearOverview &overview, const QList<int> &years, const QString &path);

} // namespace OverviewCsv
