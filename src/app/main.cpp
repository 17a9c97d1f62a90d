#include "common/Clock.h"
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
#include <utility>

namespace {

// Answers the open command's file question once with the logbook named on the command
// line, so that file goes through the same save offer, checks and messages as "Öffnen".
class CommandLinePrompter : public Prompter
{
public:
    explicit CommandLinePrompter(Prompter &inner)
        : m_inner(inner)
    {
    }
    void presetOpenFile(std::optional<QString> path) { m_preset = std::move(path); }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override
    {
        return m_inner.message(text, title, icon, buttons);
    }
    std::optional<QString> openFileName(
        const QString &title, const QString &filter, const QString &presetName) override
    {
        if (m_preset)
            return std::exchange(m_preset, std::nullopt);
        return m_inner.openFileName(title, filter, presetName);
    }
    std::optional<QString> saveFileName(
        const QString &title, const QString &filter, const QString &presetName) override
    {
        return m_inner.saveFileName(title, filter, presetName);
    }

private:
    Prompter &m_inner;
    std::optional<QString> m_preset;
};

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
    QApplication::setApplicationVersion(QStringLiteral("3.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("rutavo"));
    QApplication::setWindowIcon(programIcon());

    // Qt's own texts (file dialogs, standard buttons) in German, like the program.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QtPrompter dialogs;
    CommandLinePrompter prompter(dialogs);
    SystemClock clock;
    frmMain window(prompter, clock, AppSettingsFile::defaultPath());
    dialogs.setParentWidget(&window);
    window.show();

    // The program's only argument is a logbook to open (a double click on an .rtq file).
    const QStringList args = QApplication::arguments();
    if (args.size() == 2) {
        prompter.presetOpenFile(QFileInfo(args.at(1)).absoluteFilePath());
        window.fileCommands().openLogbookFile();
        prompter.presetOpenFile(std::nullopt); // unused when the save offer was cancelled
    }

    return app.exec();
}
