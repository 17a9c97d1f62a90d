#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// The desktop program's command line: at most one logbook to open, or "--version" and
// "--help" answered on the terminal. Read before any window exists, so that a mistyped
// option is named instead of being looked for as a file.
class StartArguments
{
public:
    enum class Action {
        Start, // start the program, with file() to open when it is not empty
        Answer, // print the version or the usage and end
        Refuse, // the command line is wrong: say why and end
    };

    // `args` without the program's own name; `version` as "--version" prints it.
    static StartArguments parse(const QStringList &args, const QString &version);

    Action action() const { return m_action; }
    // The logbook to open, made absolute; the extension is the open command's to add.
    const QString &file() const { return m_file; }

    // For Answer and Refuse: prints the answer to `out`, or the refusal to `err`, and
    // returns the exit status: 0, 1 when the answer could not be written, 2 when refused.
    int respond(std::FILE *out, std::FILE *err) const;

    static QString usage();

private:
    Action m_action = Action::Start;
    QString m_file;
    QString m_text;
};
