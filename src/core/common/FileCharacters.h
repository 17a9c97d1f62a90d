#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Characters a logbook file cannot hold: those outside Windows-1252, the codes 253 to 255
// that the line scrambling cannot carry, control characters, and the field separator "|".
namespace FileCharacters {

struct Unstorable
{
    QString character; // a surrogate pair counts as one character
    QString replacement; // what the file gives back instead
};

// Each such character of `text` once, in the order of first appearance.
QList<Unstorable> unstorable(QStringView text);

// `text` as a logbook file gives it back: every such character replaced. A text without
// any comes back as the same string.
QString asStored(const QString &text);

} // namespace FileCharacters
