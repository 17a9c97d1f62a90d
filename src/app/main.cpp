#include "common/Clock.h"
#include "common/ProgramInfo.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/QtPrompter.h"
#include "mainwindow/frmMain.h"
#include "settings/AppSettingsFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QIcon programIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/rutavo/icons/rutavo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationVersion(QString::fromUtf16(ProgramInfo::versionText));
    QApplication::setDesktopFileName(QStringLiteral("rutavo"));
    QApplication::setWindowIcon(programIcon());

    // Qt's own texts (file dialogs, standard buttons) in German, like the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The program's only argument is a logbook to open (a double click on an .rtq file);
    // it takes the place of the last logbook.
    // "--version" and "--help" answer on the terminal instead of being taken for a file name
    // (which would leave a lock file of that name behind).
    const QStringList args = QApplication::arguments();
    if (args.size() == 2 && (args.at(1) == u"--version"_s || args.at(1) == u"-v"_s)) {
        std::printf("Rutavo %s\n", qPrintable(QApplication::applicationVersion()));
        return 0;
    }
    if (args.size() == 2 && (args.at(1) == u"--help"_s || args.at(1) == u"-h"_s)) {
        std::printf("Aufruf: rutavo [FAHRTENBUCH.rtq]\n"
                    "Startet Rutavo; mit einer Datei wird dieses Fahrtenbuch geöffnet.\n");
        return 0;
    }
    const QString startFile
        = args.size() == 2 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();

    QtPrompter prompter;
    SystemClock clock;
    frmMain window(prompter, clock, AppSettingsFile::defaultPath(), startFile);
    prompter.setParentWidget(&window);
    window.show();
    window.openStartFile();

    return app.exec();
}
