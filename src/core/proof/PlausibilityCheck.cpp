#include "proof/PlausibilityCheck.h"

#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "model/ProofText.h"
#include "proof/CheckValue.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Minutes since the start of the calendar, counted as local wall-clock time: a logbook's
// times have no zone, and the checks compare them with each other only. Parsed by hand,
// since a logbook of 32,767 trips would spend most of its check in Qt's date parsing.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

std::optional<qint64> moment(const QString &date, const QString &time)
{
    const QStringView d = QStringView(date).trimmed();
    const QStringView t = QStringView(time).trimmed();
    if (d.size() != 10 || d[2] != u'.' || d[5] != u'.' || t.size() != 5 || t[2] != u':')
        return std::nullopt;
    const int day = digits(d, 0, 2), month = digits(d, 3, 2), year = digits(d, 6, 4);
    const int hour = digits(t, 0, 2), minute = digits(t, 3, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day).toJulianDay() * 1440 + hour * 60 + minute;
}

std::optional<qint64> storedTime(qint64 stamp)
{
    if (stamp <= 0)
        return std::nullopt;
    const int minute = int(stamp / 100 % 100), hour = int(stamp / 10000 % 100);
    const int day = int(stamp / 1000000 % 100), month = int(stamp / 100000000 % 100);
    const int year = int(stamp / 10000000000);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day).toJulianDay() * 1440 + hour * 60 + minute;
}

// Whole kilometres, or nothing for a distance that is no plain number.
std::optional<qint64> kilometres(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 km = t.toLongLong(&ok);
    return ok && km >= 0 ? std::optional<qint64>(km) : std::nullopt;
}

// "03.02.2026 10:14": the moment as the report names it.
QString shortTime(qint64 stamp)
{
    return ProofText::stampText(stamp).left(16);
}

QString duration(qint64 minutes)
{
    return u"%1:%2 Std."_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString range(int first, int last)
{
    return first == last ? QString::number(first) : u"%1–%2"_s.arg(first).arg(last);
}

// The trip that an edit put in place of `f`: made at the moment of the deletion, right after it.
const fahrt *replacementOf(const Fahrten &fahrten, const fahrt &f)
{
    if (!f.bolIsDeleted() || f.delzeitStamp() == 0 || f.delnachNumber() <= 0)
        return nullptr;
    const int next = f.delnachNumber() + 1;
    if (next > fahrten.Count())
        return nullptr;
    const fahrt *candidate = fahrten.Item(next);
    return candidate->erfasstStamp() == f.delzeitStamp() ? candidate : nullptr;
}

} // namespace

PlausibilityCheck::PlausibilityCheck(const Fahrten &fahrten, const Einstellungen &einstellungen)
    : PlausibilityCheck(fahrten, einstellungen, TripChain::verify(fahrten))
{
}

PlausibilityCheck::PlausibilityCheck(
    const Fahrten &fahrten, const Einstellungen &einstellungen, TripChain::State chain)
    : m_chain(std::move(chain))
{
    checkTimes(fahrten);
    checkBusinessTrips(fahrten);
    checkEntryDelays(fahrten);
    listHistory(fahrten);
    listChain(fahrten, einstellungen);
}

void PlausibilityCheck::add(Finding::Category category, QStringList ids, const QString &text)
{
    m_findings.append(Finding { category, std::move(ids), text });
}

int PlausibilityCheck::count(Finding::Category category) const
{
    return static_cast<int>(std::count_if(m_findings.begin(), m_findings.end(),
        [category](const Finding &f) { return f.category == category; }));
}

int PlausibilityCheck::exitStatus() const
{
    if (count(Finding::Chain) > 0)
        return 3;
    return count(Finding::Plausibility) > 0 ? 1 : 0;
}

