#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Texts read from logbook files, kept once for the life of the program. Places, purposes,
// times and dates repeat from trip to trip and from one load to the next. A text from here
// refers to the pool's memory without a reference count, so copying it into a trip, into
// the trip list and releasing it again costs nothing: with 32,767 trips of ten values each,
// those counts were a large share of opening and closing a logbook.
//
// The pool stops growing at a limit, after which values are simply decoded, so no file can
// make it large or slow.
class TextPool
{
public:
    // Exclusive use of the program's pool while it lives; one per load.
    class Access
    {
    public:
        Access();
        // The text of Windows-1252 bytes. The reference is valid until the next call;
        // copies of it stay valid for the life of the program.
        const QString &text(QByteArrayView bytes);

    private:
        std::unique_lock<std::mutex> m_lock;
        TextPool &m_pool;
    };

    // Limits of the whole pool.
    static constexpr std::size_t kMaxEntries = std::size_t(1) << 18;
    static constexpr std::size_t kMaxChars = std::size_t(1) << 22;
    // Longer values seldom repeat.
    static constexpr std::size_t kMaxKey = 256;

private:
    TextPool();
    static TextPool &instance();

    const QString &text(QByteArrayView bytes);
    const QString &add(QByteArrayView bytes, std::uint64_t hash, std::size_t slot);
    const QString &decoded(QByteArrayView bytes);
    // The pool's own copy of a value, which never moves.
    QString store(QByteArrayView bytes);
    void grow();

    struct Slot
    {
        std::uint32_t tag = 0; // 0: free
        std::uint32_t index = 0;
    };
    struct Entry
    {
        QString value;
        std::uint64_t hash;
        std::uint32_t offset; // of the key in m_keys
        std::uint32_t length;
    };

    std::mutex m_mutex;
    // Open addressing over a dense array of small slots; the keys are kept in one buffer.
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    std::string m_keys;
    // The values' characters, in blocks that are never freed or moved.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_chars = 0;
    QString m_scratch;
    const QString m_empty;
};
