/*
 * Keeps eight text settings of an OpenLogbook in a small line file. writeTo emits a comment line
 * and then one "key=value" line per entry of the key table. readFrom scans every line up to
 * FileTools' end marker and then assigns all eight members at once. Because the table pairs each
 * key with a pointer to its member, reading and writing share one list and one order. Only the
 * last open file passes through encodePath and decodePath, and all input and output goes through
 * FileTools on a path or an open QIODevice.
 */
#include "settings/AppSettingsFile.h"

#include "model/OpenLogbook.h"
#include "storage/FileTools.h"
#include "storage/Windows1252.h"
#include "storage/modFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Ties a key as written in the file to the OpenLogbook member holding its value, so one table
// drives both directions.
struct Key
{
    QLatin1StringView name;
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

// The one value that holds a path of the user's: one the file cannot hold as it is
// (characters outside Windows-1252, "|", line breaks, spaces at either end) is stored
// as this mark and the percent-encoded UTF-8. Absolute paths never start with the mark.
const QString kEncodedMark = u"utf8:"_s;

bool storesAsIs(const QString &value)
{
    // trimSpaces would cut leading or trailing spaces when the value is read back, and a value
    // already starting with the mark would be decoded on load.
    if (value.startsWith(kEncodedMark) || value.startsWith(u' ') || value.endsWith(u' '))
        return false;
    for (QChar c : value) {
        // A real '?' passes, but any other character that fromUnicode turns into '?' has no
        // Windows-1252 byte. A Cyrillic letter therefore forces encoding, while "Ü" does not.
        if (c.unicode() < 32 || c == u'|'
            || (c != u'?' && Windows1252::fromUnicode(c.unicode()) == '?'))
            return false;
    }
    return true;
}

QString encodePath(const QString &value)
{
    if (storesAsIs(value))
        return value;
    // Slashes stay readable and other reserved bytes become %XX, so a space turns into %20 inside
    // a value that then starts with "utf8:".
    return kEncodedMark + QString::fromLatin1(value.toUtf8().toPercentEncoding("/"));
}

QString decodePath(const QString &stored)
{
    if (!stored.startsWith(kEncodedMark))
        return stored; // as every file before the mark existed
    return QString::fromUtf8(
        QByteArray::fromPercentEncoding(stored.mid(kEncodedMark.size()).toLatin1()));
}

bool isPath(const Key &k)
{
    return k.member == &OpenLogbook::settingsLastOpenFile;
}

QString trimSpaces(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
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
        // Only spaces are cut, which matches what storesAsIs keeps out of stored values.
        const QString line = trimSpaces(ft.ReadLine());
        for (std::size_t i = 0; i < keys().size(); ++i) {
            // Every line is tried against all eight keys. A later non-empty value replaces an
            // earlier one, and an empty one leaves it as it was.
            QString value = modFiles::getFieldValue(line, QString(keys()[i].name));
            if (!value.isEmpty())
                found[i] = std::move(value);
        }
        // ReadLine also returns the marker after a read error, so a damaged file ends the loop
        // with whatever was found so far.
        if (line == FileTools::eofMarker())
            break;
    }
    ft.CloseImport();
    for (std::size_t i = 0; i < keys().size(); ++i)
        lb.*(keys()[i].member) = isPath(keys()[i]) ? decodePath(found[i]) : found[i];
}

void writeTo(FileTools &ft, const OpenLogbook &lb)
{
    ft.InitExport(u"\r\n"_s, u"|"_s, false);
    ft.writeLine(kComment);
    for (const Key &k : keys())
        ft.writeLine(
            QString(k.name) + u'=' + (isPath(k) ? encodePath(lb.*(k.member)) : lb.*(k.member)));
}

} // namespace

AppSettingsFile::AppSettingsFile(QString path)
    : m_path(std::move(path))
{
}

QString AppSettingsFile::defaultPath()
{
    // A settings file beside the executable wins, which lets a portable copy keep its settings
    // with it.
    const QString portable = QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
    if (QFileInfo(portable).isFile())
        return portable;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(u"rutavo/"_s + fileName());
}

QString AppSettingsFile::legacyPath()
{
    // Organisation and program name, which doubled the folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(fileName());
}

void AppSettingsFile::loadAppSettings(OpenLogbook &lb) const
{
    FileTools ft;
    QString path = m_path;
    // Until the first save in the new place, the settings come from the old one.
    if (!QFileInfo::exists(path) && path == defaultPath() && QFileInfo(legacyPath()).isFile())
        path = legacyPath();
    // When the file cannot be opened, the logbook keeps its current values and nothing is reported
    // to the caller.
    if (!ft.OpenImport(path))
        return;
    readFrom(ft, lb);
}

Result AppSettingsFile::saveAppSettings(const OpenLogbook &lb) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the save.
    if (!QDir().mkpath(folder)) {
        return Result::failure(
            u"Die Einstellungen konnten nicht gespeichert werden: der Ordner \"%1\" kann nicht angelegt werden."_s
                .arg(QDir::toNativeSeparators(folder)));
    }
    FileTools ft;
    // A failed open leaves its message in ft, and CloseExport returns that message as the failure.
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
