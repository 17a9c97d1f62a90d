#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

// The bytes of a file; "<missing>" when it cannot be read, so a comparison fails visibly.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Removes the files when the scope ends, also when an ASSERT leaves the test early, so a failed
// run leaves nothing behind for the next one to trip over.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(QStringList paths)
        : m_paths(std::move(paths))
    {
    }
    ~RemoveOnExit()
    {
        for (const QString &path : m_paths)
            QFile::remove(path);
    }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;

private:
    QStringList m_paths;
};
