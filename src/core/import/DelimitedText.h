#pragma once

#include "common/Result.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <functional>

// A delimited text file (CSV, TSV) read record by record: the encoding (UTF-8 with or
// without BOM, else Windows-1252) and the delimiter are found first, then the records stream.
// Quoted fields may hold delimiters, doubled quotes and line breaks.
class DelimitedText
{
public:
    enum class Encoding { Utf8, Windows1252 };

    // Reads the file once for its hash and encoding and opens it at the header.
    Result open(const QString &path, QCryptographicHash &hash,
        const std::function<bool(qint64, qint64)> &progress, bool &cancelled);

    Encoding encoding() const { return m_encoding; }
    QChar delimiter() const { return m_delimiter; }
    qint64 size() const { return m_file.size(); }
    qint64 position() const { return m_file.pos(); }

    // The next record and the line it starts on; false at the end.
    bool next(QStringList &fields, int &line);
    // Back to the first record after the header.
    void rewind();
    const QStringList &header() const { return m_header; }

    // Splitting one already complete record, for tests and the delimiter choice.
    static QStringList split(QStringView record, QChar delimiter);
    static QChar guessDelimiter(QStringView headerLine);

private:
    bool readLine(QString &line);

    QFile m_file;
    Encoding m_encoding = Encoding::Utf8;
    QChar m_delimiter = u';';
    QStringList m_header;
    qint64 m_dataStart = 0;
    int m_lineNo = 0;
    int m_dataLine = 0;
};
