/*
 * A dialog base whose buttons are never auto-default, so Enter is handled only by keyPressEvent,
 * which clicks the focused button or the one set as default.
 */
#include "widgets/PlainDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

PlainDialog::PlainDialog(QWidget *parent)
    : QDialog(parent)
{
}

QPushButton *PlainDialog::addButton(const QString &caption, const QString &objectName)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // An auto-default button would become QDialog's own Enter target when it has the focus.
    button->setAutoDefault(false);
    return button;
}

void PlainDialog::setDefaultButton(QPushButton *button)
{
    m_default = button;
    if (button)
        button->setDefault(true);
}

QHBoxLayout *PlainDialog::buttonRow(
    const QList<QPushButton *> &left, const QList<QPushButton *> &right)
{
    auto *row = new QHBoxLayout;
    for (QPushButton *button : left)
        row->addWidget(button);
    row->addStretch(1);
    for (QPushButton *button : right)
        row->addWidget(button);
    return row;
}

void PlainDialog::keyPressEvent(QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier, so it is taken as well as plain Return.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            QPushButton *target = qobject_cast<QPushButton *>(focusWidget());
            if (!target)
                target = m_default;
            if (target && target->isVisible() && target->isEnabled())
                target->click();
            // Accepted even when nothing was clicked, so QDialog never sees Enter; other keys, Esc
            // included, still go to QDialog.
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
