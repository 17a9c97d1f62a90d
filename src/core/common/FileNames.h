#pragma once

#include <QString>

// `sfile` with the extension `postFix` (".rtq", ".csv") appended, unless it already
// ends with exactly that text; case counts, so "Fahrten.RTQ" becomes "Fahrten.RTQ.rtq".
QString correctFileName(const QString &sfile, const QString &postFix);

// The file to open for a name the user gave: the name itself when something of that name
// exists, whatever its extension ("FAHRTEN.RTQ", "sicher.bak"); otherwise the name with
// `postFix`, so that "Fahrten" opens "Fahrten.rtq".
QString fileNameToOpen(const QString &given, const QString &postFix);
