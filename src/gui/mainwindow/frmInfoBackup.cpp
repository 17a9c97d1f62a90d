/*
 * Builds the modal dialog that explains backup copies before the save dialog opens. It shows a
 * group box with three wrapped paragraphs and a button row holding the backup button and
 * Abbrechen. The backup button accepts and Abbrechen rejects; Abbrechen is both the default and
 * the focused button. The buttons are created through PlainDialog's addButton and then placed by
 * its buttonRow.
 */
#include "mainwindow/frmInfoBackup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmInfoBackup::frmInfoBackup(QWidget *parent)
    : PlainDialog(parent)
{
    setObjectName(u"frmInfoBackup"_s);
    setWindowTitle(u"Sicherungskopie erstellen"_s);
    // Only the title and close hints are set together with CustomizeWindowHint, so there are no
    // minimize or maximize buttons; the fixed-size hint keeps the frame fixed on Windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *box = new QGroupBox(u"Sicherungskopie erstellen"_s, this);
    auto *inner = new QVBoxLayout(box);
    inner->setSpacing(10);
    for (const QString &text :
        { u"Mit dieser Funktion können Sie eine Sicherungskopie Ihres Rutavos erstellen. Es wird "
          u"empfohlen, regelmäßig Sicherungskopien zu erstellen."_s,
            u"Nach Klick auf \"Sicherungskopie erstellen\" können Sie anschliessend den Namen und "
            u"das "
            u"Verzeichnis (auch beispielsweise ein Diskettenlaufwerk) angeben, unter dem die "
            u"Sicherungskopie abgelegt werden soll."_s,
            u"Wenn Sie später mit einer bereits erstellten Sicherungskopie arbeiten möchten, so "
            u"können "
            u"Sie diese wie eine gewöhnliche Rutavodatei über das Menü \"Datei -> Öffnen\" aufrufen."_s }) {
        // A word joiner keeps the menu path's arrow in one piece when the text wraps.
        QString html = text.toHtmlEscaped();
        // The replacement runs after escaping, so it has to match the escaped form: "Datei ->
        // Öffnen" becomes "Datei -&#8288;&gt; Öffnen".
        html.replace(u"-&gt;"_s, u"-&#8288;&gt;"_s);
        auto *label = new QLabel(html, box);
        // Rich text makes the entity render as a character instead of appearing literally.
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        inner->addWidget(label);
    }
    // The width is 72 widths of 'x' in the box's font, so the wrap width follows the font: a
    // 7-pixel x gives 504 pixels.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 72);

    // The leading blanks of the caption leave room for the picture.
    cmdBackup = addButton(u"     &Sicherungskopie erstellen"_s, u"cmdBackup"_s);
    cmdBackup->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdCancel = addButton(u"&Abbrechen"_s, u"cmdCancel"_s);
    // As the default button, Abbrechen also answers Enter.
    setDefaultButton(cmdCancel);
    connect(cmdBackup, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttonRow({ cmdBackup }, { cmdCancel }));
    // The dialog keeps the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cmdCancel->setFocus();
}
