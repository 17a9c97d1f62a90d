#pragma once

#include "common/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Fahrten;
class PlausibilityCheck;
class QIODevice;

// The check of a logbook as a document: plain text for the command line and the printout,
// delimited text for a spreadsheet.
namespace PlausibilityReport {

// A fingerprint typed back from a printout, compared with the logbook.
struct FingerprintMatch
{
    bool wellFormed = false; // 16 hex digits, blanks aside
    int position = 0; // the trip whose value it is, 0 when none
    bool unchanged = false; // found, and the chain holds up to that trip
    QString text; // one German sentence
};
FingerprintMatch matchFingerprint(
    const PlausibilityCheck &check, const Fahrten &fahrten, const QString &typed);

// The report's head: logbook and time, counts, chain state and fingerprint.
QStringList headLines(const PlausibilityCheck &check, const Fahrten &fahrten,
    const QString &fileName, const QDateTime &now);
// The head, then the findings by section; each finding ends with where it is on paper.
QStringList lines(const PlausibilityCheck &check, const Fahrten &fahrten, const QString &fileName,
    const QDateTime &now);

// The `head` lines, an empty line, "Art;Fahrten;Nr. im Ausdruck;Abfahrt;Befund" and one line
// per finding, Windows-1252 with CR LF like the trip export.
Result exportCsv(const QStringList &head, const PlausibilityCheck &check, const QString &path);
Result exportCsv(const QStringList &head, const PlausibilityCheck &check, QIODevice &device);

} // namespace PlausibilityReport
