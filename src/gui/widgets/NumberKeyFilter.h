#pragma once

#include <QObject>

// Drops the typed characters that modTools::isNumberKey refuses, before they reach
// the field it is installed on. Keys that type nothing (arrows, Home, Delete), the
// keys that move focus or press the dialog's buttons (Tab, Enter, Esc) and shortcuts
// (Ctrl+C, Ctrl+V) are left alone; pasted text is not filtered.
class NumberKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs a filter owned by `field`.
    static void installOn(QObject *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
