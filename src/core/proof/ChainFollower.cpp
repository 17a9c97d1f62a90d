#include "proof/ChainFollower.h"

#include "model/Fahrten.h"

#include <chrono>

ChainFollower::~ChainFollower()
{
    if (m_thread.joinable())
        end();
}

void ChainFollower::begin(const fahrt *first)
{
    m_first = first;
    m_progress.store(0, std::memory_order_relaxed);
    m_marks.assign(1, 0);
    m_waiting.clear();
    m_placed.clear();
    m_nextPlaced = 0;
    m_thread = std::thread(&ChainFollower::run, this);
}

void ChainFollower::published(int count)
{
    m_progress.store(count, std::memory_order_release);
}

void ChainFollower::end()
{
    if (!m_thread.joinable())
        return;
    m_progress.store(m_progress.load(std::memory_order_relaxed) | ended, std::memory_order_release);
    m_thread.join();
}

// The thread looks at the reader's progress now and then rather than being woken: a wake-up
// would cost the reader a system call. It keeps a few trips behind: the trips the reader has
// just written share cache lines with those it writes next, and reading them at once would
// make both threads pass those lines back and forth.
void ChainFollower::run()
{
    constexpr int behind = 512;
    constexpr auto pause = std::chrono::microseconds(50);
    int done = 0;
    for (;;) {
        const int progress = m_progress.load(std::memory_order_acquire);
        const bool last = (progress & ended) != 0;
        const int until = last ? progress & ~ended : (progress & ~ended) - behind;
        if (done < until) {
            while (done < until)
                check(++done);
        } else if (last) {
            return;
        } else {
            std::this_thread::sleep_for(pause);
        }
    }
}

// As TripChain::verify, in file order: the deletions made while the trip before was the
// newest are known by then, as they stand before it and their newest trip has come.
void ChainFollower::check(int position)
{
    using namespace ChainCheck;
    const fahrt &f = m_first[position - 1];
    m_deletions.resize(0);
    if (f.pzValue() != 0) {
        while (m_nextPlaced < m_placed.size() && m_placed[m_nextPlaced].first < position - 1)
            ++m_nextPlaced;
        std::size_t end = m_nextPlaced;
        while (end < m_placed.size() && m_placed[end].first == position - 1)
            ++end;
        for (std::size_t i = m_nextPlaced; i < end; ++i) {
            if (!m_deletions.isEmpty())
                m_deletions.append(',');
            appendValue(m_deletions, m_first[m_placed[i].second - 1].delkzValue());
        }
    }
    const quint64 previous = position > 1 ? m_first[position - 2].pzValue() : 0;
    m_marks.push_back(markTrip(m_input, f, previous, m_deletions));

    // A deletion's newest trip is the trip with the number `delnach` names, if it comes at
    // or after the deletion; numbers are unique in a file that reads.
    if (f.bolIsDeleted() && f.delnachNumber() > 0)
        m_waiting[f.delnachNumber()].push_back(position);
    if (!m_waiting.empty()) {
        if (const auto it = m_waiting.find(numberOf(f, position)); it != m_waiting.end()) {
            for (int j : it->second) {
                m_placed.emplace_back(position, j);
                unsigned char &mark = m_marks[static_cast<std::size_t>(j)];
                if ((mark & DeletionChanged) && deletionMatches(m_first[j - 1], j, f, position))
                    mark &= ~DeletionChanged;
            }
            m_waiting.erase(it);
        }
    }
}

TripChain::State ChainFollower::state(const Fahrten &fahrten) const
{
    // Only the load this followed has its marks; anything else is checked afresh.
    if (m_thread.joinable() || m_first == nullptr || fahrten.data() != m_first
        || m_marks.size() != static_cast<std::size_t>(fahrten.Count()) + 1)
        return TripChain::verify(fahrten);
    return ChainCheck::describe(fahrten, m_marks);
}
