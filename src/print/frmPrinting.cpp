/*
 * A wait dialog with an icon and a line of text, shown while printing runs.
 */
#include "print/frmPrinting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

frmPrinting::frmPrinting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Drucken..."));
    auto *picture = new QLabel;
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    auto *text
        = new QLabel(QStringLiteral("Bitte warten Sie, w\u00E4hrend das Rutavo gedruckt wird..."));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(text);
}
