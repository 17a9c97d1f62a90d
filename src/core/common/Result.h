#pragma once

#include <QString>

// Outcome of a core operation that the user can cause to fail. The message is
// German and meant to be shown as it is; `line` names the file line where one applies.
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

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &message() const { return m_message; }
    int line() const { return m_line; }

private:
    bool m_ok = true;
    QString m_message;
    int m_line = 0;
};
