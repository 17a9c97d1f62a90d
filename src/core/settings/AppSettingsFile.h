#pragma once

#include "common/Result.h"

#include <QString>

class OpenLogbook;
class QIODevice;

// The application settings file regval_7.dat: a comment line and the eight settings of
// the open logbook's owner as key=value lines, Windows-1252, CR LF, not scrambled.
class AppSettingsFile
{
public:
    static QString fileName() { return QStringLiteral("regval_7.dat"); }

    explicit AppSettingsFile(QString path);

    // Beside the executable when a file of that name is there (a portable installation),
    // otherwise in the folder "rutavo" of the user's configuration folder.
    static QString defaultPath();
    // Where earlier versions kept the file; read while defaultPath() has none yet.
    static QString legacyPath();

    const QString &path() const { return m_path; }

    // Without a file the members stay as they are; with one, each of the eight members
    // gets the file's value for its key, or the empty text when the key is missing.
    void loadAppSettings(OpenLogbook &lb) const;
    // Writes the whole file atomically, creating its folder when needed.
    Result saveAppSettings(const OpenLogbook &lb) const;

    static void readSettings(QIODevice &device, OpenLogbook &lb);
    static Result writeSettings(QIODevice &device, const OpenLogbook &lb);

private:
    QString m_path;
};
