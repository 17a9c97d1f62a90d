/*
 * Checks the backup hint dialog and the frameless info box of the main window. Each test builds a
 * fresh dialog and finds its widgets by type or object name through the child helper. It then
 * drives the dialog with simulated keys and mouse clicks and checks its visibility and its QDialog
 * result.
 */
#include "DialogTestHelpers.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmInfoBackup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(InfoBackupDialog, ShowsItsTextsAndButtons)
{
    frmInfoBackup dlg;
    EXPECT_EQ(dlg.windowTitle(), u"Sicherungskopie erstellen"_s);
    EXPECT_EQ(dlg.findChild<QGroupBox *>()->title(), u"Sicherungskopie erstellen"_s);
    QStringList texts;
    for (const QLabel *l : dlg.findChildren<QLabel *>())
        texts << QTextDocumentFragment::fromHtml(l->text()).toPlainText().remove(QChar(0x2060));
    EXPECT_EQ(texts,
        (QStringList {
            u"Mit dieser Funktion können Sie eine Sicherungskopie Ihres Rutavos erstellen. Es wird empfohlen, regelmäßig Sicherungskopien zu erstellen."_s,
            u"Nach Klick auf \"Sicherungskopie erstellen\" können Sie anschliessend den Namen und das Verzeichnis (auch beispielsweise ein Diskettenlaufwerk) angeben, unter dem die Sicherungskopie abgelegt werden soll."_s,
            u"Wenn Sie später mit einer bereits erstellten Sicherungskopie arbeiten möchten, so können Sie diese wie eine gewöhnliche Rutavodatei über das Menü \"Datei -> Öffnen\" aufrufen."_s,
        }));
    EXPECT_EQ(child<QPushButton>(dlg, "cmdBackup")->text(), u"     &Sicherungskopie erstellen"_s);
    EXPECT_EQ(child<QPushButton>(dlg, "cmdCancel")->text(), u"&Abbrechen"_s);
}

TEST(InfoBackupDialog, EnterAndEscapeCancelOnlyTheBackupButtonAccepts)
{
    // Each key gets a new dialog, so a result left by an earlier key cannot satisfy the checks.
    // Return, Enter and Escape sent to the dialog itself must all reject it.
    for (Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        frmInfoBackup dlg;
        dlg.show();
        QTest::keyClick(&dlg, key);
        EXPECT_FALSE(dlg.isVisible()) << key;
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << key;
    }
    // Enter on the focused backup button presses that button.
    frmInfoBackup viaKey;
    viaKey.show();
    // Unlike the keys above, which went to the dialog, here the backup button holds focus and
    // receives Return itself.
    child<QPushButton>(viaKey, "cmdBackup")->setFocus();
    QTest::keyClick(child<QPushButton>(viaKey, "cmdBackup"), Qt::Key_Return);
    EXPECT_EQ(viaKey.result(), QDialog::Accepted);

    frmInfoBackup dlg;
    dlg.show();
    QTest::mouseClick(child<QPushButton>(dlg, "cmdBackup"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(InfoBox, ShowsTitleVersionAndNeutralWebAddress)
{
    frmInfo box;
    EXPECT_EQ(child<QLabel>(box, "lblTitle")->text(), u"Rutavo"_s);
    EXPECT_EQ(child<QLabel>(box, "lblVersion")->text(), u"Version 3.0.0"_s);
    // Only the suffix is checked, so the host part of the address may change without breaking the
    // test.
    EXPECT_TRUE(child<QLabel>(box, "lblWeb")->text().endsWith(u".example"_s));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(box.findChild<QLabel *>(u"imgLogo"_s)->pixmap().isNull());
    EXPECT_EQ(child<QPushButton>(box, "cmdOk")->text(), u"&Ok"_s);
}

TEST(InfoBox, ClosesOnOkEscapeAndAnyOtherKey)
{
    // Every key, including a plain letter and F5, goes to the OK button of a new box, and each one
    // must hide it.
    for (Qt::Key key : { Qt::Key_A, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F5, Qt::Key_Return }) {
        frmInfo box;
        box.show();
        QTest::keyClick(child<QPushButton>(box, "cmdOk"), key);
        EXPECT_FALSE(box.isVisible()) << key;
    }
    frmInfo box;
    box.show();
    QTest::mouseClick(child<QPushButton>(box, "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

} // namespace
