#include "storage/modFiles.h"

#include "common/Clock.h"
#include "common/Prompter.h"
#include "model/LogbookListener.h"
#include "model/OpenLogbook.h"
#include "model/ProofText.h"
#include "proof/TripChain.h"
#include "storage/FileTools.h"
#include "storage/LogbookLineReader.h"
#include "storage/TextPool.h"
#include "storage/Windows1252.h"
#include "storage/modCrypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr auto kSettings = "settings"_L1;
constexpr auto kPerson = "person"_L1;
constexpr auto kCar = "car"_L1;
constexpr auto kTemplates = "templates"_L1;
constexpr auto kVoyages = "voyages"_L1;

// ---------------------------------------------------------------------------
// Record lines are parsed as the file's Windows-1252 bytes; only values become text.

using Names = QByteArrayView;

struct FieldHit
{
    QByteArrayView value;
    bool found = false;
};

bool isCutDateField(QByteArrayView name)
{
    return name == "abdat" || name == "andat";
}

QByteArrayView cutDateValue(QByteArrayView value)
{
    if (value.size() > 8 && value.at(8) == ' ')
        return value.first(8);
    return value;
}

// Where "name=" starts a field of the line; failing that, its first occurrence anywhere.
// A value the user typed may hold "del=1" or "abzeit=23:59": preferring the field start
// keeps such text from overriding the real field, while lines that have the name only
// inside a longer one (abort= for ort, xprint= for print) still give a value.
template <typename View, typename Char>
qsizetype fieldNameAt(View text, View name, Char eq, Char sep)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    qsizetype first = -1;
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        if (at + len >= n || text.at(at + len) != eq)
            continue;
        if (at == 0 || text.at(at - 1) == sep)
            return at;
        if (first < 0)
            first = at;
    }
    return first;
}

// "name=" as getFieldValue searches it.
FieldHit findField(QByteArrayView text, QByteArrayView name)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    const qsizetype at = fieldNameAt(text, name, '=', '|');
    if (at < 0)
        return {};
    const qsizetype start = at + len + 1;
    qsizetype end = text.indexOf('|', start);
    if (end < 0)
        end = n;
    QByteArrayView value = text.sliced(start, end - start);
    if (isCutDateField(name))
        value = cutDateValue(value);
    return { value, true };
}

// All fields of one record in a single pass. Gives what findField gives for each name:
// when every "=" in the line ends a field name and every field name is one of `names`,
// "name=" can only occur at the start of a field of that name, because no name of a
// record ends with another name of the same record. Any other line takes the slow road.
// Field names are a few letters; a plain loop beats a call to memcmp per field.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.data()[i] != b.data()[i])
            return false;
    }
    return true;
}

// Positions of the "|" and "=" characters of a line, in order, and of a final "|" at its end.
// Sixteen bytes at a time where SSE2 is there; record lines are mostly plain text.
void separators(QByteArrayView line, std::vector<qsizetype> &out)
{
    out.clear();
    const char *p = line.data();
    const qsizetype n = line.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|');
    const __m128i eq = _mm_set1_epi8('=');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, bar), _mm_cmpeq_epi8(chunk, eq))));
        while (mask) {
            out.push_back(i + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '|' || p[i] == '=')
            out.push_back(i);
    }
    out.push_back(n);
}

// Where the "|" characters of a line stand, if there are exactly `count` of them.
bool barsExactly(QByteArrayView line, qsizetype *bars, std::size_t count)
{
    const char *p = line.data();
    const qsizetype n = line.size();
    std::size_t found = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, bar)));
        while (mask) {
            if (found == count)
                return false;
            bars[found++] = i + __builtin_ctz(mask);
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '|') {
            if (found == count)
                return false;
            bars[found++] = i;
        }
    }
    return found == count;
}

// The first `max` "|" characters of a line; returns how many there are, at most `max`.
std::size_t barsUpTo(QByteArrayView line, qsizetype *bars, std::size_t max)
{
    const char *p = line.data();
    const qsizetype n = line.size();
    std::size_t found = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|');
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, bar)));
        while (mask) {
            bars[found++] = i + __builtin_ctz(mask);
            if (found == max)
                return found;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == '|') {
            bars[found++] = i;
            if (found == max)
                return found;
        }
    }
    return found;
}

constexpr bool isCutDateName(Names name)
{
    const std::string_view s(name.data(), static_cast<std::size_t>(name.size()));
    return s == "abdat" || s == "andat";
}

