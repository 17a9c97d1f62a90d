/*
 * Turns the desktop program's arguments into one of three actions with at most one file; respond
 * then prints the answer or the refusal and gives the exit status for the two actions that end the
 * program.
 */
#include "common/StartArguments.h"

#include "common/CommandLine.h"
#include "storage/FileTools.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

StartArguments StartArguments::parse(const QStringList &args, const QString &version)
{
    StartArguments a;
    QStringList files;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        // "-" is a file name, and after "--" every argument is one, so a file named "-x" is given
        // as "-- -x".
        if (optionsEnded || !arg.startsWith(u'-') || arg == u"-"_s) {
            files << arg;
        } else if (arg == u"--"_s) {
            optionsEnded = true;
        } else if (arg == u"--version"_s || arg == u"-v"_s) {
            a.m_action = Action::Answer;
            a.m_text = u"Rutavo %1\n"_s.arg(version);
            return a;
        } else if (arg == u"--help"_s || arg == u"-h"_s) {
            a.m_action = Action::Answer;
            a.m_text = usage();
            return a;
        } else {
            a.m_action = Action::Refuse;
            a.m_text = u"Unbekannte Option „%1“."_s.arg(arg);
            return a;
        }
    }
    if (files.size() > 1) {
        a.m_action = Action::Refuse;
        a.m_text
            = u"Es kann nur eine Datei auf einmal geöffnet werden, nicht %1."_s.arg(files.size());
        return a;
    }
    // An empty argument counts towards the limit but opens nothing.
    if (!files.isEmpty() && !files.first().isEmpty())
        a.m_file = QFileInfo(files.first()).absoluteFilePath();
    return a;
}

QString StartArguments::usage()
{
    return CommandLine::helpText(CommandLine::gui());
}

int StartArguments::respond(std::FILE *out, std::FILE *err) const
{
    if (m_action == Action::Refuse) {
        FileTools::printTo(err, u"rutavo: %1\n\n%2"_s.arg(m_text, usage()));
        return 2;
    }
    const int written = FileTools::printTo(out, m_text);
    if (written == 0)
        return 0;
    QString reason = FileTools::outputFailure(FileTools::systemError(written));
    // The reason is written with CR LF; spaces keep it on one terminal line.
    reason.replace(u"\r\n"_s, u" "_s);
    FileTools::printTo(err, u"rutavo: %1\n"_s.arg(reason));
    return 1;
}
