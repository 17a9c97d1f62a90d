/*
 * An event filter that swallows a key press when its typed text holds a character
 * modTools::isNumberKey refuses. Returning true drops the key, and returning false lets the field
 * handle it.
 */
#include "widgets/NumberKeyFilter.h"

#include "widgets/modTools.h"

#include <QKeyEvent>

void NumberKeyFilter::installOn(QObject *field)
{
    field->installEventFilter(new NumberKeyFilter(field));
}

bool NumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    case Qt::Key_Backspace:
        // Passes, since isNumberKey accepts 8.
        return !modTools::isNumberKey(8);
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Keys with empty text, such as the arrows, skip the loop and pass.
    for (const QChar c : text) {
        if (!modTools::isNumberKey(c.unicode()))
            return true;
    }
    return false;
}