// The line as the program writes it: exactly the record's fields, in order, each
// "name=value". Then each field's value runs from its "=" to the next "|", which is what
// the general lookup gives too. The names are constants here, so each check compiles to
// a few compares.
// With `tail`, more fields may follow the record's own: *tail is set to what follows them.
template <const auto &names, std::size_t... K>
bool fieldsInOrder(QByteArrayView line, std::array<FieldHit, sizeof...(K)> &hits,
    std::index_sequence<K...>, QByteArrayView *tail = nullptr)
{
    constexpr std::size_t N = sizeof...(K);
    qsizetype bars[N];
    bool more = false;
    if (tail) {
        const std::size_t found = barsUpTo(line, bars, N);
        if (found < N - 1)
            return false;
        more = found == N;
        *tail = more ? line.sliced(bars[N - 1] + 1) : QByteArrayView();
    } else if (!barsExactly(line, bars, N - 1)) {
        return false;
    }
    if (!more)
        bars[N - 1] = line.size();
    const char *p = line.data();
    qsizetype start = 0;
    const auto field = [&]<std::size_t k>(std::integral_constant<std::size_t, k>) {
        constexpr qsizetype len = names[k].size();
        const qsizetype stop = bars[k];
        if (stop - start <= len || p[start + len] != '=')
            return false;
        for (qsizetype i = 0; i < len; ++i) {
            if (p[start + i] != names[k].data()[i])
                return false;
        }
        QByteArrayView value(p + start + len + 1, stop - start - len - 1);
        if constexpr (isCutDateName(names[k]))
            value = cutDateValue(value);
        hits[k] = { value, true };
        start = stop + 1;
        return true;
    };
    return (field(std::integral_constant<std::size_t, K> {}) && ...);
}

template <const auto &names> auto findFields(QByteArrayView line)
{
    constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(names)>>;
    std::array<FieldHit, N> hits {};
    if (fieldsInOrder<names>(line, hits, std::make_index_sequence<N> {}))
        return hits;
    hits = {};
    thread_local std::vector<qsizetype> seps;
    separators(line, seps);
    const char *p = line.data();
    const qsizetype n = line.size();
    qsizetype fieldStart = 0;
    qsizetype eq = -1;
    std::size_t expected = 0; // fields normally stand in the order of `names`
    bool fast = true;
    for (const qsizetype i : seps) {
        if (i < n && p[i] == '=') {
            if (eq >= 0) {
                fast = false;
                break;
            }
            eq = i;
            continue;
        }
        if (eq >= 0) {
            const QByteArrayView name(p + fieldStart, eq - fieldStart);
            std::size_t k = N;
            if (expected < N && sameName(name, names[expected])) {
                k = expected;
            } else {
                for (std::size_t j = 0; j < N; ++j) {
                    if (sameName(name, names[j])) {
                        k = j;
                        break;
                    }
                }
            }
            if (k == N) {
                fast = false;
                break;
            }
            if (!hits[k].found) {
                QByteArrayView value(p + eq + 1, i - eq - 1);
                if (isCutDateName(names[k]))
                    value = cutDateValue(value);
                hits[k] = { value, true };
            }
            expected = k + 1;
        }
        fieldStart = i + 1;
        eq = -1;
    }
    if (!fast) {
        for (std::size_t i = 0; i < N; ++i)
            hits[i] = findField(line, names[i]);
    }
    return hits;
}

QString nameText(QByteArrayView name)
{
    return QString::fromLatin1(name);
}

template <std::size_t N>
Result requireAll(const std::array<FieldHit, N> &hits, const std::array<Names, N> &names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!hits[i].found)
            return Result::failure(
                u"Im Datensatz fehlt das Feld \"%1\"."_s.arg(nameText(names[i])));
    }
    return Result::success();
}

Result badNumber(QByteArrayView value, QByteArrayView field)
{
    return Result::failure(
        u"Der Wert \"%1\" im Feld \"%2\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
            Windows1252::decode(value), nameText(field)));
}

Result badDate(QByteArrayView value, QByteArrayView field)
{
    return Result::failure(u"Der Wert \"%1\" im Feld \"%2\" ist kein gültiges Datum."_s.arg(
        Windows1252::decode(value), nameText(field)));
}

// ---------------------------------------------------------------------------
// Numbers and dates

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads minDigits..maxDigits digits at `pos` (no more may follow); advances `pos`.
std::optional<int> readDigits(QByteArrayView s, qsizetype &pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < s.size() && count < maxDigits && isDigit(s.at(pos))) {
        value = value * 10 + (s.at(pos) - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits || (pos < s.size() && isDigit(s.at(pos))))
        return std::nullopt;
    return value;
}

QByteArrayView trimSpaces(QByteArrayView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == ' ')
        ++b;
    while (e > b && s.at(e - 1) == ' ')
        --e;
    return s.sliced(b, e - b);
}

// "h:mm" or "hh:mm", optionally ":ss".
bool isTimeOfDay(QByteArrayView s)
{
    qsizetype pos = 0;
    const auto h = readDigits(s, pos, 1, 2);
    if (!h || pos >= s.size() || s.at(pos) != ':')
        return false;
    ++pos;
    const auto m = readDigits(s, pos, 2, 2);
    if (!m)
        return false;
    int sec = 0;
    if (pos < s.size()) {
        if (s.at(pos) != ':')
            return false;
        ++pos;
        const auto ss = readDigits(s, pos, 2, 2);
        if (!ss || pos != s.size())
            return false;
        sec = *ss;
    }
    return *h <= 23 && *m <= 59 && sec <= 59;
}

