/*
 * Writes trips as delimited text lines. Each value is passed character by character through a
 * mapping. Only when the mapped text holds the delimiter, a double quote or a line break is it
 * wrapped in quotes, with inner quotes doubled. The header line and every trip line go through the
 * same appendField. exportTo opens the target through FileTools, streams all lines with
 * writeExport and returns what CloseExport reports.
 */
#include "export/exportFahrten.h"

#include "model/Fahrten.h"
#include "storage/FileTools.h"

using namespace Qt::StringLiterals;

namespace modFiles {

bool isExportDelimiter(QChar delimiter)
{
    return delimiter == u';' || delimiter == u',' || delimiter == u'|';
}

namespace {

// "|" is the logbook's field separator and becomes "," in every written value;
// control characters other than line breaks would only upset the reading program.
QChar mapped(QChar c)
{
    if (c == u'|')
        return u',';
    if (c.unicode() < 32 && c != u'\r' && c != u'\n')
        return u' ';
    return c;
}

void appendField(QString &line, QStringView value, QChar delimiter)
{
    // A first pass decides whether anything must change, and untouched values are appended whole.
    // With '|' as the delimiter no value needs quoting for it, as every '|' has already become
    // ','. With ';', a"b is written as "a""b".
    bool quote = false;
    bool change = false;
    for (QChar c : value) {
        const QChar m = mapped(c);
        change = change || m != c;
        quote = quote || m == delimiter || m == u'"' || m == u'\r' || m == u'\n';
    }
    if (!quote && !change) {
        line.append(value);
        return;
    }
    if (quote)
        line.append(u'"');
    for (QChar c : value) {
        const QChar m = mapped(c);
        if (quote && m == u'"')
            line.append(u'"');
        line.append(m);
    }
    if (quote)
        line.append(u'"');
}

} // namespace

QString exportField(const QString &value, QChar delimiter)
{
    QString field;
    appendField(field, value, delimiter);
    return field;
}

QString exportRecordLine(const QStringList &values, QChar delimiter)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += delimiter;
        appendField(line, values[i], delimiter);
    }
    return line;
}

void writeExport(FileTools &ft, const Fahrten &trips, QChar delimiter, bool withDeleted)
{
    ft.InitExport(u"\r\n"_s, QString(delimiter), false);
    // Line breaks inside quoted values are kept; appendField already blanked the rest.
    ft.setReplaceControlCharacters(false);
    ft.writeLine(exportRecordLine(fahrt::exportHeaders(), delimiter));
    QString line; // reused, so a long export allocates no text per trip
    for (const fahrt &f : trips) {
        if (!withDeleted && f.bolIsDeleted())
            continue;
        line.resize(0); // keeps the buffer: clear() would free it
        // The delimiter goes before every field but the first.
        bool first = true;
        f.forEachExportField([&](QStringView value) {
            if (!first)
                line.append(delimiter);
            first = false;
            appendField(line, value, delimiter);
        });
        ft.writeLine(line);
    }
}

namespace {

template <typename Target>
Result exportTo(Target &target, const Fahrten &trips, QChar delimiter, bool withDeleted)
{
    FileTools ft;
    if (!ft.OpenExport(target)) {
        // CloseExport runs even when opening failed; its own failure message is passed on,
        // otherwise a general one.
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
