#pragma once

#include "proof/ChainCheck.h"
#include "proof/TripChain.h"
#include "storage/TripFollower.h"

#include <QByteArray>
#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

class Fahrten;

// Checks the chain of check values while a logbook loads: follows the reader on a thread of
// its own, trip by trip, so a load with the check takes hardly longer than the load alone.
//
//   ChainFollower chain;
//   modFiles::readLogbookFile(path, data, chain);
//   const TripChain::State state = chain.state(data.alleFahrten);
class ChainFollower final : public TripFollower
{
public:
    ChainFollower() = default;
    ~ChainFollower() override;
    ChainFollower(const ChainFollower &) = delete;
    ChainFollower &operator=(const ChainFollower &) = delete;

    void begin(const fahrt *first) override;
    void published(int count) override;
    void end() override;

    // The chain of the trips the load gave, as TripChain::verify finds it.
    TripChain::State state(const Fahrten &fahrten) const;

private:
    void run();
    void check(int position);

    // The trips published so far, with `ended` set once no more come. Written by the
    // reader's thread only, for every trip, so it has a cache line of its own: sharing one
    // with what the follower writes would make each trip pass that line between the two.
    static constexpr int ended = 1 << 30;
    alignas(64) std::atomic<int> m_progress { 0 };
    const fahrt *m_first = nullptr;
    std::thread m_thread;

    // The follower's thread alone uses these until end() has returned.
    alignas(64) ChainCheck::TripInput m_input;
    QByteArray m_deletions;
    std::vector<unsigned char> m_marks; // [k] for the trip at position k
    // Deletions whose newest trip has not come yet: its number -> their positions.
    std::map<int, std::vector<int>> m_waiting;
    // Deletions with their newest trip (head, position), in the order the heads came.
    std::vector<std::pair<int, int>> m_placed;
    std::size_t m_nextPlaced = 0;
};
