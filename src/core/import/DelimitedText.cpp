/*
 * Opens a delimited text file by reading it once in 1 MiB blocks to feed the caller's hash and to
 * choose between UTF-8 and Windows-1252. It then seeks back past any BOM, takes the first
 * non-blank line as the header and guesses its delimiter from it. After open(), next() yields
 * records from the saved data start, joining physical lines while a quote is open, and rewind()
 * returns there with the line counter restored. readLine() is the only place that reads lines, and
 * it decodes them with the encoding fixed by open(), so open() must come first.
 */
#include "import/DelimitedText.h"

#include "storage/Windows1252.h"

using namespace Qt::StringLiterals;

namespace {

// Whether `bytes` are valid UTF-8; `tail` holds up to three bytes of a sequence cut at the end
// of the previous block.
bool validUtf8(QByteArrayView bytes, QByteArray &tail)
{
    // A sequence cut at the end of the previous block is joined to this block so that it is
    // checked whole.
    QByteArray joined;
    if (!tail.isEmpty()) {
        joined = tail + bytes.toByteArray();
        bytes = joined;
        tail.clear();
    }
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // Lead bytes C0 and C1 are refused because they could only start overlong two-byte forms,
        // and lead bytes above F4 are refused too.
        if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            more = 1;
        else if ((c & 0xF0) == 0xE0)
            more = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // The sequence runs past the end of the data, so its lead byte and the continuation bytes
        // so far are kept in `tail` for the next block; if no block follows, open() treats the
        // leftover tail as invalid.
        if (i + more >= n) {
            tail = QByteArray(reinterpret_cast<const char *>(p + i), n - i);
            for (qsizetype k = i + 1; k < n; ++k)
                if ((p[k] & 0xC0) != 0x80)
                    return false;
            return true;
        }
        for (int k = 1; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

} // namespace

Result DelimitedText::open(const QString &path, QCryptographicHash &hash,
    const std::function<bool(qint64, qint64)> &progress, bool &cancelled)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return Result::failure(
            u"Die Datei kann nicht gelesen werden: %1"_s.arg(m_file.errorString()));
    bool utf8 = true;
    QByteArray tail;
    qint64 done = 0;
    while (true) {
        const QByteArray block = m_file.read(1 << 20);
        if (block.isEmpty())
            break;
        hash.addData(block);
        done += block.size();
        if (utf8)
            utf8 = validUtf8(block, tail);
        if (progress && !progress(done, m_file.size())) {
            cancelled = true;
            return Result::failure(u"Das Lesen wurde abgebrochen."_s);
        }
    }
    if (!tail.isEmpty())
        utf8 = false;
    m_encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    // The BOM is skipped only for reading; it is already part of the hash.
    m_file.seek(0);
    if (m_file.peek(3) == "\xEF\xBB\xBF")
        m_file.seek(3);
    m_lineNo = 0;
    QString headerLine;
    while (readLine(headerLine)) {
        if (!headerLine.trimmed().isEmpty())
            break;
    }
    // This is reached when every line is blank, because readLine left the last blank line in
    // headerLine.
    if (headerLine.trimmed().isEmpty())
        return Result::failure(u"Die Datei ist leer."_s);
    m_delimiter = guessDelimiter(headerLine);
    m_header = split(headerLine, m_delimiter);
    for (QString &h : m_header)
        h = h.trimmed();
    // The position and line count after the header let rewind() return to the first record.
    m_dataStart = m_file.pos();
    m_dataLine = m_lineNo;
    return Result::success();
}

bool DelimitedText::readLine(QString &line)
{
    if (m_file.atEnd())
        return false;
    // Each read takes at most a megabyte, so a line without a trailing newline here is either the
    // file's last line or longer than that.
    QByteArray bytes = m_file.readLine(1 << 20);
    ++m_lineNo;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    else if (!m_file.atEnd()) {
        // A line longer than a megabyte: no trip list holds one; skip the rest of it.
        while (!m_file.atEnd() && !m_file.readLine(1 << 20).endsWith('\n')) { }
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = m_encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : Windows1252::decode(bytes);
    return true;
}

void DelimitedText::rewind()
{
    m_file.seek(m_dataStart);
    m_lineNo = m_dataLine;
}

bool DelimitedText::next(QStringList &fields, int &line)
{
    QString record;
    while (true) {
        if (!readLine(record))
            return false;
        if (!record.trimmed().isEmpty())
            break;
    }
    // The line reported is the one a multi-line record starts on, not the one where it ends.
    line = m_lineNo;
    // An odd number of quotes: a quoted field runs on in the next line.
    auto quotes = record.count(u'"');
    QString more;
    // Lines are joined until the quote count is even again, and the size check keeps a lone quote
    // from pulling the rest of the file into one record. Example: a;"b followed by c";d makes the
    // record a;"b<line break>c";d.
    while (quotes % 2 == 1 && readLine(more)) {
        record += u'\n' + more;
        quotes += more.count(u'"');
        if (record.size() > (1 << 20))
            break;
    }
    fields = split(record, m_delimiter);
    return true;
}

// A quote opens a quoted field only when nothing but blanks comes before it in the field, and
// those blanks are dropped; a quote anywhere else is kept as text. Inside quotes a doubled quote
// stands for one quote, and characters after the closing quote are appended unquoted. Example with
// ';': a;"b;c";"say ""hi""" gives a, b;c and say "hi".
QStringList DelimitedText::split(QStringView record, QChar delimiter)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < record.size() && record[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == delimiter) {
            out.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.append(field);
    return out;
}

// The candidate that splits the header into the most fields wins. On a tie the earlier candidate
// in the list stays, and a header that contains none of them gives ';'. Example: Datum,Start;Ziel
// splits into two fields on both ';' and ',', so ';' is kept.
QChar DelimitedText::guessDelimiter(QStringView headerLine)
{
    const QChar choices[] = { u';', u'\t', u',', u'|' };
    QChar best = u';';
    qsizetype bestCount = 0;
    for (QChar d : choices) {
        const qsizetype n = split(headerLine, d).size() - 1;
        if (n > bestCount) {
            best = d;
            bestCount = n;
        }
    }
    return best;
}
