#include "storage/TextPool.h"

#include "storage/Windows1252.h"

#include <cstring>

namespace {

constexpr std::size_t kInitialSlots = 4096;
constexpr std::size_t kBlockChars = 64 * 1024;
constexpr std::size_t kMaxProbes = 64;

inline std::uint64_t load64(const char *p)
{
    std::uint64_t w;
    memcpy(&w, p, 8);
    return w;
}

inline std::uint32_t load32(const char *p)
{
    std::uint32_t w;
    memcpy(&w, p, 4);
    return w;
}

// A quick hash for short values: eight bytes at a time, the last word overlapping the one
// before. Qt's own string hash is built for untrusted keys and costs more than the whole
// rest of a trip's parsing; the probe limit bounds what colliding keys can cost.
std::uint64_t hashBytes(const char *p, std::size_t n)
{
    constexpr std::uint64_t mul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = n * mul;
    if (n >= 8) {
        const char *last = p + n - 8;
        for (; p < last; p += 8) {
            h = (h ^ load64(p)) * mul;
            h ^= h >> 29;
        }
        h ^= load64(last);
    } else if (n >= 4) {
        h ^= load32(p) | (std::uint64_t(load32(p + n - 4)) << 32);
    } else if (n > 0) {
        const auto *u = reinterpret_cast<const unsigned char *>(p);
        h ^= u[0] | (std::uint64_t(u[n / 2]) << 8) | (std::uint64_t(u[n - 1]) << 16);
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Equality of two byte strings of length n, eight bytes at a time and without a call.
inline bool sameBytes(const char *x, const char *y, std::size_t n)
{
    if (n >= 8) {
        const std::size_t last = n - 8;
        for (std::size_t i = 0; i < last; i += 8) {
            if (load64(x + i) != load64(y + i))
                return false;
        }
        return load64(x + last) == load64(y + last);
    }
    if (n >= 4)
        return load32(x) == load32(y) && load32(x + n - 4) == load32(y + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

inline std::uint32_t tagOf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) | 1u;
}

} // namespace

TextPool::Access::Access()
    : m_lock(instance().m_mutex)
    , m_pool(instance())
{
}

const QString &TextPool::Access::text(QByteArrayView bytes)
{
    return m_pool.text(bytes);
}

TextPool::TextPool()
    : m_slots(kInitialSlots)
{
}

TextPool &TextPool::instance()
{
    // Never destroyed: texts handed out may live in other objects until the very end.
    static TextPool *pool = new TextPool;
    return *pool;
}

const QString &TextPool::text(QByteArrayView bytes)
{
    const auto n = static_cast<std::size_t>(bytes.size());
    if (n == 0)
        return m_empty;
    if (n > kMaxKey)
        return decoded(bytes);
    const std::uint64_t hash = hashBytes(bytes.data(), n);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    for (std::size_t probes = 0; m_slots[i].tag != 0; i = (i + 1) & mask) {
        if (++probes > kMaxProbes) // only values made to collide get here
            return decoded(bytes);
        if (m_slots[i].tag != tag)
            continue;
        const Entry &e = m_entries[m_slots[i].index];
        if (e.length == n && sameBytes(m_keys.data() + e.offset, bytes.data(), n))
            return e.value;
    }
    return add(bytes, hash, i);
}

// Apart from the lookup, so that stays small.
[[gnu::noinline]] const QString &TextPool::add(
    QByteArrayView bytes, std::uint64_t hash, std::size_t slot)
{
    const auto n = static_cast<std::size_t>(bytes.size());
    if (m_entries.size() >= kMaxEntries || m_chars + n > kMaxChars)
        return decoded(bytes);
    m_slots[slot] = { tagOf(hash), static_cast<std::uint32_t>(m_entries.size()) };
    m_entries.push_back({ store(bytes), hash, static_cast<std::uint32_t>(m_keys.size()),
        static_cast<std::uint32_t>(n) });
    m_keys.append(bytes.data(), n);
    if (m_entries.size() * 2 > m_slots.size())
        grow();
    return m_entries.back().value;
}

[[gnu::noinline]] const QString &TextPool::decoded(QByteArrayView bytes)
{
    m_scratch = Windows1252::decode(bytes);
    return m_scratch;
}

QString TextPool::store(QByteArrayView bytes)
{
    const auto n = static_cast<std::size_t>(bytes.size());
    // With a terminating zero, as code that reads a string's characters may expect.
    if (m_blocks.empty() || m_blockUsed + n + 1 > kBlockChars) {
        m_blocks.emplace_back(new char16_t[kBlockChars]);
        m_blockUsed = 0;
    }
    char16_t *chars = m_blocks.back().get() + m_blockUsed;
    Windows1252::decodeTo(chars, bytes);
    chars[n] = 0;
    m_blockUsed += n + 1;
    m_chars += n;
    return QString::fromRawData(reinterpret_cast<const QChar *>(chars), static_cast<qsizetype>(n));
}

void TextPool::grow()
{
    std::vector<Slot> slots(m_slots.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const std::uint64_t hash = m_entries[k].hash;
        std::size_t i = hash & mask;
        while (slots[i].tag != 0)
            i = (i + 1) & mask;
        slots[i] = { tagOf(hash), static_cast<std::uint32_t>(k) };
    }
    m_slots = std::move(slots);
}
