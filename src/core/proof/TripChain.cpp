#include "proof/TripChain.h"

#include "model/Einstellungen.h"
#include "model/Fahrten.h"
#include "proof/ChainCheck.h"
#include "proof/CheckValue.h"

#include <algorithm>
#include <span>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace TripChain {

namespace {

// The deleted trips per newest trip at their deletion, in ID order: at(h) lists positions.
// Deletions are few, so they are kept in one list with an offset per trip.
class DeletionsByHead
{
public:
    // Deletions without a valid head are left out; verify names them. With `legacyToNewest`,
    // a deletion made before this version kept its moment counts with the newest trip.
    DeletionsByHead(const Fahrten &fahrten, bool legacyToNewest)
    {
        const int n = fahrten.Count();
        std::vector<std::pair<int, int>> pairs; // head, position
        for (int j = 1; j <= n; ++j) {
            const fahrt &f = *fahrten.Item(j);
            if (!f.bolIsDeleted())
                continue;
            int head = ChainCheck::deletionHead(fahrten, f);
            if (head == 0 && f.delnachNumber() == 0 && legacyToNewest)
                head = n;
            if (head >= j && head <= n)
                pairs.emplace_back(head, j);
        }
        std::stable_sort(pairs.begin(), pairs.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        m_offsets.assign(static_cast<size_t>(n) + 2, 0);
        for (const auto &p : pairs)
            ++m_offsets[static_cast<size_t>(p.first) + 1];
        for (size_t h = 1; h < m_offsets.size(); ++h)
            m_offsets[h] += m_offsets[h - 1];
        for (const auto &p : pairs)
            m_positions.push_back(p.second);
    }

    std::span<const int> at(int head) const
    {
        const auto h = static_cast<size_t>(head);
        return std::span<const int>(m_positions)
            .subspan(static_cast<size_t>(m_offsets[h]),
                static_cast<size_t>(m_offsets[h + 1] - m_offsets[h]));
    }

private:
    std::vector<int> m_offsets; // per head, where its positions start
    std::vector<int> m_positions;
};

struct Computed
{
    std::vector<quint64> pz; // per position, [0] = 0
    std::vector<quint64> delkz;
    std::vector<int> head; // position of the newest trip at each deletion, 0 for none
};

// Every value a save would write: the stored ones, and the missing ones computed in order.
Computed computeAll(const Fahrten &fahrten)
{
    const int n = fahrten.Count();
    Computed c;
    c.pz.assign(static_cast<size_t>(n) + 1, 0);
    c.delkz.assign(static_cast<size_t>(n) + 1, 0);
    c.head.assign(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        c.pz[static_cast<size_t>(k)] = fahrten.Item(k)->pzValue();
        c.delkz[static_cast<size_t>(k)] = fahrten.Item(k)->delkzValue();
    }
    const DeletionsByHead byHead(fahrten, true);
    for (int h = 1; h <= n; ++h)
        for (int j : byHead.at(h))
            c.head[static_cast<size_t>(j)] = h;

    ChainCheck::TripInput input;
    QByteArray deletions;
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<size_t>(k);
        if (c.pz[at] == 0) {
            ChainCheck::joinDeletions(deletions, byHead.at(k - 1),
                [&c](int j) { return c.delkz[static_cast<size_t>(j)]; });
            c.pz[at] = CheckValue::of(input.build(c.pz[at - 1], deletions, *fahrten.Item(k)));
        }
        for (int j : byHead.at(k)) {
            quint64 &value = c.delkz[static_cast<size_t>(j)];
            if (value == 0)
                value = ChainCheck::deletionValue(*fahrten.Item(j), c.pz[static_cast<size_t>(j)],
                    ChainCheck::numberOf(*fahrten.Item(k), k), c.pz[at]);
        }
    }
    return c;
}

} // namespace

void appendStoredForm(QByteArray &out, QStringView value)
{
    const qsizetype start = out.size();
    out.resize(start + value.size());
    char *end = ChainCheck::writeStoredForm(out.data() + start, value);
    out.resize(end - out.constData());
}

