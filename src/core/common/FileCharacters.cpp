#include "common/FileCharacters.h"

#include "storage/Windows1252.h"

namespace FileCharacters {

QList<Unstorable> unstorable(QStringView text)
{
    QList<Unstorable> found;
    auto note = [&found](const QString &character, const QString &replacement) {
        for (const Unstorable &u : found) {
            if (u.character == character)
                return;
        }
        found.append({ character, replacement });
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            note(text.mid(i, 2).toString(), QStringLiteral("?"));
            ++i;
        } else if (c < 32) {
            note(QString(QChar(c)), QStringLiteral(" "));
        } else if (c == 0xFD) {
            note(QString(QChar(c)), QStringLiteral(" "));
        } else if (c == 0xFE) {
            note(QString(QChar(c)), QStringLiteral("!"));
        } else if (c == 0xFF) {
            note(QString(QChar(c)), QStringLiteral("\""));
        } else if (c != u'?' && Windows1252::fromUnicode(c) == '?') {
            note(QString(QChar(c)), QStringLiteral("?"));
        }
    }
    return found;
}

} // namespace FileCharacters
