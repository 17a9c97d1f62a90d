/*
 * Turns a finished PlausibilityCheck and the logbook into report text and a delimited export, and
 * compares a fingerprint typed from a printout with the chain history. headLines builds the head
 * from the check's chain state, and lines adds the findings grouped by category in a fixed section
 * order. exportTo writes the given head lines, then one record per finding, through FileTools.
 * matchFingerprint reads the check's chain breaks, so the check should be made on the same Fahrten
 * before it is called.
 */
#include "proof/PlausibilityReport.h"

#include "export/exportFahrten.h"
#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"
#include "proof/PlausibilityCheck.h"
#include "storage/FileTools.h"

using namespace Qt::StringLiterals;

namespace PlausibilityReport {

// Decides in three steps: the typed text must normalize to a value, matchHead must place it at a
// trip position, and no chain break may lie at or before that position. For example, a match at
// position 5 with the first break at 7 is unchanged, while a break at 3 is not.
FingerprintMatch matchFingerprint(const PlausibilityCheck &check, const Fahrten &fahrten,
    const Einstellungen &einstellungen, const QString &typed)
{
    FingerprintMatch m;
    const QString value = CheckValue::normalized(typed);
    // An empty normalized value counts as malformed input, so wellFormed stays false and no
    // history lookup is made.
    if (value.isEmpty()) {
        m.text = u"„%1“ ist keine Prüfsumme: sie besteht aus 16 Zeichen 0–9 und A–F."_s.arg(typed);
        return m;
    }
    m.wellFormed = true;
    m.match = TripChain::matchHead(fahrten, einstellungen, ProofText::parseCheck(value));
    m.position = m.match.position;
    // Position 0 means no saved state of the chain produced this value.
    if (m.position == 0) {
        m.text = u"Die Prüfsumme %1 passt zu keiner Fahrt: die gedruckten Fahrten wurden "
                 u"außerhalb des Programms geändert oder nie gespeichert."_s.arg(
                     CheckValue::grouped(value));
        return m;
    }
    // 0 marks that no break was seen yet; the loop keeps the smallest position, so the breaks need
    // not be in order.
    int firstBreak = 0;
    for (const TripChain::Break &b : check.chain().breaks)
        if (firstBreak == 0 || b.position < firstBreak)
            firstBreak = b.position;
    // A break at the matched position itself also counts as a change, since only a break after it
    // leaves the printed trips covered.
    m.unchanged = firstBreak == 0 || firstBreak > m.position;
    const QString printedId = fahrten.Item(m.position)->fahrtID();
    if (!m.unchanged) {
        m.text = u"Die Prüfsumme %1 gehört zu Fahrt %2, aber die Prüfkette bricht davor bei "
                 u"Fahrt %3: die gedruckten Fahrten wurden außerhalb des Programms geändert."_s.arg(
                     CheckValue::grouped(value), printedId, fahrten.Item(firstBreak)->fahrtID());
        return m;
    }
    // What the program itself did since, as the history in the file tells it: trips deleted
    // or edited, and trips added.
    QStringList deleted;
    // deletedSince holds trip positions; they are turned into trip IDs for the sentence.
    for (int k : m.match.deletedSince)
        deleted << fahrten.Item(k)->fahrtID();
    const int added = m.match.laterTrips;
    m.text = u"Die Prüfsumme %1 gehört zu Fahrt %2: die Fahrten 1–%2 wurden seit dem Druck nicht "
             u"außerhalb des Programms geändert."_s.arg(CheckValue::grouped(value), printedId);
    if (!deleted.isEmpty())
        m.text += deleted.size() == 1
            ? u" Im Programm wurde seitdem Fahrt %1 gelöscht oder geändert; wann und wie, steht "
              u"unter „Änderungen“ im Prüfbericht."_s.arg(deleted.first())
            : u" Im Programm wurden seitdem die Fahrten %1 gelöscht oder geändert; wann und wie, "
              u"steht unter „Änderungen“ im Prüfbericht."_s.arg(deleted.join(u", "_s));
    if (added > 0)
        m.text += added == 1 ? u" Danach wurde 1 Fahrt neu gespeichert."_s
                             : u" Danach wurden %1 Fahrten neu gespeichert."_s.arg(added);
    // The previous format printed the newest trip's value, which covers no later deletion.
    if (m.match.kind == TripChain::HeadMatch::TripValue)
        m.text += u" Die Prüfsumme ist die Prüfzahl von Fahrt %1 (Ausdruck einer früheren "
                  u"Programmversion) und sichert keine Löschung nach deren Speichern."_s.arg(
                      printedId);
    return m;
}

QString provenText()
{
    return u"Was die Prüfzahlen belegen: Änderungen, die mit anderen Mitteln als Rutavo an der "
           u"Datei vorgenommen wurden, brechen die Prüfkette, außer jemand hat die ganze Kette "
           u"nach der Änderung neu berechnet (das Verfahren ist offen beschrieben). Am Ende "
           u"entfernte Fahrten zeigt nur der Vergleich mit der Prüfsumme eines Ausdrucks oder "
           u"einer anderswo aufbewahrten Kopie. Die Prüfzahlen sind keine Signatur."_s;
}

QStringList headLines(const PlausibilityCheck &check, const Fahrten &fahrten,
    const QString &fileName, const QDateTime &now)
{
    QStringList out;
    out << u"Prüfbericht zum Fahrtenbuch %1 (Stand %2)"_s.arg(
        fileName, now.toString(u"dd.MM.yyyy hh:mm"_s));
    // Deleted trips stay in Fahrten with a flag, so the total includes them.
    int deleted = 0;
    for (const fahrt &f : fahrten)
        deleted += f.bolIsDeleted() ? 1 : 0;
    out << u"Fahrten: %1, davon gelöscht: %2"_s.arg(fahrten.Count()).arg(deleted);
    const TripChain::State &chain = check.chain();
    // A broken chain is reported before the empty-chain case, so a chain with breaks never reads
    // as having no check values.
    if (!chain.intact())
        out << u"Prüfkette: unterbrochen an %1 Stelle(n)"_s.arg(chain.breaks.size());
    else if (chain.head == 0)
        out << u"Prüfkette: noch keine Prüfzahlen gespeichert"_s;
    else
        out << u"Prüfkette: intakt für die gespeicherten Fahrten 1–%1"_s.arg(chain.headPosition);
    // fingerprintLine is empty without a stored chain, and then the line is left out.
    if (!check.fingerprintLine().isEmpty())
        out << check.fingerprintLine();
    // The saved part and what is not saved yet, apart: only the first is proven.
    if (chain.unsavedTrips > 0 || chain.unsavedDeletions > 0) {
        QStringList parts;
        if (chain.unsavedTrips > 0)
            parts << (chain.unsavedTrips == 1 ? u"1 neue Fahrt"_s
                                              : u"%1 neue Fahrten"_s.arg(chain.unsavedTrips));
        if (chain.unsavedDeletions > 0)
            parts << (chain.unsavedDeletions == 1 ? u"1 Löschung"_s
                                                  : u"%1 Löschungen"_s.arg(chain.unsavedDeletions));
        out << u"Noch nicht gespeichert und nicht gesichert: %1"_s.arg(parts.join(u" und "_s));
    }
    return out;
}

QStringList lines(const PlausibilityCheck &check, const Fahrten &fahrten, const QString &fileName,
    const QDateTime &now)
{
    QStringList out = headLines(check, fahrten, fileName, now);
    out << u"Fahrten sind nach ihrer Nummer in der Datei benannt; in Klammern stehen die Nr. im "
           u"Ausdruck aller Fahrten und die Abfahrt."_s;

    // This array fixes the print order of the sections; within a section, findings keep the order
    // the check made them in.
    const struct
    {
        Finding::Category category;
        const char16_t *title;
    } sections[] = {
        { Finding::Chain, u"Prüfkette" },
        { Finding::Plausibility, u"Auffälligkeiten" },
        { Finding::History, u"Änderungen" },
        { Finding::Note, u"Hinweise" },
    };
    for (const auto &s : sections) {
        const int n = check.count(s.category);
        if (n == 0)
            continue;
        // An empty line precedes each heading, which carries the section's finding count, e.g.
        // "Änderungen (2)".
        out << QString() << u"%1 (%2)"_s.arg(QString::fromUtf16(s.title)).arg(n);
        for (const Finding &f : check.findings())
            if (f.category == s.category)
                out << u"  "_s + f.text
                        + (f.whereText.isEmpty() ? QString() : u" ("_s + f.whereText + u")"_s);
    }
    // Only Chain and Plausibility findings count here; a report with just History or Note findings
    // still says nothing suspicious was found.
    if (check.count(Finding::Chain) == 0 && check.count(Finding::Plausibility) == 0)
        out << QString() << u"Keine Auffälligkeiten gefunden."_s;
    // The note on what the check values prove is added only when there are stored values or a
    // break.
    if (check.chain().head != 0 || !check.chain().intact())
        out << QString() << provenText();
    return out;
}

namespace {

// Shared by both exportCsv overloads, so a file path and an open device produce the same records.
// When opening fails, the result of CloseExport is returned if it carries an error, otherwise a
// generic failure.
template <typename Target>
Result exportTo(Target &target, const QStringList &head, const PlausibilityCheck &check)
{
    const QChar delimiter = u';';
    FileTools ft;
    if (!ft.OpenExport(target)) {
        const Result r = ft.CloseExport();
        return r.ok() ? Result::failure(u"Die Exportdatei konnte nicht angelegt werden."_s) : r;
    }
    ft.InitExport(u"\r\n"_s, QString(delimiter), false);
    ft.setReplaceControlCharacters(false);
    // The head first, one line a row, so the findings keep what they refer to.
    for (const QString &line : head)
        ft.writeLine(modFiles::exportRecordLine({ line }, delimiter));
    // The separating empty line appears only when there is a head to separate.
    if (!head.isEmpty())
        ft.writeLine(QString());
    ft.writeLine(modFiles::exportRecordLine(
        { u"Art"_s, u"Fahrten"_s, u"Nr. im Ausdruck"_s, u"Abfahrt"_s, u"Befund"_s }, delimiter));
    // whereText is not exported; its parts, printedNr and abfahrt, get their own columns instead.
    for (const Finding &f : check.findings())
        ft.writeLine(modFiles::exportRecordLine(
            { PlausibilityCheck::categoryName(f.category), f.fahrtIDs.join(u", "_s), f.printedNr,
                f.abfahrt, f.text },
            delimiter));
    return ft.CloseExport();
}

} // namespace

Result exportCsv(const QStringList &head, const PlausibilityCheck &check, const QString &path)
{
    return exportTo(path, head, check);
}

Result exportCsv(const QStringList &head, const PlausibilityCheck &check, QIODevice &device)
{
    return exportTo(device, head, check);
}

} // namespace PlausibilityReport
