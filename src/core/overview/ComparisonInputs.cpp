/*
 * Turns the text a user types for the flat-rate comparison into checked values. Each reader
 * returns either a value or a German message saying why the text was refused. readMoney, readWayKm
 * and readDate parse amounts, the commute and the date. yearValue and withYearValue keep per-year
 * entries in one "year:value;year:value" string. stored combines these readers with the vehicle's
 * fields to build FlatRate::Inputs for one year, and gives nothing when price, drive, date or way
 * does not read.
 */
#include "overview/ComparisonInputs.h"

#include "model/KFZ.h"
#include "overview/OverviewFormat.h"

#include <QRegularExpression>
#include <map>

using namespace Qt::StringLiterals;

namespace ComparisonInputs {

Read<qint64> readMoney(const QString &text, const QString &what, qint64 maxCents)
{
    QString t = text.trimmed();
    // A trailing euro sign, with any spaces before it, is dropped so that "40.000 €" reads like
    // "40.000".
    if (t.endsWith(u'€'))
        t = t.chopped(1).trimmed();
    if (t.isEmpty())
        return { std::nullopt,
            u"%1 fehlt. Bitte geben Sie einen Betrag ein, z. B. 40.000,00."_s.arg(what) };
    // The integer part is either dotted groups of three after one to three leading digits, or
    // plain digits with no dots, so "4.00,00" and "40.0000" do not match. The sign is captured so
    // that a minus gets its own message.
    static const QRegularExpression form(u"^([-+]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d*))?$"_s);
    const QRegularExpressionMatch m = form.match(t);
    const QString maxText = OverviewFormat::money(maxCents);
    if (!m.hasMatch()) {
        // Anything other than digits, dots, commas, whitespace and signs gets the message about
        // allowed characters; otherwise only the grouping is wrong.
        static const QRegularExpression letters(u"[^\\d.,\\s+-]"_s);
        if (t.contains(letters)) {
            return { std::nullopt,
                u"%1 darf nur Ziffern enthalten, mit Tausenderpunkten und einem Komma vor den "
                u"Cent, z. B. 40.000,00 – „%2“ ist kein Betrag."_s.arg(what, text.trimmed()) };
        }
        return { std::nullopt,
            u"%1 „%2“ ist kein Betrag. Tausenderpunkte stehen in Dreiergruppen, das Komma vor "
            u"den Cent, z. B. 40.000,00."_s.arg(what, text.trimmed()) };
    }
    if (m.captured(1) == u"-"_s)
        return { std::nullopt, u"%1 darf nicht negativ sein."_s.arg(what) };
    const QString cents = m.captured(3);
    // A bare comma ("40,") reads as zero cents, but three or more decimals are refused rather than
    // rounded.
    if (cents.size() > 2)
        return { std::nullopt, u"%1 hat höchstens zwei Stellen nach dem Komma."_s.arg(what) };
    QString digits = m.captured(2);
    digits.remove(u'.');
    // Beyond the maximum already by its number of digits: no overflow on the way.
    if (digits.size() > 12)
        return { std::nullopt, u"%1 darf höchstens %2 betragen."_s.arg(what, maxText) };
    const qint64 value
        = digits.toLongLong() * 100 + (cents + u"00"_s.left(2 - cents.size())).toLongLong();
    if (value > maxCents)
        return { std::nullopt, u"%1 darf höchstens %2 betragen."_s.arg(what, maxText) };
    return { value, QString() };
}

Read<int> readWayKm(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return { 0, QString() };
    static const QRegularExpression form(u"^([-+]?)(\\d+)$"_s);
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) {
        return { std::nullopt,
            u"Die Entfernung zur Arbeit wird in ganzen Kilometern angegeben, nur mit Ziffern – "
            u"„%1“ ist keine solche Zahl."_s.arg(t) };
    }
    if (m.captured(1) == u"-"_s)
        return { std::nullopt, u"Die Entfernung zur Arbeit darf nicht negativ sein."_s };
    // toInt returns 0 for a number it cannot hold, so without the length check a very long digit
    // run would pass as 0 km.
    if (m.captured(2).size() > 6 || m.captured(2).toInt() > maxWayKm) {
        return { std::nullopt,
            u"Die Entfernung zur Arbeit darf höchstens %1 km betragen."_s.arg(
                OverviewFormat::grouped(qint64 { maxWayKm })) };
    }
    return { m.captured(2).toInt(), QString() };
}

