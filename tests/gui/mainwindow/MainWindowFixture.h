#pragma once

#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/TripList.h"
#include "mainwindow/frmMain.h"
#include "settings/AppSettingsFile.h"
#include "storage/modFiles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A main window on a settings file in a temporary folder, a scripted prompter and
// the clock fixed at 5 January 2008.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("regval_7.dat")); }

    frmMain &start()
    {
        window = std::make_unique<frmMain>(prompter, clock, settingsPath());
        return *window;
    }
    OpenLogbook &lb() { return window->logbook(); }
    TripList &list() { return window->tripList(); }
    GridModel &grid() { return window->tripList().grid(); }
    QString panel(int n) { return window->statusPanels().panelText(n); }

    // A trip through the collection, as the entry dialog adds it.
    void addTrip(const QString &date, const QString &time, const QString &km, bool privat = false,
        const QString &ort = QStringLiteral("Berlin"))
    {
        const auto r = TripBuilder { .date = date,
            .departure = time,
            .arrival = time,
            .from = ort,
            .km = km,
            .privat = privat }
                           .add(lb());
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
    }

    // A shown window with two trips (keys 1 and 2, 10 and 25 km), unchanged since the last save.
    void startWithTrips(bool profModus = false)
    {
        start();
        window->show();
        lb().dieEinstellungen.setProfModus(profModus);
        addTrip(QStringLiteral("01.01.2008"), QStringLiteral("08:00"), QStringLiteral("10"));
        addTrip(QStringLiteral("02.01.2008"), QStringLiteral("08:00"), QStringLiteral("25"));
        lb().globalHasChanged = false;
    }
    void selectKey(const QString &key) { list().selectRow(list().rowOfKey(key)); }

    // A logbook file with the given trips written by the core, without any window.
    QString writeLogbookFile(const QString &name, int trips, bool profModus = false)
    {
        OpenLogbook book;
        book.dieEinstellungen.setProfModus(profModus);
        book.diePerson.setNachname(QStringLiteral("Muster"));
        for (int i = 0; i < trips; ++i) {
            const QString day
                = QStringLiteral("%1.01.2008").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            TripBuilder { .date = day,
                .arrivalDate = QStringLiteral("01.01.2008"),
                .from = QStringLiteral("A"),
                .to = QStringLiteral("B"),
                .purpose = QStringLiteral("Z"),
                .km = QStringLiteral("10") }
                .add(book);
        }
        const QString file = path(name);
        const Result r = modFiles::saveFile(book, file, false);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return file;
    }

    // Runs `act` on the next modal dialog as soon as it shows, while the caller's exec() waits.
    static void onNextModal(std::function<void(QDialog *)> act)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                act(d);
            }
        });
        timer->start();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock { QDate(2008, 1, 5) };
    std::unique_ptr<frmMain> window;
};
