#include "common/Clock.h"
#include "mainwindow/QtPrompter.h"
#include "mainwindow/frmMain.h"
#include "settings/AppSettingsFile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationName(QStringLiteral("Rutavo"));
    QApplication::setApplicationVersion(QStringLiteral("3.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("rutavo"));

    // Qt's own texts (file dialogs, standard buttons) in German, like the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QtPrompter prompter;
    SystemClock clock;
    frmMain window(prompter, clock, AppSettingsFile::defaultPath());
    prompter.setParentWidget(&window);

    // A logbook named on the command line is opened here, after start-up.

    window.show();
    return app.exec();
}
