#include "common/Clock.h"
#include "common/ProgramInfo.h"
#include "common/StartArguments.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/QtPrompter.h"
#include "mainwindow/frmMain.h"
#include "settings/AppSettingsFile.h"
#include "storage/FileTools.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

QIcon programIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/rutavo/icons/rutavo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

// "--version" and "--help" are answered on the terminal before any display is needed. The
// rest of the command line is read once QApplication has taken out its own options
// ("-platform"); a wrong one is named on the terminal too.
int main(int argc, char *argv[])
{
    FileTools::holdClosedStandardStreams();
    const QString version = QString::fromUtf16(ProgramInfo::versionText);
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    if (const StartArguments early = StartArguments::parse(raw, version);
        early.action() == StartArguments::Action::Answer)
        return early.respond(stdout, stderr);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationVersion(version);
    QApplication::setDesktopFileName(QStringLiteral("example.rutavo.rutavo"));
    QApplication::setWindowIcon(programIcon());

    // The program's only argument is a logbook to open (a double click on an .rtq file);
    // it takes the place of the last logbook.
    const StartArguments start = StartArguments::parse(QApplication::arguments().mid(1), version);
    if (start.action() != StartArguments::Action::Start)
        return start.respond(stdout, stderr);

    // Dates, numbers and calendars in German whatever the environment's locale says.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt's own texts (file dialogs, standard buttons) in German, like the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QtPrompter prompter;
    SystemClock clock;
    frmMain window(prompter, clock, AppSettingsFile::defaultPath(), start.file());
    prompter.setParentWidget(&window);
    window.show();
    window.openStartFile();

    return app.exec();
}
