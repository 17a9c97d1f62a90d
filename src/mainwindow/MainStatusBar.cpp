/*
 * Builds the main window's status bar from three sunken text panels and turns a left click on the
 * middle one into the modePanelClicked signal. The first panel stretches on the left as an
 * ordinary widget, and the other two sit on the right as permanent widgets. panel and panelText
 * address the panels as 1 to 3, while setPanelTexts fills all three at once. The click is caught
 * by an event filter installed on the middle label.
 */
#include "mainwindow/MainStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(u"StatusBar1"_s);
    setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(u"panel%1"_s.arg(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[i] = label;
    }
    addWidget(m_panels[0], 1);
    addPermanentWidget(m_panels[1]);
    addPermanentWidget(m_panels[2]);
    m_panels[1]->setCursor(Qt::PointingHandCursor);
    m_panels[1]->installEventFilter(this);
}

QString MainStatusBar::panelText(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

QLabel *MainStatusBar::panel(int panel) const
{
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1] : nullptr;
}

void MainStatusBar::setPanelTexts(const QString &summary, const QString &mode, const QString &date)
{
    m_panels[0]->setText(summary);
    m_panels[1]->setText(mode);
    m_panels[2]->setText(date);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release inside the label counts, so pressing there and releasing
    // elsewhere emits nothing; a handled click is consumed.
    if (watched == m_panels[1] && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton
            && m_panels[1]->rect().contains(me->position().toPoint())) {
            Q_EMIT modePanelClicked();
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
