#pragma once

#include <QDialog>
#include <QList>

class QHBoxLayout;
class QPushButton;

// A modal dialog whose Enter key behaves as in the program's other windows: it
// presses the button that has the focus, or the one button made the default with
// setDefaultButton(). QDialog on its own would make the first button the default,
// so Enter in any text field would confirm the dialog.
class PlainDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PlainDialog(QWidget *parent = nullptr);

    // The row of buttons under a dialog's content: `left` from the left edge, `right`
    // flush with the right edge, in the given order. The caller adds it to its layout.
    // Windows that are no PlainDialog (the print progress window) use it too.
    static QHBoxLayout *buttonRow(
        const QList<QPushButton *> &left, const QList<QPushButton *> &right);

protected:
    // Buttons of this dialog must be added through this, so that none becomes an implicit default.
    QPushButton *addButton(const QString &caption, const QString &objectName);
    // The button that answers Enter wherever the focus is (none unless set).
    void setDefaultButton(QPushButton *button);

    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *m_default = nullptr;
};
