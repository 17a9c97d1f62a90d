/*
 * Shared gtest fixture for the trip-entry dialog tests. It owns an OpenLogbook, a ScriptedPrompter
 * that records each message and hands out queued answers, and a FixedClock, and open() passes all
 * three to frmEnterFahrt. open() sets editFahrtKey and multipleFahrten before it builds the
 * dialog. The helpers fill a trip that passes the checks, add trips straight to the logbook, and
 * assert that exactly one input-error warning was shown.
 */
#pragma once

#include "ScriptedPrompter.h"
#include "common/Clock.h"
#include "entry/DatePicker.h"
#include "entry/frmEnterFahrt.h"
#include "model/OpenLogbook.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// An open logbook, a scripted prompter and a clock at Monday 03.03.2008, 09:41.
class EntryFixture : public ::testing::Test
{
protected:
    static QDate day(int d, int m = 3, int y = 2008) { return QDate(y, m, d); }
    static QString s(const char *utf8) { return QString::fromUtf8(utf8); }

    // Opens the dialog as the main window does: members first, then the dialog.
    std::unique_ptr<frmEnterFahrt> open(const QString &editFahrtKey = {}, bool multiple = false)
    {
        logbook.editFahrtKey = editFahrtKey;
        logbook.multipleFahrten = multiple;
        auto dlg = std::make_unique<frmEnterFahrt>(logbook, prompter, clock);
        dlg->show();
        // Activating the window and waiting for it lets the tests' simulated keys and focus checks
        // reach the dialog.
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // A business trip that passes every check.
    static void fillValidTrip(frmEnterFahrt &dlg)
    {
        // Index 1 is the option this helper uses for a business trip.
        dlg.optPrivat[1]->setChecked(true);
        dlg.abfahrtszeit->setEditText(QStringLiteral("08:00"));
        dlg.ankunftszeit->setEditText(QStringLiteral("09:00"));
        dlg.abfahrtsort->setText(QStringLiteral("A"));
        dlg.ankunftsort->setText(QStringLiteral("B"));
        dlg.fahrtzweck->setText(QStringLiteral("Kunde"));
        dlg.entfernung->setText(QStringLiteral("42"));
    }

    const fahrt &addTrip(const QString &datum, const QString &von, const QString &bis,
        const QString &zweck = QStringLiteral("Kunde"))
    {
        // von and bis go in as departure and arrival times on the same date, from A to B over 10
        // km, not private.
        logbook.alleFahrten.Add(datum, von, datum, bis, QStringLiteral("A"), QStringLiteral("B"),
            zweck, QStringLiteral("10"), false, {});
        // Item positions start at 1, so Item(Count()) is the last trip in the collection.
        return *logbook.alleFahrten.Item(logbook.alleFahrten.Count());
    }

    void expectInputError(const QString &text)
    {
        // ASSERT stops the caller at once when zero or several messages were shown, before last()
        // is read.
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().text, text);
        EXPECT_EQ(prompter.last().title, QStringLiteral("Fehleingabe"));
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::Ok);
    }

    OpenLogbook logbook;
    ScriptedPrompter prompter;
    FixedClock clock { QDate(2008, 3, 3), QTime(9, 41) };
};
