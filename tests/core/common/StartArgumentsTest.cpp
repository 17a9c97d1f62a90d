/*
 * Tests how StartArguments reads a command line: it starts with at most one file, answers with
 * version or usage, or refuses with a reason and usage. respond runs StartArguments::respond on
 * temporary files for output and error and reads back what each received. The second test writes
 * its answer to /dev/full, where every write fails, to check the failure status and message.
 */
#include "common/StartArguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Action = StartArguments::Action;

struct Response
{
    int status = -1;
    QString out;
    QString err;
};

// The stream sits at its end after writing, so it is flushed and rewound first; reading stops when
// fread returns zero and the bytes are decoded as UTF-8.
QString readBack(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    return QString::fromUtf8(bytes);
}

Response respond(const StartArguments &a, std::FILE *out = nullptr)
{
    // A stream passed in by the caller is written but not read back, so r.out stays empty; error
    // output always goes to a temporary file.
    std::FILE *ownOut = out ? nullptr : std::tmpfile();
    std::FILE *err = std::tmpfile();
    Response r;
    r.status = a.respond(out ? out : ownOut, err);
    if (ownOut) {
        r.out = readBack(ownOut);
        std::fclose(ownOut);
    }
    r.err = readBack(err);
    std::fclose(err);
    return r;
}

TEST(StartArguments, OneFileOrAnAnswerOrAReason)
{
    // "--" ends the options, so "-x.rtq" after it is taken as a file name rather than refused.
    const struct
    {
        QStringList args;
        Action action;
        const char *file; // relative to the current folder
        const char *says; // on standard output for an answer, on error output when refused
        int status;
    } cases[] = {
        { {}, Action::Start, "", "", 0 },
        { { u"FAHRTEN.RTQ"_s }, Action::Start, "FAHRTEN.RTQ", "", 0 },
        { { u"--"_s, u"-x.rtq"_s }, Action::Start, "-x.rtq", "", 0 },
        { { u"--version"_s }, Action::Answer, "", "Rutavo 3.0.1\n", 0 },
        { { u"-h"_s }, Action::Answer, "", "Aufruf:\n  rutavo [FAHRTENBUCH.rtq]", 0 },
        { { u"--bogus"_s }, Action::Refuse, "", "rutavo: Unbekannte Option „--bogus“.", 2 },
        { { u"a.rtq"_s, u"-x"_s }, Action::Refuse, "", "Unbekannte Option „-x“.", 2 },
        { { u"a.rtq"_s, u"b.rtq"_s }, Action::Refuse, "",
            "rutavo: Es kann nur eine Datei auf einmal geöffnet werden, nicht 2.", 2 },
    };
    for (const auto &c : cases) {
        const QString trace = c.args.join(u' ');
        SCOPED_TRACE(trace.toStdString());
        const StartArguments a = StartArguments::parse(c.args, u"3.0.1"_s);
        EXPECT_EQ(a.action(), c.action);
        const QString file = QString::fromUtf8(c.file);
        // A given file is expected as an absolute path against the current folder; with none, a
        // null string.
        EXPECT_EQ(a.file(), file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
        // Start cases are checked by action and file only; respond runs just for answers and
        // refusals.
        if (c.action == Action::Start)
            continue;
        const Response r = respond(a);
        EXPECT_EQ(r.status, c.status);
        const QString &said = c.action == Action::Answer ? r.out : r.err;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
        if (c.action == Action::Refuse) {
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.contains(u"Aufruf:"_s)) << "the usage follows the reason";
        }
    }
}

// An answer that cannot be written is no success: the reason goes to the error output.
TEST(StartArguments, AnAnswerThatDoesNotArriveEndsWithOne)
{
    // On systems that provide it, /dev/full opens normally but every write fails for lack of
    // space, giving the error text expected below.
    std::FILE *full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const Response r = respond(StartArguments::parse({ u"--version"_s }, u"3.0"_s), full);
    std::fclose(full);
    // Status 1 marks a failed answer, apart from the 2 of a refused argument.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
        u"rutavo: Die Ausgabe konnte nicht vollständig geschrieben werden. Auf dem Datenträger "
        u"ist kein Platz mehr frei.\n"_s);
}

} // namespace
