/*
 * Turns the record lines of a logbook file into settings, driver, vehicle, trip and template
 * objects. Each reader takes the line's Windows-1252 bytes, gets the record's fields with
 * findFields and checks with requireAll that all of them are present. It then converts numbers and
 * dates, and returns a failure naming the field when a value does not parse. Extra fields after a
 * record's own (seal state, vehicle comparison inputs, trip proof values and source) are read with
 * forEachField, only where a field starts. The modFiles::parse* functions encode a single text
 * line to bytes and give it a fresh TextPool::Access.
 */
#include "storage/RecordParsers.h"

#include "model/Einstellungen.h"
#include "model/FahrtVorlage.h"
#include "model/KFZ.h"
#include "model/Person.h"
#include "model/ProofText.h"
#include "model/fahrt.h"
#include "storage/RecordFields.h"
#include "storage/Windows1252.h"
#include "storage/modFiles.h"

using namespace Qt::StringLiterals;
using FieldValues::isOne;
using FieldValues::parseNumber16;

namespace {

// Checks the fields in the order of names, so the message names the first missing one.
template <std::size_t N>
Result requireAll(const std::array<FieldHit, N> &hits, const FieldNames<N> &names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!hits[i].found)
            return Result::failure(u"Im Datensatz fehlt das Feld \"%1\"."_s.arg(names[i]));
    }
    return Result::success();
}

Result badNumber(QByteArrayView value, QLatin1StringView field)
{
    return Result::failure(
        u"Der Wert \"%1\" im Feld \"%2\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
            Windows1252::decode(value), field));
}

Result badDate(QByteArrayView value, QLatin1StringView field)
{
    return Result::failure(u"Der Wert \"%1\" im Feld \"%2\" ist kein gültiges Datum."_s.arg(
        Windows1252::decode(value), field));
}

// Entry and deletion times and check values that follow a trip's own fields. They count only
// where a field starts, so a purpose that reads "pz=..." is no check value. A value that
// does not read is taken as absent, and the check values then show the change.
// fn(name, value) for every "name=value" field of `fields`, where a field starts.
template <typename Fn> void forEachField(QByteArrayView fields, Fn &&fn)
{
    while (!fields.isEmpty()) {
        const qsizetype bar = fields.indexOf('|');
        const QByteArrayView field = bar < 0 ? fields : fields.first(bar);
        fields = bar < 0 ? QByteArrayView() : fields.sliced(bar + 1);
        // A part without "=" is skipped. A value may itself hold "=": "a=b=c" gives the name "a"
        // and the value "b=c".
        const qsizetype eq = field.indexOf('=');
        if (eq >= 0)
            fn(field.first(eq), field.sliced(eq + 1));
    }
}

void readProofFields(QByteArrayView fields, fahrt &out)
{
    using F = fahrt::ProofField;
    using RecordFieldScan::sameName;
    // Nearly every trip of a sealed logbook: "erf=dd.mm.yyyy hh:mm:ss|pz=<16 hex digits>".
    // Read in place; the parsers check every character, so a value with a "|" or "=" in it
    // reads as absent here just as field by field.
    constexpr qsizetype stampAt = 4, pzAt = stampAt + 19 + 1 + 3;
    // The layout is traced as follows: stampAt = 4 after "erf=" and the stamp takes 19 characters.
    // The "|" is at 23, "pz=" spans 24 to 26, and pzAt = 4 + 19 + 1 + 3 = 27. The whole view is
    // therefore exactly 27 + 16 = 43 bytes.
    if (fields.size() == pzAt + 16 && fields.startsWith("erf=") && fields[pzAt - 4] == '|'
        && fields.sliced(pzAt - 3, 3) == "pz=") {
        out.setErfasstStamp(ProofText::parseStamp(fields.sliced(stampAt, 19)));
        out.setPzValue(ProofText::parseCheck(fields.sliced(pzAt, 16)));
        return;
    }
    // Any other shape is read field by field. Unknown names are ignored, and a repeated name sets
    // its value again, so the later one is kept.
    forEachField(fields, [&out](QByteArrayView name, QByteArrayView value) {
        if (sameName(name, F::names[F::Erf]))
            out.setErfasstStamp(ProofText::parseStamp(value));
        else if (sameName(name, F::names[F::Pz]))
            out.setPzValue(ProofText::parseCheck(value));
        else if (sameName(name, F::names[F::Delzeit]))
            out.setDelzeitStamp(ProofText::parseStamp(value));
        else if (sameName(name, F::names[F::Delnach]))
            out.setDelnachNumber(ProofText::parseNumber(value));
        else if (sameName(name, F::names[F::Delkz]))
            out.setDelkzValue(ProofText::parseCheck(value));
        else if (sameName(name, fahrt::sourceFieldName))
            out.setQuelle(Windows1252::decode(value));
    });
}

