#pragma once

#include <QString>
#include <QStringList>

// The lines a text takes when wrapped at word boundaries to a width (twips) in the
// printed table's font; every CR LF starts a line and an empty text is one line.
class TextLineCounter
{
public:
    virtual ~TextLineCounter() = default;
    virtual QStringList lines(const QString &text, int widthTwips) const = 0;
    int lineCount(const QString &text, int widthTwips) const
    {
        return static_cast<int>(lines(text, widthTwips).size());
    }
};