// day.month.year, optionally followed by a time of day, which is dropped.
std::optional<QDate> parseDate(QByteArrayView text)
{
    const QByteArrayView s = trimSpaces(text);
    qsizetype pos = 0;
    const auto d = readDigits(s, pos, 1, 2);
    if (!d || pos >= s.size() || s.at(pos) != '.')
        return std::nullopt;
    ++pos;
    const auto m = readDigits(s, pos, 1, 2);
    if (!m || pos >= s.size() || s.at(pos) != '.')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    auto y = readDigits(s, pos, 2, 4);
    if (!y || (pos - yearStart) == 3)
        return std::nullopt;
    if (pos - yearStart == 2)
        *y += (*y < 30) ? 2000 : 1900;
    if (!QDate::isValid(*y, *m, *d))
        return std::nullopt;
    if (pos < s.size() && (s.at(pos) != ' ' || !isTimeOfDay(trimSpaces(s.sliced(pos)))))
        return std::nullopt;
    return QDate(*y, *m, *d);
}

std::optional<qint16> parseNumber16(QByteArrayView text)
{
    const QByteArrayView s = trimSpaces(text);
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s.at(pos) == '-' || s.at(pos) == '+')) {
        negative = s.at(pos) == '-';
        ++pos;
    }
    if (pos >= s.size())
        return std::nullopt;
    int value = 0;
    for (; pos < s.size(); ++pos) {
        if (!isDigit(s.at(pos)))
            return std::nullopt;
        value = value * 10 + (s.at(pos) - '0');
        if (value > 32768)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 32767)
        return std::nullopt;
    return static_cast<qint16>(value);
}