// For the single-line parsers: a record line of the file is Windows-1252 text.
template <typename Record, typename Reader>
Result readText(QStringView line, Record &out, Reader reader)
{
    // Each call builds its own byte copy and text pool, which last only for this one line.
    const QByteArray bytes = Windows1252::encode(line);
    TextPool::Access strings;
    return reader(bytes, out, strings);
}

} // namespace

namespace RecordParsers {

Result readEinstellungen(QByteArrayView line, Einstellungen &out, TextPool::Access &strings)
{
    using F = Einstellungen::Field;
    const auto f = findFields<F::names>(line);
    if (Result r = requireAll(f, F::names); !r)
        return r;
    // Both numbers are checked before any setter runs, so a refused line leaves out as it was.
    const auto ab = parseNumber16(f[F::Diaetab].value);
    if (!ab)
        return badNumber(f[F::Diaetab].value, F::names[F::Diaetab]);
    const auto abh = parseNumber16(f[F::Diaetabh].value);
    if (!abh)
        return badNumber(f[F::Diaetabh].value, F::names[F::Diaetabh]);
    out.setBeschreibung(strings.text(f[F::Beschreibung].value));
    out.setDiaetAbEntfernung(*ab);
    out.setDiaetAbStunden(*abh);
    out.setDiaetstundenBerechnen(isOne(f[F::Diaethber].value));
    out.setProfModus(isOne(f[F::Profmod].value));
    // Only where a field starts, as a description may hold the text.
    forEachField(line, [&out](QByteArrayView name, QByteArrayView value) {
        if (RecordFieldScan::sameName(name, F::versiegelt))
            out.setVersiegelt(Windows1252::decode(value));
        else if (RecordFieldScan::sameName(name, F::ereignisse))
            out.setEreignisse(Windows1252::decode(value));
        else if (RecordFieldScan::sameName(name, F::kettenkopf))
            out.setKettenkopf(Windows1252::decode(value));
    });
    return Result::success();
}

Result readPerson(QByteArrayView line, Person &out, TextPool::Access &strings)
{
    using F = Person::Field;
    const auto f = findFields<F::names>(line);
    if (Result r = requireAll(f, F::names); !r)
        return r;
    out.setFirma(strings.text(f[F::Firma].value));
    out.setVorname(strings.text(f[F::Vorname].value));
    out.setNachname(strings.text(f[F::Nachname].value));
    out.setPlz(strings.text(f[F::Plz].value));
    out.setOrt(strings.text(f[F::Ort].value));
    out.setLand(strings.text(f[F::Land].value));
    out.setTelefon(strings.text(f[F::Tel].value));
    return Result::success();
}

Result readKFZ(QByteArrayView line, KFZ &out, TextPool::Access &strings)
{
    using F = KFZ::Field;
    QByteArrayView rest;
    // Here rest is either what follows the vehicle's own fields or, when they are not in order,
    // the whole line. The comparison names are then looked for in it.
    const auto f = findFields<F::names>(line, rest);
    if (Result r = requireAll(f, F::names); !r)
        return r;
    // The comparison inputs count only where a field starts: a plate that reads
    // "antrieb=..." sets nothing.
    using C = KFZ::ComparisonField;
    forEachField(rest, [&](QByteArrayView name, QByteArrayView value) {
        // The text is built only for a name that matched.
        const auto text = [&] { return QString(strings.text(value)); };
        if (RecordFieldScan::sameName(name, C::names[C::Listenpreis]))
            out.setListenpreis(text());
        else if (RecordFieldScan::sameName(name, C::names[C::Antrieb]))
            out.setAntrieb(text());
        else if (RecordFieldScan::sameName(name, C::names[C::Erstzulassung]))
            out.setErstzulassung(text());
        else if (RecordFieldScan::sameName(name, C::names[C::Arbeitsweg]))
            out.setArbeitsweg(text());
        else if (RecordFieldScan::sameName(name, C::names[C::Nutzmonate]))
            out.setNutzmonate(text());
        else if (RecordFieldScan::sameName(name, C::names[C::Kosten]))
            out.setJahreskosten(text());
    });
    out.setKfzID(strings.text(f[F::Id].value));
    out.setAnfangsKM(strings.text(f[F::Anfkm].value));
    out.setAusgestelltAm(strings.text(f[F::AusgDat].value));
    out.setAusstellungsbehoerde(strings.text(f[F::AusBeh].value));
    out.setIstStandard(isOne(f[F::Standard].value));
    out.setKennzeichen(strings.text(f[F::Kennzeichen].value));
    out.setZulassungsdatum(strings.text(f[F::ZulDat].value));
    return Result::success();
}

Result readFahrt(QByteArrayView line, fahrt &out, qint16 &id, TextPool::Access &strings,
    FieldValues::TripDates &dates)
{
    using F = fahrt::Field;
    QByteArrayView rest;
    const auto f = findFields<F::names>(line, rest);
    // This runs before the required-field check, so proof values and the source are already stored
    // in out when a line is refused below.
    readProofFields(rest, out);
    if (Result r = requireAll(f, F::names); !r)
        return r;
    const auto number = parseNumber16(f[F::Id].value);
    if (!number) {
        return Result::failure(
            u"Die Fahrtnummer \"%1\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
                Windows1252::decode(f[F::Id].value)));
    }
    // The number is passed back through id rather than stored in out. parseFahrt turns it into the
    // trip's FahrtID.
    id = *number;
    // Copies into the moving setters: one reference count change per value, no call.
    const QString *ab = dates.get(f[F::Abdat].value, strings);
    if (!ab)
        return badDate(f[F::Abdat].value, F::names[F::Abdat]);
    out.setAbfahrtsdatum(QString(*ab));
    const QString *an = dates.get(f[F::Andat].value, strings);
    if (!an)
        return badDate(f[F::Andat].value, F::names[F::Andat]);
    out.setAnkunftsdatum(QString(*an));
    out.setAbfahrtsort(QString(strings.text(f[F::Abort].value)));
    out.setAbfahrtszeit(QString(strings.text(f[F::Abzeit].value)));
    out.setAnkunftsort(QString(strings.text(f[F::Anort].value)));
    out.setAnkunftszeit(QString(strings.text(f[F::Anzeit].value)));
    out.setBolPrivat(isOne(f[F::Priv].value));
    out.setEntfernung(QString(strings.text(f[F::Entf].value)));
    out.setZweck(QString(strings.text(f[F::Zweck].value)));
    out.setBolIsDeleted(isOne(f[F::Del].value));
    // The sort key is built from the departure date and time already stored in out, so it must
    // come after their setters.
    out.setSortString(FieldValues::sortKey(out.abfahrtsdatum(), out.abfahrtszeit()));
    return Result::success();
}