Read<QDate> readDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return { std::nullopt,
            u"Das Datum der Erstzulassung oder Anschaffung fehlt (TT.MM.JJJJ)."_s };
    }
    const QDate d = QDate::fromString(t, u"dd.MM.yyyy"_s);
    // An impossible day such as 31.02.2023 also yields an invalid date.
    if (!d.isValid()) {
        return { std::nullopt,
            u"Das Datum der Erstzulassung oder Anschaffung „%1“ ist kein gültiges Datum; bitte "
            u"in der Form TT.MM.JJJJ eingeben, z. B. 01.03.2022."_s.arg(t) };
    }
    if (d.year() < 1990) {
        return { std::nullopt,
            u"Das Datum der Erstzulassung oder Anschaffung muss nach 1989 liegen."_s };
    }
    return { d, QString() };
}

QString moneyText(qint64 cents)
{
    // No thousands dots and always two cent digits: 4000050 gives "40000,50", a form readMoney
    // reads back.
    return u"%1,%2"_s.arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// The map keeps the years sorted, and a repeated year keeps its last value.
std::map<int, QString> yearValues(const QString &field)
{
    std::map<int, QString> values;
    for (const QString &pair : field.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = pair.indexOf(u':');
        bool ok = false;
        const int year = pair.left(colon).toInt(&ok);
        // Pairs with no colon (-1), nothing before it (0) or a non-numeric year are skipped.
        if (colon > 0 && ok)
            values[year] = pair.mid(colon + 1);
    }
    return values;
}

} // namespace

QString yearValue(const QString &field, int year)
{
    const auto values = yearValues(field);
    const auto it = values.find(year);
    return it == values.end() ? QString() : it->second;
}

QString withYearValue(const QString &field, int year, const QString &value)
{
    auto values = yearValues(field);
    if (value.isEmpty())
        values.erase(year);
    else
        values[year] = value;
    // Rebuilding from the map drops malformed pairs and sorts by year: ("2024:5;2023:7", 2025,
    // "3") gives "2023:7;2024:5;2025:3".
    QStringList pairs;
    for (const auto &[y, v] : values)
        pairs << u"%1:%2"_s.arg(y).arg(v);
    return pairs.join(u';');
}

std::optional<FlatRate::Inputs> stored(const KFZ &kfz, int year)
{
    FlatRate::Inputs in;
    const auto price = readMoney(kfz.listenpreis(), u"Der Bruttolistenpreis"_s, maxListPriceCents);
    // An empty drive counts as combustion; an unknown name gives no drive and fails the check
    // below.
    const auto antrieb = kfz.antrieb().isEmpty() ? FlatRate::Antrieb::Verbrenner
                                                 : FlatRate::antriebFromName(kfz.antrieb());
    const auto date = readDate(kfz.erstzulassung());
    const auto way = readWayKm(kfz.arbeitsweg());
    // An empty way reads as 0 km and passes; an empty price or date does not.
    if (!price.value || !antrieb || !date.value || !way.value)
        return std::nullopt;
    in.listPriceCents = *price.value;
    in.antrieb = *antrieb;
    in.acquired = *date.value;
    in.wayKm = *way.value;
    bool ok = false;
    const int months = yearValue(kfz.nutzmonate(), year).toInt(&ok);
    // A missing or non-numeric entry, or one outside 1..12, falls back to the whole year.
    in.months = ok && months >= 1 && months <= 12 ? months : 12;
    const QString costs = yearValue(kfz.jahreskosten(), year);
    if (!costs.isEmpty()) {
        const auto c = readMoney(costs, u"Die Gesamtkosten"_s, maxCostsCents);
        // Costs that do not read count as 0 rather than rejecting the inputs.
        in.costsCents = c.value.value_or(0);
    }
    return in;
}

} // namespace ComparisonInputs