// dd.mm.yyyy without going through QDate::toString, which is slow in a 32,767-trip load.
QString formatDate(QDate date)
{
    QString out(10, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const int d = date.day();
    const int m = date.month();
    const int y = date.year();
    p[0] = char16_t(u'0' + d / 10);
    p[1] = char16_t(u'0' + d % 10);
    p[2] = u'.';
    p[3] = char16_t(u'0' + m / 10);
    p[4] = char16_t(u'0' + m % 10);
    p[5] = u'.';
    p[6] = char16_t(u'0' + (y / 1000) % 10);
    p[7] = char16_t(u'0' + (y / 100) % 10);
    p[8] = char16_t(u'0' + (y / 10) % 10);
    p[9] = char16_t(u'0' + y % 10);
    return out;
}

// A date already in the stored form dd.mm.yyyy (the common case).
bool isStoredFormDate(QByteArrayView v)
{
    if (v.size() != 10 || v.at(2) != '.' || v.at(5) != '.')
        return false;
    for (int i : { 0, 1, 3, 4, 6, 7, 8, 9 }) {
        if (!isDigit(v.at(i)))
            return false;
    }
    const auto num = [&](int at, int len) {
        int r = 0;
        for (int i = at; i < at + len; ++i)
            r = r * 10 + (v.at(i) - '0');
        return r;
    };
    return QDate::isValid(num(6, 4), num(3, 2), num(0, 2));
}

// A trip date as stored: dd.mm.yyyy. Trips of one day follow each other and mostly arrive
// on the day they start, so the last date read is remembered and the pool is only asked
// when it changes.
class TripDates
{
public:
    // Valid until the next call; nullptr when the value is no date.
    const QString *get(QByteArrayView value, TextPool::Access &texts)
    {
        const auto n = static_cast<std::size_t>(value.size());
        if (n != 0 && n == m_lastSize && memcmp(value.data(), m_last, n) == 0)
            return &m_lastText;
        if (isStoredFormDate(value)) {
            m_lastText = texts.text(value);
        } else if (const auto date = parseDate(value)) {
            m_lastText = texts.text(Windows1252::encode(formatDate(*date)));
        } else {
            return nullptr;
        }
        m_lastSize = n <= sizeof(m_last) ? n : 0;
        memcpy(m_last, value.data(), m_lastSize);
        return &m_lastText;
    }

private:
    char m_last[32];
    std::size_t m_lastSize = 0;
    QString m_lastText;
};

// getSortableStringForDate for a date in the stored form, built in one allocation:
// "20", the year's last two digits, month, day, then the time's first and last two characters.
QString sortKey(const QString &date, const QString &time)
{
    const QStringView t(time);
    const QStringView hour = t.first(qMin<qsizetype>(2, t.size()));
    const QStringView minute = t.last(qMin<qsizetype>(2, t.size()));
    QString key(8 + hour.size() + minute.size(), Qt::Uninitialized);
    QChar *k = key.data();
    const QChar *d = date.constData();
    k[0] = u'2';
    k[1] = u'0';
    k[2] = d[8];
    k[3] = d[9];
    k[4] = d[3];
    k[5] = d[4];
    k[6] = d[0];
    k[7] = d[1];
    std::copy(hour.begin(), hour.end(), k + 8);
    std::copy(minute.begin(), minute.end(), k + 8 + hour.size());
    return key;
}

// ---------------------------------------------------------------------------
// Record parsers on bytes

constexpr std::array<Names, 5> kSettingsNames { "profmod", "beschreibung", "diaetab", "diaetabh",
    "diaethber" };
constexpr std::array<Names, 7> kPersonNames { "firma", "vorname", "nachname", "plz", "ort", "land",
    "tel" };
constexpr std::array<Names, 7> kCarNames { "id", "anfkm", "ausgDat", "ausBeh", "standard",
    "kennzeichen", "zulDat" };
constexpr std::array<Names, 10> kTemplateNames { "id", "abdat", "abort", "abzeit", "andat", "anort",
    "anzeit", "priv", "entf", "zweck" };
constexpr std::array<Names, 11> kTripNames { "id", "abdat", "abort", "abzeit", "andat", "anort",
    "anzeit", "priv", "entf", "zweck", "del" };

bool isOne(QByteArrayView v)
{
    return v.size() == 1 && v.front() == '1';
}

Result readEinstellungen(QByteArrayView line, Einstellungen &out, TextPool::Access &strings)
{
    const auto &names = kSettingsNames;
    const auto f = findFields<kSettingsNames>(line);
    if (Result r = requireAll(f, names); !r)
        return r;
    const auto ab = parseNumber16(f[2].value);
    if (!ab)
        return badNumber(f[2].value, names[2]);
    const auto abh = parseNumber16(f[3].value);
    if (!abh)
        return badNumber(f[3].value, names[3]);
    out.setBeschreibung(strings.text(f[1].value));
    out.setDiaetAbEntfernung(*ab);
    out.setDiaetAbStunden(*abh);
    out.setDiaetstundenBerechnen(isOne(f[4].value));
    out.setProfModus(isOne(f[0].value));
    // Only where a field starts, as a description may hold the text.
    QByteArrayView rest = line;
    while (!rest.isEmpty()) {
        const qsizetype bar = rest.indexOf('|');
        const QByteArrayView field = bar < 0 ? rest : rest.first(bar);
        rest = bar < 0 ? QByteArrayView() : rest.sliced(bar + 1);
        if (field.startsWith("versiegelt="))
            out.setVersiegelt(Windows1252::decode(field.sliced(11)));
    }
    return Result::success();
}

Result readPerson(QByteArrayView line, Person &out, TextPool::Access &strings)
{
    const auto f = findFields<kPersonNames>(line);
    if (Result r = requireAll(f, kPersonNames); !r)
        return r;
    out.setFirma(strings.text(f[0].value));
    out.setVorname(strings.text(f[1].value));
    out.setNachname(strings.text(f[2].value));
    out.setPlz(strings.text(f[3].value));
    out.setOrt(strings.text(f[4].value));
    out.setLand(strings.text(f[5].value));
    out.setTelefon(strings.text(f[6].value));
    return Result::success();
}

Result readKFZ(QByteArrayView line, KFZ &out, TextPool::Access &strings)
{
    const auto f = findFields<kCarNames>(line);
    if (Result r = requireAll(f, kCarNames); !r)
        return r;
    out.setKfzID(strings.text(f[0].value));
    out.setAnfangsKM(strings.text(f[1].value));
    out.setAusgestelltAm(strings.text(f[2].value));
    out.setAusstellungsbehoerde(strings.text(f[3].value));
    out.setIstStandard(isOne(f[4].value));
    out.setKennzeichen(strings.text(f[5].value));
    out.setZulassungsdatum(strings.text(f[6].value));
    return Result::success();
}

// Entry and deletion times and check values that follow a trip's own fields. They count only
// where a field starts, so a purpose that reads "pz=..." is no check value. A value that
// does not read is taken as absent, and the check values then show the change.
void readProofFields(QByteArrayView fields, fahrt &out)
{
    while (!fields.isEmpty()) {
        const qsizetype bar = fields.indexOf('|');
        const QByteArrayView field = bar < 0 ? fields : fields.first(bar);
        fields = bar < 0 ? QByteArrayView() : fields.sliced(bar + 1);
        const qsizetype eq = field.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView name = field.first(eq);
        const QByteArrayView value = field.sliced(eq + 1);
        if (sameName(name, "erf"))
            out.setErfasstStamp(ProofText::parseStamp(value));
        else if (sameName(name, "pz"))
            out.setPzValue(ProofText::parseCheck(value));
        else if (sameName(name, "delzeit"))
            out.setDelzeitStamp(ProofText::parseStamp(value));
        else if (sameName(name, "delnach"))
            out.setDelnachNumber(ProofText::parseNumber(value));
        else if (sameName(name, "delkz"))
            out.setDelkzValue(ProofText::parseCheck(value));
    }
}

// Everything but fahrtID, which the caller sets from `id` or from the trip's position.
Result readFahrt(
    QByteArrayView line, fahrt &out, qint16 &id, TextPool::Access &strings, TripDates &dates)
{
    const auto &names = kTripNames;
    std::array<FieldHit, kTripNames.size()> f {};
    QByteArrayView tail;
    if (fieldsInOrder<kTripNames>(line, f, std::make_index_sequence<kTripNames.size()> {}, &tail)) {
        readProofFields(tail, out);
    } else {
        f = findFields<kTripNames>(line);
        readProofFields(line, out);
    }
    if (Result r = requireAll(f, names); !r)
        return r;
    const auto number = parseNumber16(f[0].value);
    if (!number) {
        return Result::failure(
            u"Die Fahrtnummer \"%1\" ist keine ganze Zahl von -32768 bis 32767."_s.arg(
                Windows1252::decode(f[0].value)));
    }
    id = *number;
    // Copies into the moving setters: one reference count change per value, no call.
    const QString *ab = dates.get(f[1].value, strings);
    if (!ab)
        return badDate(f[1].value, names[1]);
    out.setAbfahrtsdatum(QString(*ab));
    const QString *an = dates.get(f[4].value, strings);
    if (!an)
        return badDate(f[4].value, names[4]);
    out.setAnkunftsdatum(QString(*an));
    out.setAbfahrtsort(QString(strings.text(f[2].value)));
    out.setAbfahrtszeit(QString(strings.text(f[3].value)));
    out.setAnkunftsort(QString(strings.text(f[5].value)));
    out.setAnkunftszeit(QString(strings.text(f[6].value)));
    out.setBolPrivat(isOne(f[7].value));
    out.setEntfernung(QString(strings.text(f[8].value)));
    out.setZweck(QString(strings.text(f[9].value)));
    out.setBolIsDeleted(isOne(f[10].value));
    out.setSortString(sortKey(out.abfahrtsdatum(), out.abfahrtszeit()));
    return Result::success();
}

Result readVorlage(QByteArrayView line, FahrtVorlage &out, TextPool::Access &strings)
{
    const auto &names = kTemplateNames;
    const auto f = findFields<kTemplateNames>(line);
    if (Result r = requireAll(f, names); !r)
        return r;
    // The template's own reader, so that whatever a template writes reads back.
    const auto ab = dateValueFromText(Windows1252::decode(f[1].value));
    if (!ab)
        return badDate(f[1].value, names[1]);
    const auto an = dateValueFromText(Windows1252::decode(f[4].value));
    if (!an)
        return badDate(f[4].value, names[4]);
    out.setVorlagenID(strings.text(f[0].value));
    out.setAbfahrtsdatum(*ab);
    out.setAbfahrtsort(strings.text(f[2].value));
    out.setAbfahrtszeit(strings.text(f[3].value));
    out.setAnkunftsdatum(*an);
    out.setAnkunftsort(strings.text(f[5].value));
    out.setAnkunftszeit(strings.text(f[6].value));
    out.setBolPrivat(isOne(f[7].value));
    out.setEntfernung(strings.text(f[8].value));
    out.setZweck(strings.text(f[9].value));
    return Result::success();
}

// ---------------------------------------------------------------------------
// Reading a whole file

Result notLogbook(bool *flag, const Result &reason)
{
    if (flag)
        *flag = true;
    return reason;
}

enum class Block { None, Settings, Person, Car, Templates, Voyages };

Block blockOf(QByteArrayView line)
{
    if (line.size() < 5 || line.front() != '[' || line.back() != ']')
        return Block::None;
    const QByteArrayView name = line.sliced(1, line.size() - 2);
    if (name == "settings")
        return Block::Settings;
    if (name == "person")
        return Block::Person;
    if (name == "car")
        return Block::Car;
    if (name == "templates")
        return Block::Templates;
    if (name == "voyages")
        return Block::Voyages;
    return Block::None;
}

Result atLine(int lineNo, const Result &r)
{
    return Result::failure(u"Zeile %1: %2"_s.arg(lineNo).arg(r.message()), lineNo);
}

enum class Scope { Everything, TemplatesOnly };

// The records of a file, one unscrambled line after the other. The first line that does
// not read is the reason for refusing the file; the lines after it are not read.
class RecordReader
{
public:
    // `expectedSize`: the file's size when known, to make room for its trips at once.
    RecordReader(Scope scope, modFiles::LogbookData &out, qint64 expectedSize)
        : m_scope(scope)
        , m_out(out)
        , m_expectedSize(expectedSize)
    {
    }

    void read(int lineNo, QByteArrayView text)
    {
        if (!m_result)
            return;
        if (Result r = readLine(lineNo, text); !r)
            m_result = atLine(lineNo, r);
    }

    Result result() const
    {
        if (!m_result || m_scope != Scope::Everything)
            return m_result;
        const auto missingRecord = [](QLatin1StringView name) {
            return Result::failure(u"Der Abschnitt [%1] enthält keinen Datensatz."_s.arg(name));
        };
        if (!m_haveSettings)
            return missingRecord(kSettings);
        if (!m_havePerson)
            return missingRecord(kPerson);
        if (!m_haveCar)
            return missingRecord(kCar);
        return m_result;
    }

private:
    // The fewest bytes a trip line takes, field names and separators alone.
    static constexpr qint64 kShortestTripLine = 64;

    Result readLine(int lineNo, QByteArrayView text)
    {
        const QByteArrayView line = trimSpaces(text);
        if (line.isEmpty())
            return Result::success();
        if (const Block b = blockOf(line); b != Block::None) {
            m_current = b;
            return Result::success();
        }
        if (m_scope == Scope::TemplatesOnly && m_current != Block::Templates)
            return Result::success();
        switch (m_current) {
        case Block::None:
            break;
        case Block::Settings: {
            Einstellungen e;
            if (Result r = readEinstellungen(line, e, m_strings); !r)
                return r;
            m_out.dieEinstellungen = std::move(e);
            m_haveSettings = true;
            break;
        }
        case Block::Person: {
            Person p;
            if (Result r = readPerson(line, p, m_strings); !r)
                return r;
            m_out.diePerson = std::move(p);
            m_havePerson = true;
            break;
        }
        case Block::Car: {
            KFZ k;
            if (Result r = readKFZ(line, k, m_strings); !r)
                return r;
            m_out.dasKFZ = std::move(k);
            m_haveCar = true;
            break;
        }
        case Block::Templates: {
            FahrtVorlage v;
            if (Result r = readVorlage(line, v, m_strings); !r)
                return r;
            if (m_out.alleVorlagen.vorlageExists(v.vorlagenID())) {
                return Result::failure(
                    u"Die Fahrtvorlage \"%1\" kommt mehrfach vor."_s.arg(v.vorlagenID()));
            }
            return m_out.alleVorlagen.addNewVorlage(v);
        }
        case Block::Voyages:
            return readTrip(lineNo, line);
        }
        return Result::success();
    }

    Result readTrip(int lineNo, QByteArrayView line)
    {
        fahrt f;
        qint16 id = 0;
        if (Result r = readFahrt(line, f, id, m_strings, m_dates); !r)
            return r;
        if (m_tripCount >= Fahrten::maxCount)
            return Result::failure(
                u"Die Datei enthält mehr als %1 Fahrten."_s.arg(Fahrten::maxCount));
        if (m_tripCount == 0) {
            m_lineOfId.assign(65536, 0);
            if (m_expectedSize > 0) {
                m_out.alleFahrten.reserve(static_cast<int>(
                    qMin<qint64>(m_expectedSize / kShortestTripLine + 1, Fahrten::maxCount)));
            }
        }
        int &firstLine = m_lineOfId[static_cast<std::size_t>(id + 32768)];
        if (firstLine != 0) {
            return Result::failure(
                u"Die Fahrtnummer %1 kommt mehrfach vor (zuerst in Zeile %2)."_s.arg(id).arg(
                    firstLine));
        }
        firstLine = lineNo;
        ++m_tripCount;
        // Trip k must stand at position k; other numbering gives way to file order.
        if (id != m_tripCount) {
            m_out.renumbered = true;
            f.setFileNumber(id);
        }
        QString key = Fahrten::keyText(m_tripCount);
        f.setFahrtID(key);
        return m_out.alleFahrten.addNewFahrt(std::move(f), key);
    }

    Scope m_scope;
    modFiles::LogbookData &m_out;
    qint64 m_expectedSize;
    Result m_result;
    TextPool::Access m_strings;
    TripDates m_dates;
    Block m_current = Block::None;
    bool m_haveSettings = false;
    bool m_havePerson = false;
    bool m_haveCar = false;
    int m_tripCount = 0;
    // Per trip ID (offset by 32768) the line it was first read in, for duplicates.
    std::vector<int> m_lineOfId;
};

// Reads the whole device. `out` is null for the validity check alone.
Result readDevice(QIODevice &device, Scope scope, modFiles::LogbookData *out, bool *notALogbook)
{
    if (notALogbook)
        *notALogbook = false;
    LogbookLineReader lines(device);
    std::optional<RecordReader> records;
    if (out)
        records.emplace(scope, *out, lines.expectedSize());
    QByteArrayView line;
    while (lines.next(line)) {
        if (records)
            records->read(lines.lineNumber(), line);
    }
    if (Result r = lines.result(); !r)
        return notLogbook(notALogbook, r);
    return records ? records->result() : Result::success();
}

Result readBytes(
    const QByteArray &bytes, Scope scope, modFiles::LogbookData *out, bool *notALogbook)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readDevice(buffer, scope, out, notALogbook);
}

