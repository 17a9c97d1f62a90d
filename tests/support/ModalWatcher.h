#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal dialog, for code that opens one with exec(). It looks for the
// dialog for a bounded number of event loop turns, so a dialog that never opens costs
// no hang; a dialog left open by `act` is rejected, so exec() always returns.
class ModalWatcher
{
public:
    explicit ModalWatcher(std::function<void(QDialog &)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    // objectName of the dialog that opened, empty when none did.
    const QString &seen() const { return m_seen; }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++m_turns > 2000)
                m_timer.stop();
            return;
        }
        m_timer.stop();
        m_seen = dialog->objectName();
        m_act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    }

    std::function<void(QDialog &)> m_act;
    QTimer m_timer;
    QString m_seen;
    int m_turns = 0;
};
