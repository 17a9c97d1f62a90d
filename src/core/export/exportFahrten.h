#pragma once

#include "common/Result.h"

#include <QChar>
#include <QString>
#include <QStringList>

class FileTools;
class Fahrten;
class QIODevice;

// The delimited text export: a header line and one line per trip in ID order,
// Windows-1252 with CR LF. "|" inside a value becomes ","; a value holding the
// delimiter, a double quote or a line break is quoted CSV-style, so every line
// keeps its ten fields while ordinary values stay unquoted.
namespace modFiles {

// The delimiters the export offers: ';' (default), ',' and '|'.
bool isExportDelimiter(QChar delimiter);

QString exportField(const QString &value, QChar delimiter);
QString exportRecordLine(const QStringList &values, QChar delimiter);

// Writes the whole export through `ft`, which must be open; CloseExport is the caller's.
void writeExport(FileTools &ft, const Fahrten &trips, QChar delimiter, bool withDeleted);
Result exportFahrten(const Fahrten &trips, QIODevice &device, QChar delimiter, bool withDeleted);
// Replaces `path` atomically; on failure the old file stays and the reason is German.
Result exportFahrten(const Fahrten &trips, const QString &path, QChar delimiter, bool withDeleted);

} // namespace modFiles
