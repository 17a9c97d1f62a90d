/*
 * Rounds number texts in the German notation to whole numbers exactly and adds them without limit.
 * Number is a signed integer of base-10^9 limbs, least significant first, with zero as an empty,
 * non-negative list. read splits a text into its whole part and a class of the dropped fraction,
 * addedTo rounds that half to even onto a sum, and Sum adds in an int64 until that would overflow,
 * moving the value into a Number then.
 */
#include "common/WholeKm.h"

#include "common/NumberText.h"

#include <algorithm>

namespace WholeKm {

namespace {

constexpr std::uint32_t kBase = 1000000000U;

// Needs trimmed limbs: then more limbs always means the larger magnitude.
int compareMagnitude(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

std::vector<std::uint32_t> limbsOf(const QString &digits)
{
    std::vector<std::uint32_t> limbs;
    // Nine digits per limb from the right: "1234567890123" gives 567890123 and 1234; an empty text
    // gives zero.
    for (qsizetype end = digits.size(); end > 0; end -= 9) {
        const qsizetype start = std::max<qsizetype>(0, end - 9);
        std::uint32_t limb = 0;
        for (qsizetype i = start; i < end; ++i)
            limb = limb * 10 + static_cast<std::uint32_t>(digits[i].unicode() - u'0');
        limbs.push_back(limb);
    }
    return limbs;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Number::Number(std::int64_t value)
    : m_negative(value < 0)
{
    // Through unsigned so that the smallest value has a magnitude too.
    std::uint64_t magnitude
        = value < 0 ? 0U - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (magnitude > 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(magnitude % kBase));
        magnitude /= kBase;
    }
    trim();
}

Number Number::fromDigits(const QString &digits)
{
    Number n;
    n.m_limbs = limbsOf(digits);
    n.trim();
    return n;
}

// Keeps the form compareMagnitude and toString rely on: no zero top limb, and zero never negative.
void Number::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
    if (m_limbs.empty())
        m_negative = false;
}

void Number::addMagnitude(const std::vector<std::uint32_t> &other)
{
    if (m_limbs.size() < other.size())
        m_limbs.resize(other.size(), 0);
    std::uint32_t carry = 0;
    for (size_t i = 0; i < m_limbs.size(); ++i) {
        // Each limb is below 10^9, so the sum stays below 2 · 10^9 and the carry is 0 or 1.
        std::uint64_t v = std::uint64_t { m_limbs[i] } + carry + (i < other.size() ? other[i] : 0);
        carry = v >= kBase ? 1 : 0;
        m_limbs[i] = static_cast<std::uint32_t>(v % kBase);
    }
    if (carry)
        m_limbs.push_back(carry);
}

// Requires |this| >= |other|.
void Number::subtractMagnitude(const std::vector<std::uint32_t> &other)
{
    std::int64_t borrow = 0;
    for (size_t i = 0; i < m_limbs.size(); ++i) {
        std::int64_t v = std::int64_t { m_limbs[i] } - borrow - (i < other.size() ? other[i] : 0);
        borrow = v < 0 ? 1 : 0;
        m_limbs[i] = static_cast<std::uint32_t>(v < 0 ? v + kBase : v);
    }
    trim();
}

Number &Number::operator+=(const Number &other)
{
    if (other.m_limbs.empty())
        return *this;
    if (m_limbs.empty()) {
        *this = other;
        return *this;
    }
    // Unlike signs subtract the smaller magnitude from the larger, keeping its sign: 5 + (-7)
    // gives -2; equal magnitudes leave zero.
    if (m_negative == other.m_negative) {
        addMagnitude(other.m_limbs);
    } else if (compareMagnitude(m_limbs, other.m_limbs) >= 0) {
        subtractMagnitude(other.m_limbs);
    } else {
        Number bigger = other;
        bigger.subtractMagnitude(m_limbs);
        *this = bigger;
    }
    trim();
    return *this;
}

Number Number::negated() const
{
    Number n = *this;
    n.m_negative = !m_negative && !m_limbs.empty();
    return n;
}

QString Number::toString() const
{
    if (m_limbs.empty())
        return QStringLiteral("0");
    QString text = m_negative ? QStringLiteral("-") : QString();
    // The top limb unpadded, every lower one padded to nine digits: limbs 5 and 1 give
    // "1000000005".
    text += QString::number(m_limbs.back());
    for (size_t i = m_limbs.size() - 1; i-- > 0;)
        text += QStringLiteral("%1").arg(m_limbs[i], 9, 10, QLatin1Char('0'));
    return text;
}

Number Reading::addedTo(const Number &sum) const
{
    Number signedWhole = whole;
    signedWhole.m_negative = negative && !whole.m_limbs.empty();
    Number lower = sum;
    lower += signedWhole;
    if (fraction == Fraction::None)
        return lower;
    // A negative fraction: the whole number below is one less, its fraction 1 - f.
    Fraction f = fraction;
    // Example -2,5: lower is -3 with Half; -3 is odd, so 1 is added and -2 results.
    if (negative) {
        lower += Number(-1);
        f = f == Fraction::BelowHalf   ? Fraction::AboveHalf
            : f == Fraction::AboveHalf ? Fraction::BelowHalf
                                       : Fraction::Half;
    }
    // Half goes up only from an odd lower, which ties to the even neighbour: 2,5 stays 2, 3,5
    // becomes 4.
    if (f == Fraction::AboveHalf || (f == Fraction::Half && lower.isOdd()))
        lower += Number(1);
    return lower;
}

std::optional<Reading> read(const QString &text)
{
    // The notation's rules (groups, exponent, finiteness) stay those of NumberText.
    if (!NumberText::toNumber(text))
        return std::nullopt;
    // The text is known to have the notation's shape, so nothing below checks it, and a digit
    // follows any e.
    const QString t = text.trimmed();
    qsizetype i = 0;
    Reading r;
    if (t[i] == u'+' || t[i] == u'-')
        r.negative = t[i++] == u'-';
    QString mantissa;
    qsizetype fractionDigits = 0;
    // Group dots are skipped: "1.234,56E1" gives mantissa "123456", two fraction digits and
    // exponent 1, so scale -1 keeps 12345 and drops "6".
    for (; i < t.size() && (isAsciiDigit(t[i]) || t[i] == u'.'); ++i) {
        if (t[i] != u'.')
            mantissa += t[i];
    }
    if (i < t.size() && t[i] == u',') {
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i, ++fractionDigits)
            mantissa += t[i];
    }
    qint64 exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (t[i] == u'+' || t[i] == u'-')
            negativeExponent = t[i++] == u'-';
        for (; i < t.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (t[i].unicode() - u'0'), 1000000);
        if (negativeExponent)
            exponent = -exponent;
    }
    // Leading zeros carry nothing; a zero mantissa is zero whatever the exponent.
    const qsizetype firstNonZero = [&] {
        qsizetype k = 0;
        while (k < mantissa.size() && mantissa[k] == u'0')
            ++k;
        return k;
    }();
    mantissa = mantissa.mid(firstNonZero);
    if (mantissa.isEmpty()) {
        r.negative = false;
        return r;
    }
    // NumberText found the value finite, so a positive scale is a few hundred digits at most.
    const qint64 scale = exponent - fractionDigits;
    QString dropped;
    if (scale >= 0) {
        mantissa += QString(static_cast<qsizetype>(scale), u'0');
    } else if (-scale >= mantissa.size()) {
        // Every digit drops, with zeros in front: "0,004" leaves mantissa "4" and scale -3, so
        // dropped is "004" and whole is zero.
        dropped = QString(static_cast<qsizetype>(-scale) - mantissa.size(), u'0') + mantissa;
        mantissa.clear();
    } else {
        dropped = mantissa.right(static_cast<qsizetype>(-scale));
        mantissa.chop(static_cast<qsizetype>(-scale));
    }
    r.whole = Number::fromDigits(mantissa);
    if (!dropped.isEmpty()) {
        const bool restZero
            = std::all_of(dropped.begin() + 1, dropped.end(), [](QChar c) { return c == u'0'; });
        const char16_t first = dropped[0].unicode();
        // "6" is above half, so 12345 becomes 12346; "004" is below half, a lone "5" is Half.
        if (first > u'5' || (first == u'5' && !restZero))
            r.fraction = Reading::Fraction::AboveHalf;
        else if (first == u'5')
            r.fraction = Reading::Fraction::Half;
        else if (first == u'0' && restZero)
            r.fraction = Reading::Fraction::None;
        else
            r.fraction = Reading::Fraction::BelowHalf;
    }
    return r;
}

std::optional<Number> rounded(const QString &text)
{
    const std::optional<Reading> r = read(text);
    if (!r)
        return std::nullopt;
    return r->addedTo(Number());
}

std::optional<std::int64_t> plainValue(QStringView text)
{
    // Up to 18 digits always fit an int64; signs, blanks, dots and commas go to the full reading.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::int64_t v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

void Sum::add(std::int64_t value)
{
    const std::int64_t before = m_fast;
    // On overflow m_fast holds the wrapped sum; the value before moves into m_exact and the fast
    // sum restarts at value.
    if (__builtin_add_overflow(before, value, &m_fast)) {
        m_exact += Number(before);
        m_fast = value;
    }
}

bool Sum::add(const QString &text)
{
    // A text that is no number returns false and leaves the sum unchanged.
    if (const auto v = plainValue(text)) {
        add(*v);
        return true;
    }
    const std::optional<Number> n = rounded(text);
    if (!n)
        return false;
    add(*n);
    return true;
}

Number Sum::total() const
{
    Number t = m_exact;
    t += Number(m_fast);
    return t;
}

} // namespace WholeKm
