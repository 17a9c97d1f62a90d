// The screenshots of the software centre: the main window with a generated logbook and the
// trip entry dialog over it. scripts/screenshots.sh runs this under Xvfb:
//   app_screenshots OUTPUT_DIR
#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "entry/frmEnterFahrt.h"
#include "mainwindow/frmMain.h"
#include "storage/modFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A month of a field representative's trips: customers, a trade fair, the office and a
// private trip now and then, with the distance between the places.
void fillLogbook(OpenLogbook &lb)
{
    // The person and vehicle data appear in the main window, so the picture needs them.
    lb.diePerson.setFirma(u"Muster GmbH"_s);
    lb.diePerson.setVorname(u"Erika"_s);
    lb.diePerson.setNachname(u"Mustermann"_s);
    lb.diePerson.setOrt(u"Köln"_s);
    lb.dasKFZ.setKennzeichen(u"K-RT 2007"_s);
    lb.dasKFZ.setAnfangsKM(u"15000"_s);
    struct Trip
    {
        const char *to;
        const char *purpose;
        int km;
        bool privat;
    };
    const Trip trips[] = {
        { "Düsseldorf", "Kundenbesuch Schneider AG", 41, false },
        { "Bonn", "Angebot Stadtwerke", 29, false },
        { "Aachen", "Wartungsvertrag Klinikum", 72, false },
        { "Köln-Deutz", "Messe: Aufbau des Standes", 6, false },
        { "Köln-Deutz", "Messe", 6, false },
        { "Brühl", "Einkauf", 15, true },
        { "Leverkusen", "Schulung beim Kunden", 23, false },
        { "Düsseldorf", "Kundenbesuch Schneider AG", 41, false },
        { "Siegburg", "Reklamation Lieferung", 31, false },
        { "Bergisch Gladbach", "Besuch bei Familie Weber", 18, true },
        { "Bonn", "Vertragsunterzeichnung Stadtwerke", 29, false },
        { "Wuppertal", "Neukunde Hoffmann KG", 56, false },
    };
    // Days advance by one, except after a day where day % 7 == 4, which jumps by three. Traced,
    // this gives 3, 4, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, one day for each of the twelve trips.
    int day = 3;
    for (const Trip &t : trips) {
        // The day is zero-padded to two digits, so 3 becomes "03.03.2008".
        const QString date = u"%1.03.2008"_s.arg(day, 2, 10, QLatin1Char('0'));
        // Each trip adds an outbound leg from Köln in the morning and a return leg in the
        // afternoon, with the same distance and private flag, 24 entries in all.
        for (const bool back : { false, true }) {
            TripBuilder { .date = date,
                .departure = back ? u"15:30"_s : u"08:15"_s,
                .arrival = back ? u"16:20"_s : u"09:05"_s,
                .from = back ? QString::fromUtf8(t.to) : u"Köln"_s,
                .to = back ? u"Köln"_s : QString::fromUtf8(t.to),
                .purpose = back ? u"Rückfahrt"_s : QString::fromUtf8(t.purpose),
                .km = QString::number(t.km),
                .privat = t.privat }
                .add(lb);
        }
        day += day % 7 == 4 ? 3 : 1;
    }
    // "Schneider AG" is the template that the entry dialog picks further down.
    addVorlage(lb, u"Schneider AG"_s, u"Kundenbesuch Schneider AG"_s);
    addVorlage(lb, u"Stadtwerke Bonn"_s, u"Termin Stadtwerke"_s);
}

// Processes pending events and waits 300 ms so the widget is fully painted before it is grabbed.
// On failure it reports the path on stderr and returns false.
bool save(QWidget &w, const QString &dir, const QString &name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const QString path = QDir(dir).filePath(name);
    if (w.grab().save(path))
        return true;
    std::fprintf(stderr, "app_screenshots: %s kann nicht geschrieben werden\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Rutavo"_s);
    // The output folder is the first argument, or the current folder if none is given; mkpath
    // creates it when needed.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QDir().mkpath(out);

    // The logbook and settings file live in a folder that QTemporaryDir removes when main returns.
    QTemporaryDir work;
    const QString logbookPath = work.filePath(u"Dienstwagen 2008.rtq"_s);
    {
        // The inner scope destroys this logbook after saving, so the window loads its own copy
        // from the file.
        OpenLogbook lb;
        fillLogbook(lb);
        if (!modFiles::saveFile(lb, logbookPath, true).ok()) {
            std::fputs("app_screenshots: das Fahrtenbuch kann nicht geschrieben werden\n", stderr);
            return 1;
        }
    }

    ScriptedPrompter prompter;
    // The day after the last trip, so that the pictures come out the same on every run.
    const FixedClock clock(QDate(2008, 3, 19), QTime(7, 50));
    frmMain window(prompter, clock, work.filePath(u"regval_7.dat"_s), logbookPath);
    window.resize(1024, 640);
    window.show();
    window.openStartFile();
    // Returns 1 if the window never appears or its picture cannot be saved.
    if (!QTest::qWaitForWindowExposed(&window) || !save(window, out, u"hauptfenster.png"_s))
        return 1;

    // A new trip half entered: the return trip of the last customer visit.
    OpenLogbook &lb = window.logbook();
    lb.editFahrtKey.clear();
    lb.multipleFahrten = false;
    frmEnterFahrt entry(lb, prompter, clock, &window);
    entry.show();
    if (!QTest::qWaitForWindowExposed(&entry))
        return 1;
    entry.chooseVorlage(u"Schneider AG"_s);
    // Each field is filled only if a child with that name exists, so a missing widget gives an
    // emptier picture instead of a crash.
    if (auto *time = entry.findChild<QComboBox *>(u"abfahrtszeit"_s))
        time->setEditText(u"08:15"_s);
    if (auto *time = entry.findChild<QComboBox *>(u"ankunftszeit"_s))
        time->setEditText(u"09:05"_s);
    for (const auto &[name, value] : { std::pair { "abfahrtsort", "Köln" },
             std::pair { "ankunftsort", "Düsseldorf" }, std::pair { "entfernung", "41" } })
        if (auto *edit = entry.findChild<QLineEdit *>(QString::fromLatin1(name)))
            edit->setText(QString::fromUtf8(value));
    // Returns 0 only when this second picture is saved as well.
    return save(entry, out, u"fahrt-erfassen.png"_s) ? 0 : 1;
}
