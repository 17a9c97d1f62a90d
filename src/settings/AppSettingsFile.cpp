/*
 * Reads and writes the program's own settings file, either at a path or through an open device.
 * Each of eight settings maps a key to a QString member of OpenLogbook. Writing puts out a comment
 * line, then one key=value line per setting. Reading scans every line up to the end marker and
 * then sets all eight members.
 */
#include "settings/AppSettingsFile.h"

#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/modFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Key
{
    QLatin1StringView name;
    // A pointer to member, so one table serves reading and writing for any logbook.
    QString OpenLogbook::*member;
};

// File order; the reader applies them in the same order.
const std::array<Key, 8> &keys()
{
    static const std::array<Key, 8> k { {
        { "print"_L1, &OpenLogbook::printSetting },
        { "printLeftBorder"_L1, &OpenLogbook::printLeftBorderSetting },
        { "private"_L1, &OpenLogbook::settingsNewEntryPrivateActive },
        { "sortAsc"_L1, &OpenLogbook::settingsSortOrderAscending },
        { "zweckAdd"_L1, &OpenLogbook::settingsNewRueckfahrtAddZweckType },
        { "noLoadLastFile"_L1, &OpenLogbook::settingsDoNotOpenLastFileOnLoad },
        { "lastOpenFile"_L1, &OpenLogbook::settingsLastOpenFile },
        { "enterTime"_L1, &OpenLogbook::settingsSuppressEnterTime },
    } };
    return k;
}

const QString kComment = u"## Rutavo Einstellungen"_s;

QString trimSpaces(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Only plain spaces are trimmed; tabs stay part of the line.
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

void readFrom(FileTools &ft, OpenLogbook &lb)
{
    std::array<QString, 8> found;
    for (;;) {
        const QString line = trimSpaces(ft.ReadLine());
        for (std::size_t i = 0; i < keys().size(); ++i) {
            QString value = modFiles::getFieldValue(line, QString(keys()[i].name));
            // An empty value never overwrites a found one, and a key met twice keeps its later
            // value.
            if (!value.isEmpty())
                found[i] = std::move(value);
        }
        if (line == FileTools::eofMarker())
            break;
    }
    ft.CloseImport();
    // Every member is set, so a setting missing from the file becomes empty rather than keeping
    // its old value.
    for (std::size_t i = 0; i < keys().size(); ++i)
        lb.*(keys()[i].member) = found[i];
}

void writeTo(FileTools &ft, const OpenLogbook &lb)
{
    // Settings are written without scrambling.
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    ft.writeLine(kComment);
    for (const Key &k : keys())
        ft.writeLine(QString(k.name) + u'=' + lb.*(k.member));
}

} // namespace

AppSettingsFile::AppSettingsFile(QString path)
    : m_path(std::move(path))
{
}

QString AppSettingsFile::defaultPath()
{
    // A settings file next to the executable takes precedence; otherwise the per-user config
    // folder is used, even when no file exists there yet.
    const QString portable = QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
    if (QFileInfo(portable).isFile())
        return portable;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(fileName());
}

void AppSettingsFile::loadAppSettings(OpenLogbook &lb) const
{
    FileTools ft;
    // A file that cannot be opened leaves the logbook's settings as they were.
    if (!ft.OpenImport(m_path))
        return;
    readFrom(ft, lb);
}

Result AppSettingsFile::saveAppSettings(const OpenLogbook &lb) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return Result::failure(
            u"Die Einstellungen konnten nicht gespeichert werden: der Ordner \"%1\" kann nicht angelegt werden."_s
                .arg(QDir::toNativeSeparators(folder)));
    }
    FileTools ft;
    // If opening fails, FileTools keeps the reason and writes nothing, so CloseExport returns that
    // failure.
    ft.OpenExport(m_path);
    writeTo(ft, lb);
    return ft.CloseExport();
}

void AppSettingsFile::readSettings(QIODevice &device, OpenLogbook &lb)
{
    FileTools ft;
    if (!ft.OpenImport(device))
        return;
    readFrom(ft, lb);
}

Result AppSettingsFile::writeSettings(QIODevice &device, const OpenLogbook &lb)
{
    FileTools ft;
    ft.OpenExport(device);
    writeTo(ft, lb);
    return ft.CloseExport();
}
