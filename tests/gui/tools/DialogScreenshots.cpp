// Saves a picture of every dialog of this folder, to look at them without a display:
//   QT_QPA_PLATFORM=offscreen dialog_screenshots /tmp/shots
#include "ScriptedPrompter.h"
#include "export/frmExport.h"
#include "import/frmVorlagenImport.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmInfoBackup.h"
#include "mainwindow/frmNew.h"
#include "model/OpenLogbook.h"
#include "settings/frmAppSettings.h"
#include "settings/frmPersonKFZ.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Shows the widget and processes events so it is laid out, grabs its picture and saves it as
// name.png, then hides it again. A failed save is not reported.
void shoot(QWidget &w, const QString &dir, const QString &name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + u".png"_s));
    w.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QDir().mkpath(dir);

    OpenLogbook lb;
    // Fills every person and vehicle field so the dialogs show content instead of empty fields.
    lb.diePerson.setFirma(u"Muster GmbH"_s);
    lb.diePerson.setVorname(u"Erika"_s);
    lb.diePerson.setNachname(u"Mustermann"_s);
    lb.diePerson.setPlz(u"50667"_s);
    lb.diePerson.setOrt(u"Köln"_s);
    lb.diePerson.setLand(u"Deutschland"_s);
    lb.diePerson.setTelefon(u"0221 1234567"_s);
    lb.dasKFZ.setKennzeichen(u"K-RT 2007"_s);
    lb.dasKFZ.setAnfangsKM(u"15000"_s);
    lb.dasKFZ.setZulassungsdatum(u"01.02.2007"_s);
    lb.dasKFZ.setAusstellungsbehoerde(u"Stadt Köln"_s);
    lb.dasKFZ.setAusgestelltAm(u"03.02.2007"_s);
    ScriptedPrompter prompter;

    frmPersonKFZ personKfz(lb, prompter);
    shoot(personKfz, dir, u"frmPersonKFZ"_s);
    // The settings file path lies in the output folder, but the dialog is only shown and never
    // confirmed.
    frmAppSettings settings(lb, prompter, QDir(dir).filePath(u"regval_7.dat"_s));
    shoot(settings, dir, u"frmAppSettings"_s);
    frmNew choice(lb, frmNew::Form::Choice);
    shoot(choice, dir, u"frmNew_choice"_s);
    // The professional mode is switched on before the explanation form is built, so its picture
    // shows that mode.
    lb.dieEinstellungen.setProfModus(true);
    frmNew explanation(lb, frmNew::Form::Explanation);
    shoot(explanation, dir, u"frmNew_explanation"_s);
    frmInfoBackup backup;
    shoot(backup, dir, u"frmInfoBackup"_s);
    frmInfo info;
    shoot(info, dir, u"frmInfo"_s);
    frmExport exportDialog(lb, prompter);
    shoot(exportDialog, dir, u"frmExport"_s);
    frmVorlagenImport importDialog(lb, prompter);
    shoot(importDialog, dir, u"frmVorlagenImport"_s);
    HelpWindow help;
    // The same window is shot twice: once with the default topic, then with the named page.
    help.showTopic();
    shoot(help, dir, u"help_einfuehrung"_s);
    help.showTopic(u"tastatur.htm"_s);
    shoot(help, dir, u"help_tastatur"_s);
    // Returns 0 even when some pictures could not be saved.
    return 0;
}
