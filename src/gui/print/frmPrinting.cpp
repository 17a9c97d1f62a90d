#include "print/frmPrinting.h"

#include "widgets/PlainDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

frmPrinting::frmPrinting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrinting"));
    setWindowTitle(QStringLiteral("Drucken..."));
    // The run lets events through between pages; nothing but this window may take input.
    setWindowModality(Qt::ApplicationModal);
    auto *picture = new QLabel;
    picture->setPixmap(QIcon::fromTheme(
        QStringLiteral("document-print"), QIcon(QStringLiteral(":/mainwindow/icons/drucken.png")))
                           .pixmap(32, 32));
    auto *text
        = new QLabel(QStringLiteral("Bitte warten Sie, w\u00E4hrend das Rutavo gedruckt wird..."));
    lblCopy = new QLabel;
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    lblCopy->hide();
    progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->setTextVisible(true);
    progress->setMinimumWidth(320);
    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblCopy);
    layout->addWidget(progress);
    layout->addLayout(PlainDialog::buttonRow({}, { cmdCancel }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCancel, &QPushButton::clicked, this, &frmPrinting::reject);
}

void frmPrinting::reject()
{
    m_cancel = true;
    cmdCancel->setEnabled(false);
}

void frmPrinting::showPainted()
{
    show();
    // A new window paints only once the display has mapped it; waiting for that here
    // keeps it from staying blank while the first pages are drawn.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 1000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    repaint();
    QApplication::processEvents();
}

void frmPrinting::copyStarting(int copy, int copies, int pages)
{
    m_pages = std::max(1, pages);
    lblCopy->setText(QStringLiteral("Exemplar %1 von %2").arg(copy).arg(copies));
    lblCopy->setVisible(copies > 1);
    progress->setRange(0, m_pages);
    showPage(0);
    if (!isVisible())
        showPainted();
    else
        keepPainted();
}

bool frmPrinting::pagePrinted(int page)
{
    showPage(page);
    keepPainted();
    return !m_cancel;
}

void frmPrinting::showPage(int done)
{
    progress->setValue(std::min(done, m_pages));
    // The page being printed, or the last one when the copy is done.
    progress->setFormat(
        QStringLiteral("Seite %1 von %2").arg(std::min(done + 1, m_pages)).arg(m_pages));
}

void frmPrinting::keepPainted()
{
    // Paints the progress and takes a click on the button between two pages.
    QApplication::processEvents();
}
