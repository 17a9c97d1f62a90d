#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Kilometre figures added up exactly, whatever their size: a distance read from a file
// may hold more digits than any machine integer, and a sum must never drop it.
namespace WholeKm {

// The most kilometres one trip may cover when typed.
inline constexpr int kMaxDistance = 999999;

// A whole number of any size.
class Number
{
public:
    Number() = default;
    explicit Number(std::int64_t value);
    // From plain decimal digits, no sign.
    static Number fromDigits(const QString &digits);

    Number &operator+=(const Number &other);
    Number negated() const;
    bool isNegative() const { return m_negative; }
    bool isOdd() const { return !m_limbs.empty() && (m_limbs.front() & 1U) != 0; }
    bool operator==(const Number &other) const = default;
    // Plain digits with a leading "-" when negative.
    QString toString() const;

private:
    friend struct Reading;
    void addMagnitude(const std::vector<std::uint32_t> &other);
    void subtractMagnitude(const std::vector<std::uint32_t> &other);
    void trim();

    bool m_negative = false;
    std::vector<std::uint32_t> m_limbs; // base 10^9, least significant first
};

// A number text split exactly into its whole part (towards zero) and where its
// fraction lies against one half.
struct Reading
{
    enum class Fraction { None, BelowHalf, Half, AboveHalf };
    Number whole;
    Fraction fraction = Fraction::None;
    bool negative = false; // also for a value whose whole part is 0

    // `sum` + this value, brought to a whole number with halves to the even neighbour.
    Number addedTo(const Number &sum) const;
};

// The exact value of a text in German number notation (as NumberText reads it), or
// nothing when the text is no number.
std::optional<Reading> read(const QString &text);

// The value rounded to whole kilometres on its own, halves to the even neighbour.
std::optional<Number> rounded(const QString &text);

// The value of a text of 1 to 18 plain digits, the usual distance; nothing otherwise.
std::optional<std::int64_t> plainValue(QStringView text);

// A running total that adds plain values as machine integers and takes exact numbers
// beyond that, so summing 32,767 trips allocates nothing in the usual case.
class Sum
{
public:
    void add(std::int64_t value);
    void add(const Number &value) { m_exact += value; }
    // `text` as rounded() reads it; false when it is no number (nothing is added).
    bool add(const QString &text);
    Number total() const;
    QString toString() const { return total().toString(); }

private:
    std::int64_t m_fast = 0;
    Number m_exact;
};

} // namespace WholeKm