void PlausibilityCheck::checkTimes(const Fahrten &fahrten)
{
    struct Span
    {
        qint64 from;
        qint64 to;
        const fahrt *trip;
    };
    std::vector<Span> spans;
    for (const fahrt &f : fahrten) {
        if (f.bolIsDeleted())
            continue;
        const auto from = moment(f.abfahrtsdatum(), f.abfahrtszeit());
        const auto to = moment(f.ankunftsdatum(), f.ankunftszeit());
        if (!from || !to)
            continue;
        const QString &id = f.fahrtID();
        if (*to < *from) {
            add(Finding::Plausibility, { id },
                u"Fahrt %1 kommt an (%2 %3), bevor sie abfährt (%4 %5)."_s.arg(
                    id, f.ankunftsdatum(), f.ankunftszeit(), f.abfahrtsdatum(), f.abfahrtszeit()));
            continue;
        }
        spans.push_back(Span { *from, *to, &f });
        const qint64 minutes = *to - *from;
        const auto km = kilometres(f.entfernung());
        if (!km || *km == 0)
            continue;
        if (minutes == 0)
            add(Finding::Plausibility, { id },
                u"Fahrt %1: %2 km ohne Fahrzeit (Abfahrt und Ankunft zur selben Minute)."_s.arg(
                    id, f.entfernung().trimmed()));
        else if (*km * 60 > qint64(maxSpeed) * minutes)
            add(Finding::Plausibility, { id },
                u"Fahrt %1: %2 km in %3 ergeben im Schnitt %4 km/h, mehr als %5 km/h."_s
                    .arg(id, f.entfernung().trimmed(), duration(minutes))
                    .arg(*km * 60 / minutes)
                    .arg(maxSpeed));
    }
    // One vehicle makes one trip at a time: a trip that departs before an earlier one arrived.
    std::stable_sort(
        spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    const Span *latest = nullptr;
    for (const Span &s : spans) {
        if (latest && s.from < latest->to)
            add(Finding::Plausibility, { latest->trip->fahrtID(), s.trip->fahrtID() },
                u"Fahrt %1 (%2 %3–%4 %5) überschneidet sich mit Fahrt %6 (ab %7 %8)."_s.arg(
                    latest->trip->fahrtID(), latest->trip->abfahrtsdatum(),
                    latest->trip->abfahrtszeit(), latest->trip->ankunftsdatum(),
                    latest->trip->ankunftszeit(), s.trip->fahrtID(), s.trip->abfahrtsdatum(),
                    s.trip->abfahrtszeit()));
        if (!latest || s.to > latest->to)
            latest = &s;
    }
}

void PlausibilityCheck::checkBusinessTrips(const Fahrten &fahrten)
{
    for (const fahrt &f : fahrten) {
        if (f.bolIsDeleted() || f.bolPrivat())
            continue;
        const QString &id = f.fahrtID();
        const auto km = kilometres(f.entfernung());
        if (km && *km == 0)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat die Entfernung 0 km."_s.arg(id));
        const bool noDestination = f.ankunftsort().trimmed().isEmpty();
        const bool noPurpose = f.zweck().trimmed().isEmpty();
        if (noDestination && noPurpose)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat weder Ziel noch Fahrtzweck."_s.arg(id));
        else if (noDestination)
            add(Finding::Plausibility, { id }, u"Geschäftsfahrt %1 hat kein Ziel."_s.arg(id));
        else if (noPurpose)
            add(Finding::Plausibility, { id },
                u"Geschäftsfahrt %1 hat keinen Fahrtzweck."_s.arg(id));
    }
}

void PlausibilityCheck::checkEntryDelays(const Fahrten &fahrten)
{
    // An edit keeps the entry time of the trip it replaces: correcting a trip is no late entry.
    std::vector<qint64> entered(static_cast<size_t>(fahrten.Count()) + 1, 0);
    for (int k = 1; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (entered[static_cast<size_t>(k)] == 0)
            entered[static_cast<size_t>(k)] = f.erfasstStamp();
        if (const fahrt *next = replacementOf(fahrten, f)) {
            const int at = next->fahrtID().toInt();
            if (at > k && at <= fahrten.Count())
                entered[static_cast<size_t>(at)] = entered[static_cast<size_t>(k)];
        }
    }
    int late = 0;
    qint64 longest = 0;
    QString longestId;
    for (int k = 1; k <= fahrten.Count(); ++k) {
        const fahrt &f = *fahrten.Item(k);
        if (f.bolIsDeleted())
            continue;
        const auto entry = storedTime(entered[static_cast<size_t>(k)]);
        // A departure without time counts from the end of its day.
        const auto departure = moment(f.abfahrtsdatum(),
            f.abfahrtszeit().trimmed().isEmpty() ? u"23:59"_s : f.abfahrtszeit());
        if (!entry || !departure)
            continue;
        const qint64 minutes = *entry - *departure;
        if (minutes <= qint64(maxEntryDelayDays) * 1440)
            continue;
        const qint64 days = minutes / 1440;
        ++late;
        if (days > longest) {
            longest = days;
            longestId = f.fahrtID();
        }
        add(Finding::Plausibility, { f.fahrtID() },
            u"Fahrt %1 vom %2 wurde erst am %3 erfasst, %4 Tage nach der Abfahrt."_s
                .arg(f.fahrtID(), f.abfahrtsdatum(), shortTime(entered[static_cast<size_t>(k)]))
                .arg(days));
    }
    if (late > 1)
        add(Finding::Plausibility, { longestId },
            u"%1 Fahrten wurden mehr als %2 Tage nach der Abfahrt erfasst; am längsten dauerte "
            u"es bei Fahrt %3 mit %4 Tagen."_s.arg(late)
                .arg(maxEntryDelayDays)
                .arg(longestId)
                .arg(longest));
}

void PlausibilityCheck::listHistory(const Fahrten &fahrten)
{
    for (const fahrt &f : fahrten) {
        if (!f.bolIsDeleted())
            continue;
        const QString &id = f.fahrtID();
        if (f.delzeitStamp() == 0) {
            add(Finding::History, { id },
                u"Fahrt %1 wurde gelöscht; wann, ist nicht bekannt."_s.arg(id));
        } else if (const fahrt *next = replacementOf(fahrten, f)) {
            add(Finding::History, { id, next->fahrtID() },
                u"Fahrt %1 am %2 geändert, neu als Fahrt %3."_s.arg(
                    id, shortTime(f.delzeitStamp()), next->fahrtID()));
        } else {
            add(Finding::History, { id },
                u"Fahrt %1 am %2 gelöscht."_s.arg(id, shortTime(f.delzeitStamp())));
        }
    }
}

void PlausibilityCheck::listChain(const Fahrten &fahrten, const Einstellungen &einstellungen)
{
    for (const TripChain::Break &b : m_chain.breaks)
        add(Finding::Chain, { b.fahrtID }, b.text);

    for (const TripChain::Sealing &s : TripChain::sealings(einstellungen))
        add(Finding::Note, { QString::number(s.first) },
            u"Fahrten %1 stammen aus der Zeit vor den Prüfzahlen und wurden am %2 versiegelt: "
            u"für sie belegt die Prüfkette nur, dass sie seitdem unverändert sind."_s.arg(
                range(s.first, s.last), s.time.left(16)));

    if (m_chain.tripsWithoutValue > 0) {
        int first = 0;
        for (int k = 1; k <= fahrten.Count() && first == 0; ++k)
            if (fahrten.Item(k)->pzValue() == 0)
                first = k;
        add(Finding::Note, { Fahrten::keyText(first) },
            m_chain.tripsWithoutValue == 1
                ? u"1 Fahrt hat noch keine Prüfzahl; sie erhält sie beim nächsten Speichern."_s
                : u"%1 Fahrten haben noch keine Prüfzahl; sie erhalten sie beim nächsten "
                  u"Speichern."_s.arg(m_chain.tripsWithoutValue));
    }
    if (m_chain.tripsWithoutEntryTime > 0) {
        int first = 0;
        for (int k = 1; k <= fahrten.Count() && first == 0; ++k)
            if (fahrten.Item(k)->erfasstStamp() == 0)
                first = k;
        add(Finding::Note, { Fahrten::keyText(first) },
            m_chain.tripsWithoutEntryTime == 1
                ? u"Bei 1 Fahrt ist nicht bekannt, wann sie erfasst wurde."_s
                : u"Bei %1 Fahrten ist nicht bekannt, wann sie erfasst wurden."_s.arg(
                    m_chain.tripsWithoutEntryTime));
    }
}

QString PlausibilityCheck::fingerprintLine() const
{
    if (m_chain.head == 0)
        return {};
    return u"Prüfsumme der Fahrten 1–%1: %2"_s.arg(m_chain.headPosition)
        .arg(CheckValue::grouped(ProofText::checkText(m_chain.head)));
}

QString PlausibilityCheck::categoryName(Finding::Category category)
{
    switch (category) {
    case Finding::Plausibility:
        return u"Auffälligkeit"_s;
    case Finding::History:
        return u"Änderung"_s;
    case Finding::Chain:
        return u"Prüfkette"_s;
    case Finding::Note:
        return u"Hinweis"_s;
    }
    return {};
}

QString fingerprintText(int count, quint64 value, const QDateTime &stand)
{
    return u"Prüfsumme der Fahrten 1–%1: %2 (Stand %3)"_s.arg(count).arg(
        CheckValue::grouped(ProofText::checkText(value)), stand.toString(u"dd.MM.yyyy hh:mm"_s));
}
