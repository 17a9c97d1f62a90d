#pragma once

#include <QString>

// `sfile` with the extension `postFix` (".rtq", ".csv") appended, unless it already
// ends with exactly that text; case counts, so "Fahrten.RTQ" becomes "Fahrten.RTQ.rtq".
QString correctFileName(const QString &sfile, const QString &postFix);