Result readVorlage(QByteArrayView line, FahrtVorlage &out, TextPool::Access &strings)
{
    using F = FahrtVorlage::Field;
    const auto f = findFields<F::names>(line);
    if (Result r = requireAll(f, F::names); !r)
        return r;
    // The template's own reader, so that whatever a template writes reads back.
    const auto ab = dateValueFromText(Windows1252::decode(f[F::Abdat].value));
    if (!ab)
        return badDate(f[F::Abdat].value, F::names[F::Abdat]);
    const auto an = dateValueFromText(Windows1252::decode(f[F::Andat].value));
    if (!an)
        return badDate(f[F::Andat].value, F::names[F::Andat]);
    out.setVorlagenID(strings.text(f[F::Id].value));
    out.setAbfahrtsdatum(*ab);
    out.setAbfahrtsort(strings.text(f[F::Abort].value));
    out.setAbfahrtszeit(strings.text(f[F::Abzeit].value));
    out.setAnkunftsdatum(*an);
    out.setAnkunftsort(strings.text(f[F::Anort].value));
    out.setAnkunftszeit(strings.text(f[F::Anzeit].value));
    out.setBolPrivat(isOne(f[F::Priv].value));
    out.setEntfernung(strings.text(f[F::Entf].value));
    out.setZweck(strings.text(f[F::Zweck].value));
    return Result::success();
}

} // namespace RecordParsers

namespace modFiles {

Result parseEinstellungen(QStringView line, Einstellungen &out)
{
    return readText(line, out, RecordParsers::readEinstellungen);
}

Result parsePerson(QStringView line, Person &out)
{
    return readText(line, out, RecordParsers::readPerson);
}

Result parseKFZ(QStringView line, KFZ &out)
{
    return readText(line, out, RecordParsers::readKFZ);
}

Result parseFahrt(QStringView line, fahrt &out)
{
    // A fresh TripDates is created for each line here, and id is read only when the line was
    // accepted.
    qint16 id = 0;
    FieldValues::TripDates dates;
    const Result r = readText(line, out, [&](QByteArrayView l, fahrt &f, TextPool::Access &s) {
        return RecordParsers::readFahrt(l, f, id, s, dates);
    });
    // The FahrtID is set only on success, as the decimal text of the number; for example, id -5
    // gives "-5".
    if (r)
        out.setFahrtID(QString::number(id));
    return r;
}

Result parseVorlage(QStringView line, FahrtVorlage &out)
{
    return readText(line, out, RecordParsers::readVorlage);
}

} // namespace modFiles
