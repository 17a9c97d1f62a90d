/*
 * Builds the status bar from three framed panels and a hidden warning label, and handles their
 * events in one event filter. setPanelTexts stores the full summary in m_summary. The first panel
 * shows a shortened copy, which elideSummary recomputes each time that panel is resized, so
 * panelText(1) still returns the whole text. A left-button release inside the mode panel or the
 * warning label emits modePanelClicked or chainPanelClicked and is consumed; every other event
 * goes on to QStatusBar.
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
    // The labels are named panel1 to panel3 but sit at indices 0 to 2 of m_panels; the public
    // panel numbers start at 1.
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(u"panel%1"_s.arg(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[i] = label;
    }
    // A long summary must neither widen the window nor raise its minimum width: the
    // panel takes the room it gets and elides, with the full text as tooltip.
    m_panels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_panels[0]->setMinimumWidth(0);
    // The filter watches this panel's resizes so its elided text follows the width it gets.
    m_panels[0]->installEventFilter(this);
    // Stretch 1 gives the summary whatever room the permanent panels on the right leave over.
    addWidget(m_panels[0], 1);
    addPermanentWidget(m_panels[1]);
    addPermanentWidget(m_panels[2]);
    m_panels[1]->setCursor(Qt::PointingHandCursor);
    m_panels[1]->installEventFilter(this);

    m_chain = new QLabel(this);
    m_chain->setObjectName(u"chainPanel"_s);
    m_chain->setFrameShape(QFrame::StyledPanel);
    m_chain->setFrameShadow(QFrame::Sunken);
    m_chain->setContentsMargins(4, 0, 4, 0);
    m_chain->setStyleSheet(u"QLabel { color: #b00000; font-weight: bold; }"_s);
    m_chain->setCursor(Qt::PointingHandCursor);
    m_chain->setToolTip(u"Klicken Sie hier, um den Prüfbericht zu öffnen."_s);
    m_chain->installEventFilter(this);
    // It stays hidden until setChainWarning is given non-empty text.
    m_chain->hide();
    // Permanent widgets follow the summary, so the first place for them is 1.
    insertPermanentWidget(1, m_chain);
}

void MainStatusBar::setChainWarning(const QString &text)
{
    m_chain->setText(text);
    // An empty text hides the label, so clearing the warning also removes its frame from the bar.
    m_chain->setVisible(!text.isEmpty());
}

QString MainStatusBar::chainWarning() const
{
    return m_chain->text();
}

QString MainStatusBar::panelText(int panel) const
{
    // Panel 1 returns the stored summary, not the label's text, which may end in an ellipsis.
    if (panel == 1)
        return m_summary;
    // Panels 2 and 3 are at indices 1 and 2; any other number, 0 included, gives an empty string.
    return panel >= 2 && panel <= 3 ? m_panels[panel - 1]->text() : QString();
}

QLabel *MainStatusBar::panel(int panel) const
{
    // Numbers outside 1 to 3 give nullptr, so callers must check the result.
    return panel >= 1 && panel <= 3 ? m_panels[panel - 1] : nullptr;
}

void MainStatusBar::setPanelTexts(const QString &summary, const QString &mode, const QString &date)
{
    m_summary = summary;
    // A summary made only of spaces, such as the single space used when there are no trips, gets
    // no tooltip.
    m_panels[0]->setToolTip(summary.trimmed().isEmpty() ? QString() : summary);
    elideSummary();
    m_panels[1]->setText(mode);
    m_panels[2]->setText(date);
}

void MainStatusBar::elideSummary()
{
    QLabel *label = m_panels[0];
    // contentsRect leaves out the frame and the 4-pixel side margins set in the constructor.
    const int room = label->contentsRect().width();
    // Before layout the width can be 0. The full text is set then, and the next resize elides it.
    label->setText(
        room > 0 ? label->fontMetrics().elidedText(m_summary, Qt::ElideRight, room) : m_summary);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // There is no return here, so the resize still reaches the label and it lays itself out as
    // usual.
    if (watched == m_panels[0] && event->type() == QEvent::Resize)
        elideSummary();
    if (watched == m_panels[1] && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        // Checking where the button is released means a press dragged off the panel before release
        // is not a click.
        if (me->button() == Qt::LeftButton
            && m_panels[1]->rect().contains(me->position().toPoint())) {
            Q_EMIT modePanelClicked();
            return true;
        }
    }
    if (watched == m_chain && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && m_chain->rect().contains(me->position().toPoint())) {
            Q_EMIT chainPanelClicked();
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