SealResult seal(Fahrten &fahrten, Einstellungen &einstellungen, const QDateTime &now)
{
    SealResult result;
    const int n = fahrten.Count();
    // The usual save: everything was sealed by an earlier one.
    if (std::all_of(fahrten.begin(), fahrten.end(), isSealed))
        return result;
    const Computed c = computeAll(fahrten);
    for (int k = 1; k <= n; ++k) {
        const auto at = static_cast<size_t>(k);
        fahrt &f = *fahrten.Item(k);
        if (f.pzValue() == 0) {
            f.setPzValue(c.pz[at]);
            ++result.trips;
            if (f.erfasstStamp() == 0) {
                if (result.firstWithoutEntryTime == 0)
                    result.firstWithoutEntryTime = k;
                result.lastWithoutEntryTime = k;
            }
        }
        if (f.bolIsDeleted() && f.delkzValue() == 0 && c.delkz[at] != 0) {
            if (f.delnachNumber() == 0)
                f.setDelnachNumber(ChainCheck::numberOf(*fahrten.Item(c.head[at]), c.head[at]));
            f.setDelkzValue(c.delkz[at]);
            ++result.deletions;
        }
    }
    if (result.firstWithoutEntryTime > 0) {
        QString kept = einstellungen.versiegelt();
        if (!kept.isEmpty())
            kept += u"; "_s;
        kept += u"%1-%2 %3"_s.arg(result.firstWithoutEntryTime)
                    .arg(result.lastWithoutEntryTime)
                    .arg(now.toString(QLatin1StringView(timeFormat)));
        einstellungen.setVersiegelt(kept);
    }
    return result;
}

quint64 headValue(const Fahrten &fahrten)
{
    const int n = fahrten.Count();
    if (n == 0)
        return 0;
    if (fahrten.Item(n)->pzValue() != 0)
        return fahrten.Item(n)->pzValue();
    return computeAll(fahrten).pz[static_cast<size_t>(n)];
}

State verify(const Fahrten &fahrten)
{
    using namespace ChainCheck;
    const int n = fahrten.Count();
    const DeletionsByHead byHead(fahrten, false);
    // Each trip's check depends only on stored values, so the two halves run side by side.
    std::vector<unsigned char> marks(static_cast<size_t>(n) + 1, 0);
    const auto checkRange = [&](int from, int to) {
        TripInput input;
        QByteArray deletions;
        for (int k = from; k <= to; ++k) {
            const fahrt &f = *fahrten.Item(k);
            if (f.pzValue() != 0)
                joinDeletions(deletions, byHead.at(k - 1),
                    [&fahrten](int j) { return fahrten.Item(j)->delkzValue(); });
            const quint64 previous = k > 1 ? fahrten.Item(k - 1)->pzValue() : 0;
            unsigned char m = markTrip(input, f, previous, deletions);
            if (m & DeletionChanged) {
                const int head = deletionHead(fahrten, f);
                if (head > 0 && deletionMatches(f, k, *fahrten.Item(head), head))
                    m &= ~DeletionChanged;
            }
            marks[static_cast<size_t>(k)] = m;
        }
    };
    const int middle = n / 2;
    if (n >= 2048) {
        std::thread second(checkRange, middle + 1, n);
        checkRange(1, middle);
        second.join();
    } else {
        checkRange(1, n);
    }
    return describe(fahrten, marks);
}

int positionOfValue(const Fahrten &fahrten, quint64 value)
{
    if (value == 0)
        return 0;
    for (int k = fahrten.Count(); k >= 1; --k)
        if (fahrten.Item(k)->pzValue() == value)
            return k;
    return 0;
}

QList<Sealing> sealings(const Einstellungen &einstellungen)
{
    QList<Sealing> list;
    const QStringList parts = einstellungen.versiegelt().split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString text = part.trimmed();
        const qsizetype blank = text.indexOf(u' ');
        const QString range = text.left(blank);
        const qsizetype dash = range.indexOf(u'-');
        Sealing s;
        s.first = range.left(dash).toInt();
        s.last = dash < 0 ? s.first : range.mid(dash + 1).toInt();
        s.time = blank < 0 ? QString() : text.mid(blank + 1);
        if (s.first > 0)
            list.append(s);
    }
    return list;
}

} // namespace TripChain
