#pragma once

class fahrt;

// Work over every trip of a load that runs on a thread of its own while the file is still
// being read, such as checking the chain of check values: it then costs the load little
// more than its last trips.
//
// The reader calls begin() before the first trip, published() after each trip, and end()
// once whenever begin() was called, also when the load fails. The trips stand one after the
// other from `first` and do not move until end() has returned; trip k is complete once
// published() was called with k.
class TripFollower
{
public:
    virtual ~TripFollower() = default;

    virtual void begin(const fahrt *first) = 0;
    // Called with 1, 2, 3, ...
    virtual void published(int count) = 0;
    // No more trips come; returns once the follower no longer reads them.
    virtual void end() = 0;
};