Result readFile(const QString &path, Scope scope, modFiles::LogbookData *out, bool *notALogbook)
{
    if (notALogbook)
        *notALogbook = false;
    if (const QString why = FileTools::notAFileReason(path); !why.isEmpty())
        return notLogbook(notALogbook, Result::failure(why));
    QFile file(path);
    // Unbuffered: the reader asks for large chunks and keeps its own buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return notLogbook(notALogbook,
            Result::failure(u"Die Datei \"%1\" konnte nicht geöffnet werden.\r\n%2"_s.arg(
                QDir::toNativeSeparators(path), FileTools::systemError(errno))));
    }
    return readDevice(file, scope, out, notALogbook);
}

// For the single-line parsers: a record line of the file is Windows-1252 text.
template <typename Record, typename Reader>
Result readLine(QStringView line, Record &out, Reader reader)
{
    const QByteArray bytes = Windows1252::encode(line);
    TextPool::Access strings;
    return reader(bytes, out, strings);
}

} // namespace

namespace modFiles {

QString getFieldValue(QStringView text, QStringView name)
{
    if (text.isEmpty())
        return {};
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    const qsizetype at = fieldNameAt(text, name, QChar(u'='), QChar(u'|'));
    if (at < 0)
        return {};
    const qsizetype start = at + len + 1;
    qsizetype end = text.indexOf(u'|', start);
    if (end < 0)
        end = n;
    QStringView value = text.sliced(start, end - start);
    if ((name == u"abdat" || name == u"andat") && value.size() > 8 && value.at(8) == u' ')
        value = value.first(8);
    return value.toString();
}

QString boolToString(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

bool stringToBool(QStringView value)
{
    return value == u"1";
}

std::optional<QDate> parseGermanDate(QStringView text)
{
    return parseDate(Windows1252::encode(text));
}

std::optional<double> parseGermanDateTime(QStringView text)
{
    return dateValueFromText(text.toString());
}

std::optional<qint16> parseInt16(QStringView text)
{
    return parseNumber16(Windows1252::encode(text));
}

Result parseEinstellungen(QStringView line, Einstellungen &out)
{
    return readLine(line, out, readEinstellungen);
}

Result parsePerson(QStringView line, Person &out)
{
    return readLine(line, out, readPerson);
}

Result parseKFZ(QStringView line, KFZ &out)
{
    return readLine(line, out, readKFZ);
}

Result parseFahrt(QStringView line, fahrt &out)
{
    qint16 id = 0;
    TripDates dates;
    const Result r = readLine(line, out, [&](QByteArrayView l, fahrt &f, TextPool::Access &s) {
        return readFahrt(l, f, id, s, dates);
    });
    if (r)
        out.setFahrtID(QString::number(id));
    return r;
}

Result parseVorlage(QStringView line, FahrtVorlage &out)
{
    return readLine(line, out, readVorlage);
}

bool containsTwice(QStringView text, QStringView part)
{
    const qsizetype first = text.indexOf(part);
    return first >= 0 && text.indexOf(part, first + 1) >= 0;
}

bool containsAllBlocks(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QLatin1StringView name : { kSettings, kCar, kPerson, kVoyages, kTemplates }) {
        if (!containsTwice(text, FileTools::blockStart(name)))
            return false;
    }
    return true;
}

QString notALogbookMessage()
{
    return u"Die ausgewählte Datei ist keine gültige Rutavodatei.\r\nDie Datei konnte nicht geöffnet werden."_s;
}

Result checkValidity(const QString &path)
{
    return readFile(path, Scope::Everything, nullptr, nullptr);
}

bool isValidFile(const QString &path, bool silent, Prompter *prompter)
{
    if (checkValidity(path))
        return true;
    if (!silent && prompter)
        prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
    return false;
}

Result readLogbook(const QByteArray &bytes, LogbookData &out, bool *notALogbook)
{
    return readBytes(bytes, Scope::Everything, &out, notALogbook);
}

Result readLogbook(QIODevice &device, LogbookData &out, bool *notALogbook)
{
    return readDevice(device, Scope::Everything, &out, notALogbook);
}

Result readLogbookFile(const QString &path, LogbookData &out, bool *notALogbook)
{
    return readFile(path, Scope::Everything, &out, notALogbook);
}

void installLogbook(OpenLogbook &lb, LogbookData &&data, const QString &path)
{
    LogbookListener *listener = lb.listener();
    lb.dieEinstellungen = std::move(data.dieEinstellungen);
    lb.dieEinstellungen.setListener(listener);
    lb.dasKFZ = std::move(data.dasKFZ);
    lb.diePerson = std::move(data.diePerson);
    lb.alleFahrten = std::move(data.alleFahrten);
    lb.alleFahrten.setListener(listener);
    lb.alleFahrten.setClock(lb.clock());
    lb.alleVorlagen = std::move(data.alleVorlagen);
    lb.editFahrtKey.clear();

    if (listener)
        listener->initFahrtenGrid();
    lb.dieEinstellungen.setSpeicherpfad(path);
    if (listener) {
        listener->setFahrtenGridRedraw(false);
        for (const fahrt &f : lb.alleFahrten)
            listener->addNewFahrt2Grid(f, false);
        listener->fahrtenGridSort();
        listener->setFahrtenGridRedraw(true);
        listener->updateStatusBar();
    }
    lb.globalHasChanged = false;
    lb.settingsLastOpenFile = path;
}

Result loadFile(
    OpenLogbook &lb, const QString &path, bool silent, Prompter *prompter, bool *notALogbook)
{
    bool invalid = false;
    LogbookData data;
    Result r = readLogbookFile(path, data, &invalid);
    if (notALogbook)
        *notALogbook = invalid;
    if (!r) {
        if (invalid && !silent && prompter)
            prompter->message(notALogbookMessage(), u"Fehler"_s, Prompter::Icon::Warning);
        return r;
    }
    installLogbook(lb, std::move(data), path);
    return r;
}

Result readVorlagen(const QByteArray &bytes, FahrtVorlagen &out, bool *notALogbook)
{
    LogbookData data;
    Result r = readBytes(bytes, Scope::TemplatesOnly, &data, notALogbook);
    if (r)
        out = std::move(data.alleVorlagen);
    return r;
}

Result readVorlagenFromFile(const QString &path, FahrtVorlagen &out, bool *notALogbook)
{
    LogbookData data;
    Result r = readFile(path, Scope::TemplatesOnly, &data, notALogbook);
    if (r)
        out = std::move(data.alleVorlagen);
    return r;
}

Result readUnscrambledLines(const QString &path, QStringList &lines)
{
    lines.clear();
    if (const QString why = FileTools::notAFileReason(path); !why.isEmpty())
        return Result::failure(why);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return Result::failure(u"Die Datei \"%1\" konnte nicht geöffnet werden.\r\n%2"_s.arg(
            QDir::toNativeSeparators(path), FileTools::systemError(errno)));
    }
    // The same reader and limits as a load, so that what is shown is what would open.
    LogbookLineReader reader(file);
    QByteArrayView line;
    while (reader.next(line))
        lines << Windows1252::decode(line);
    // Any other file shows what it holds, even when it is no logbook.
    return reader.stoppedEarly() ? reader.result() : Result::success();
}

