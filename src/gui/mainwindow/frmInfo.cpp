/*
 * Builds the modal, frameless about box. A white top panel shows the web address, the logo, the
 * title and the version, and a footer row holds a caption and the Ok button, all inside a
 * one-pixel box frame. Any key press accepts the dialog, whether it reaches the dialog itself or
 * arrives at the focused Ok button through the event filter. Each time the box is shown it is
 * moved to the centre of the primary screen's available area.
 */
#include "mainwindow/frmInfo.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor darkRed(128, 0, 0);

// Fractional sizes such as 11.25 points need setPointSizeF, because setPointSize takes whole
// points only.
QFont arial(qreal points, bool bold)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The program icon, compiled in with the program's resources.
QIcon logo()
{
    QIcon icon;
    // All four sizes are registered so that QIcon can pick the closest file for the requested size
    // and pixel ratio; the dialog asks for 48x48.
    for (int size : { 48, 64, 128, 256 })
        icon.addFile(u":/rutavo/icons/rutavo-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

} // namespace

QString frmInfo::versionText()
{
    // The chained arg calls fill %1, %2 and %3 in order, so major 1, minor 2 and revision 3 give
    // "Version 1.2.3".
    return u"Version %1.%2.%3"_s.arg(versionMajor).arg(versionMinor).arg(versionRevision);
}

frmInfo::frmInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmInfo"_s);
    // No title bar, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setModal(true);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    auto *outer = new QVBoxLayout(this);
    // Zero margins put the frame's box line right at the dialog's edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *top = new QWidget(frame);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    // Without auto-fill the Window colour is never painted, and the white would not show.
    top->setAutoFillBackground(true);

    lblWeb = new QLabel(QString::fromUtf16(makerWebAddress), top);
    lblWeb->setObjectName(u"lblWeb"_s);
    lblWeb->setFont(arial(11.25, true));

    auto *picture = new QLabel(top);
    picture->setObjectName(u"imgLogo"_s);
    // Passing devicePixelRatioF gives a sharp pixmap on high-DPI screens.
    picture->setPixmap(logo().pixmap(QSize(48, 48), devicePixelRatioF()));

    lblTitle = new QLabel(top);
    lblTitle->setObjectName(u"lblTitle"_s);
    lblTitle->setFont(arial(15.75, true));
    QPalette red = lblTitle->palette();
    // WindowText is the role a QLabel draws its text in.
    red.setColor(QPalette::WindowText, darkRed);
    lblTitle->setPalette(red);

    lblVersion = new QLabel(top);
    lblVersion->setObjectName(u"lblVersion"_s);
    lblVersion->setFont(arial(11.25, true));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(16, 12, 16, 12);
    topLayout->addWidget(lblWeb);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(picture);
    titleRow->addWidget(lblTitle);
    // The stretch keeps the logo and the title at the left edge.
    titleRow->addStretch(1);
    topLayout->addSpacing(8);
    topLayout->addLayout(titleRow);
    topLayout->addWidget(lblVersion);

    auto *footer = new QLabel(u"Elektronisches Rutavo für Linux"_s, frame);
    footer->setObjectName(u"lblFooter"_s);
    footer->setFont(arial(8.25, false));
    cmdOk = new QPushButton(u"&Ok"_s, frame);
    cmdOk->setObjectName(u"cmdOk"_s);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 8, 12, 10);
    bottom->addWidget(footer);
    bottom->addSpacing(16);
    bottom->addStretch(1);
    bottom->addWidget(cmdOk);

    auto *frameLayout = new QVBoxLayout(frame);
    // One-pixel margins keep the white panel inside the frame's one-pixel line instead of painting
    // over it.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(top);
    frameLayout->addLayout(bottom);

    // Filled in as the box opens.
    lblVersion->setText(versionText());
    lblTitle->setText(u"Rutavo"_s);

    // The focused button receives key presses before the dialog does, so eventFilter has to catch
    // them there.
    cmdOk->installEventFilter(this);
    setMinimumWidth(400);
    // The dialog cannot be resized; it keeps the size its layout asks for.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void frmInfo::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // Every key accepts, including Escape, so the result is Accepted rather than the Rejected that
    // QDialog gives Escape by default.
    accept();
}

// Keys reach the focused button first; any of them closes the box.
bool frmInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        accept();
        // The key is consumed, so the button does not also act on it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // The dialog's rect centre is placed on the area's centre: an area centred at (960, 520)
        // and a rect centre of (200, 100) give the top-left (760, 420). Without a primary screen
        // the dialog stays where it is.
        move(area.center() - rect().center());
    }
}
