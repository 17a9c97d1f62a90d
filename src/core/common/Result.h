#pragma once

#include <QString>

// Outcome of a core operation that the user can cause to fail. The message is
// German and meant to be shown as it is; `line` names the file line where one applies.
// A file that is no logbook file at all fails as notALogbook: the open command shows its
// fixed message for that, and the reason only for a logbook whose records do not read.
// Functions whose failure must not pass unnoticed are marked [[nodiscard]].
class Result
{
public:
    static Result success() { return Result(); }
    static Result failure(const QString &message, int line = 0)
    {
        Result r;
        r.m_ok = false;
        r.m_message = message;
        r.m_line = line;
        return r;
    }
    static Result notALogbook(const QString &message, int line = 0)
    {
        Result r = failure(message, line);
        r.m_notALogbook = true;
        return r;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &message() const { return m_message; }
    int line() const { return m_line; }
    bool isNotALogbook() const { return m_notALogbook; }

private:
    bool m_ok = true;
    bool m_notALogbook = false;
    QString m_message;
    int m_line = 0;
};
