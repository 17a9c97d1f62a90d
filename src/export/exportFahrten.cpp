/*
 * Writes trips as delimited text lines, with CR LF line ends, through FileTools. The first line
 * holds fahrt::exportHeaders(), followed by one line per trip from exportFileData(). Deleted trips
 * are skipped unless withDeleted is set. Each value goes through exportField(), which quotes it
 * when needed, so the delimiter, quotes and line breaks survive in the output.
 */
#include "export/exportFahrten.h"

#include "model/Fahrten.h"
#include "storage/FileTools.h"

using namespace Qt::StringLiterals;

namespace modFiles {

bool isExportDelimiter(QChar delimiter)
{
    // Only semicolon, comma and vertical bar are accepted as delimiters.
    return delimiter == u';' || delimiter == u',' || delimiter == u'|';
}

QString exportField(const QString &value, QChar delimiter)
{
    // FileTools::replaceSeparator runs before the quoting decision, so quoting sees the value as
    // it will be written.
    QString v = FileTools::replaceSeparator(value);
    bool needsQuotes = false;
    for (QChar &c : v) {
        if (c == delimiter || c == u'"' || c == u'\r' || c == u'\n')
            needsQuotes = true;
        else if (c.unicode() < 32)
            c = u' '; // other control characters would only upset the reading program
    }
    // Example with ';': the value a;"b" needs quotes, its quotes are doubled, and it comes out as
    // "a;""b""".
    if (!needsQuotes)
        return v;
    v.replace(u"\""_s, u"\"\""_s);
    return u'"' + v + u'"';
}

QString exportRecordLine(const QStringList &values, QChar delimiter)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += delimiter;
        line += exportField(values[i], delimiter);
    }
    return line;
}

void writeExport(FileTools &ft, const Fahrten &trips, QChar delimiter, bool withDeleted)
{
    // Passes false as the last argument to InitExport.
    ft.InitExport(u"\r\n"_s, QString(delimiter), false);
    // Line breaks inside quoted values are kept; exportField already blanked the rest.
    ft.setReplaceControlCharacters(false);
    ft.writeLine(exportRecordLine(fahrt::exportHeaders(), delimiter));
    for (const fahrt &f : trips) {
        if (withDeleted || !f.bolIsDeleted())
            ft.writeLine(exportRecordLine(f.exportFileData(), delimiter));
    }
}

namespace {

// Target is either a QIODevice or a path string, both handed to FileTools::OpenExport.
template<typename Target>
Result exportTo(Target &target, const Fahrten &trips, QChar delimiter, bool withDeleted)
{
    FileTools ft;
    if (!ft.OpenExport(target)) {
        // Even after a failed open, CloseExport is called. Its error is returned if it has one;
        // otherwise a generic German failure is returned.
        const Result r = ft.CloseExport();
        return r.ok() ? Result::failure(u"Die Exportdatei konnte nicht angelegt werden."_s) : r;
    }
    writeExport(ft, trips, delimiter, withDeleted);
    return ft.CloseExport();
}

} // namespace

Result exportFahrten(const Fahrten &trips, QIODevice &device, QChar delimiter, bool withDeleted)
{
    return exportTo(device, trips, delimiter, withDeleted);
}

Result exportFahrten(const Fahrten &trips, const QString &path, QChar delimiter, bool withDeleted)
{
    return exportTo(path, trips, delimiter, withDeleted);
}

} // namespace modFiles
