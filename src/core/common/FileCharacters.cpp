#include "common/FileCharacters.h"

#include "storage/Windows1252.h"

#include <algorithm>

namespace FileCharacters {

namespace {

// What the file gives back for the character at `i` (a surrogate pair: at `i` and `i + 1`),
// or a null string when it keeps it. `length` is set to the units the character takes.
QString replacementAt(QStringView text, qsizetype i, qsizetype &length)
{
    length = 1;
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size()
        && QChar::isLowSurrogate(text[i + 1].unicode())) {
        length = 2;
        return QStringLiteral("?");
    }
    if (c < 32 || c == 0xFD)
        return QStringLiteral(" ");
    if (c == 0xFE)
        return QStringLiteral("!");
    if (c == 0xFF)
        return QStringLiteral("\"");
    if (c == u'|')
        return QStringLiteral(",");
    if (c != u'?' && Windows1252::fromUnicode(c) == '?')
        return QStringLiteral("?");
    return QString();
}

} // namespace

QList<Unstorable> unstorable(QStringView text)
{
    QList<Unstorable> found;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const QString replacement = replacementAt(text, i, length);
        if (replacement.isNull())
            continue;
        const QString character = text.mid(i, length).toString();
        const bool seen = std::any_of(found.cbegin(), found.cend(),
            [&character](const Unstorable &u) { return u.character == character; });
        if (!seen)
            found.append({ character, replacement });
    }
    return found;
}

QString asStored(const QString &text)
{
    QString stored;
    qsizetype copied = 0; // text before this is in `stored` already
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const QString replacement = replacementAt(text, i, length);
        if (replacement.isNull())
            continue;
        if (stored.isNull())
            stored.reserve(text.size());
        stored.append(QStringView(text).sliced(copied, i - copied));
        stored.append(replacement);
        copied = i + length;
    }
    if (stored.isNull())
        return text;
    stored.append(QStringView(text).sliced(copied));
    return stored;
}

} // namespace FileCharacters