void writeLogbook(const OpenLogbook &lb, FileTools &ft)
{
    ft.InitExport(u"\r\n"_s, u"|"_s, true);
    // Nothing is written that the reader would refuse: such a save fails instead.
    ft.setLimits(maxLineLength, maxFileSize);
    modCrypt::initCrypt();
    ft.setSection(u"Einstellungen"_s);
    ft.WriteRecord(kSettings, lb.dieEinstellungen.toFileData(), true);
    ft.setSection(u"Fahrer"_s);
    ft.WriteRecord(kPerson, lb.diePerson.toFileData(), true);
    ft.setSection(u"Fahrzeug"_s);
    ft.WriteRecord(kCar, lb.dasKFZ.toFileData(), true);
    ft.setSection(u"Vorlagen"_s);
    ft.writeBlockStart(kTemplates);
    for (const FahrtVorlage &v : lb.alleVorlagen)
        ft.WriteRecord(kTemplates, v.toFileData(), false);
    ft.writeBlockEnd(kTemplates);
    ft.setSection(u"Fahrten"_s);
    ft.writeBlockStart(kVoyages);
    // The fields of fahrt::toFileData, without building its list for each of up to 32,767
    // trips; a test holds the two to the same bytes.
    for (const fahrt &f : lb.alleFahrten)
        f.withFileFields(
            [&ft](const FileField *fields, std::size_t count) { ft.WriteFields(fields, count); });
    ft.writeBlockEnd(kVoyages);
}

Result writeLogbook(const OpenLogbook &lb, QIODevice &device)
{
    FileTools ft;
    ft.OpenExport(device);
    writeLogbook(lb, ft);
    return ft.CloseExport();
}

Result saveFile(OpenLogbook &lb, const QString &path, bool isBackup)
{
    // Trips and deletions since the last save get their check values now; values already
    // stored never change, so saving again without a change writes the same bytes.
    if (const Clock *clock = lb.clock())
        TripChain::seal(
            lb.alleFahrten, lb.dieEinstellungen, QDateTime(clock->today(), clock->now()));
    FileTools ft;
    ft.OpenExport(path);
    writeLogbook(lb, ft);
    Result r = ft.CloseExport();
    if (!r)
        return r;
    if (!isBackup) {
        lb.settingsLastOpenFile = path;
        lb.globalHasChanged = false;
    }
    return r;
}

} // namespace modFiles
