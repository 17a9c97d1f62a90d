#pragma once

#include "common/Result.h"
#include "proof/TripChain.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Einstellungen;
class Fahrten;
class PlausibilityCheck;
class QIODevice;

// The check of a logbook as a document: plain text for the command line and the printout,
// delimited text for a spreadsheet.
namespace PlausibilityReport {

// A fingerprint typed back from a printout, compared with the logbook's history.
struct FingerprintMatch
{
    bool wellFormed = false; // 16 hex digits, blanks aside
    int position = 0; // the last trip of the state it is the fingerprint of, 0 when none
    bool unchanged = false; // found, and the chain holds up to that state
    TripChain::HeadMatch match; // where in the history, and what happened since
    QString text; // German sentences
};
FingerprintMatch matchFingerprint(const PlausibilityCheck &check, const Fahrten &fahrten,
    const Einstellungen &einstellungen, const QString &typed);

// What the check values prove and what not, as the report ends with it.
QString provenText();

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
