#include "proof/PlausibilityReport.h"

#include "export/exportFahrten.h"
#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"
#include "proof/PlausibilityCheck.h"
#include "storage/FileTools.h"

using namespace Qt::StringLiterals;

namespace PlausibilityReport {

FingerprintMatch matchFingerprint(
    const PlausibilityCheck &check, const Fahrten &fahrten, const QString &typed)
{
    FingerprintMatch m;
    const QString value = CheckValue::normalized(typed);
    if (value.isEmpty()) {
        m.text = u"„%1“ ist keine Prüfsumme: sie besteht aus 16 Zeichen 0–9 und A–F."_s.arg(typed);
        return m;
    }
    m.wellFormed = true;
    m.position = TripChain::positionOfValue(fahrten, ProofText::parseCheck(value));
    if (m.position == 0) {
        m.text = u"Die Prüfsumme %1 passt zu keiner Fahrt: die gedruckten Fahrten wurden "
                 u"außerhalb des Programms geändert oder nie gespeichert."_s.arg(
                     CheckValue::grouped(value));
        return m;
    }
    int firstBreak = 0;
    for (const TripChain::Break &b : check.chain().breaks)
        if (firstBreak == 0 || b.position < firstBreak)
            firstBreak = b.position;
    m.unchanged = firstBreak == 0 || firstBreak > m.position;
    m.text = m.unchanged
        ? u"Die Prüfsumme %1 gehört zu Fahrt %2: die Fahrten 1–%2 sind seit dem Druck "
          u"unverändert."_s.arg(CheckValue::grouped(value), fahrten.Item(m.position)->fahrtID())
        : u"Die Prüfsumme %1 gehört zu Fahrt %2, aber die Prüfkette bricht davor bei Fahrt %3: "
          u"die gedruckten Fahrten wurden außerhalb des Programms geändert."_s.arg(
              CheckValue::grouped(value), fahrten.Item(m.position)->fahrtID(),
              fahrten.Item(firstBreak)->fahrtID());
    return m;
}

QStringList lines(const PlausibilityCheck &check, const Fahrten &fahrten, const QString &fileName,
    const QDateTime &now)
{
    QStringList out;
    out << u"Prüfbericht zum Fahrtenbuch %1 (Stand %2)"_s.arg(
        fileName, now.toString(u"dd.MM.yyyy hh:mm"_s));
    int deleted = 0;
    for (const fahrt &f : fahrten)
        deleted += f.bolIsDeleted() ? 1 : 0;
    out << u"Fahrten: %1, davon gelöscht: %2"_s.arg(fahrten.Count()).arg(deleted);
    const TripChain::State &chain = check.chain();
    if (!chain.intact())
        out << u"Prüfkette: unterbrochen an %1 Stelle(n)"_s.arg(chain.breaks.size());
    else if (chain.head == 0)
        out << u"Prüfkette: noch keine Prüfzahlen gespeichert"_s;
    else
        out << u"Prüfkette: intakt"_s;
    if (!check.fingerprintLine().isEmpty())
        out << check.fingerprintLine();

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
        out << QString() << u"%1 (%2)"_s.arg(QString::fromUtf16(s.title)).arg(n);
        for (const Finding &f : check.findings())
            if (f.category == s.category)
                out << u"  "_s + f.text;
    }
    if (check.count(Finding::Chain) == 0 && check.count(Finding::Plausibility) == 0)
        out << QString() << u"Keine Auffälligkeiten gefunden."_s;
    return out;
}

namespace {

template <typename Target> Result exportTo(Target &target, const PlausibilityCheck &check)
{
    const QChar delimiter = u';';
    FileTools ft;
    if (!ft.OpenExport(target)) {
        const Result r = ft.CloseExport();
        return r.ok() ? Result::failure(u"Die Exportdatei konnte nicht angelegt werden."_s) : r;
    }
    ft.InitExport(u"\r\n"_s, QString(delimiter), false);
    ft.setReplaceControlCharacters(false);
    ft.writeLine(modFiles::exportRecordLine({ u"Art"_s, u"Fahrten"_s, u"Befund"_s }, delimiter));
    for (const Finding &f : check.findings())
        ft.writeLine(modFiles::exportRecordLine(
            { PlausibilityCheck::categoryName(f.category), f.fahrtIDs.join(u", "_s), f.text },
            delimiter));
    return ft.CloseExport();
}

} // namespace

Result exportCsv(const PlausibilityCheck &check, const QString &path)
{
    return exportTo(path, check);
}

Result exportCsv(const PlausibilityCheck &check, QIODevice &device)
{
    return exportTo(device, check);
}

} // namespace PlausibilityReport
