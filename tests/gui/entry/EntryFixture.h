/*
 * Shared base for the entry-dialog tests. It owns the logbook, the scripted prompter and the fixed
 * clock that are passed to each dialog's constructor, and it gives typed access to the dialogs'
 * child widgets by object name. A test opens a dialog with open() and drives it through setters or
 * simulated keys. It then checks what the prompter recorded and what reached the logbook. A widget
 * lookup that finds nothing is reported as a non-fatal failure that names the object.
 */
#pragma once

#include "ScriptedPrompter.h"
#include "TripBuilder.h"
#include "common/Clock.h"
#include "entry/DatePicker.h"
#include "entry/frmEnterFahrt.h"
#include "model/OpenLogbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

// An open logbook, a scripted prompter and a clock at Monday 03.03.2008, 09:41.
class EntryFixture : public ::testing::Test
{
protected:
    // Days default to March 2008, so day(3) is the clock's date 03.03.2008.
    static QDate day(int d, int m = 3, int y = 2008) { return QDate(y, m, d); }
    static QString s(const char *utf8) { return QString::fromUtf8(utf8); }

    // The dialogs' widgets, found by their object names.
    template <class T> static T *widget(const QWidget &dlg, const QString &name)
    {
        // findChild searches all descendants, not only direct children. On a miss the failure
        // names the object, and nullptr is still returned to the caller.
        T *found = dlg.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    template <class T> static T *widget(const QWidget &dlg, const char *name)
    {
        return widget<T>(dlg, QString::fromLatin1(name));
    }
// Each expansion defines a static accessor whose function name is also the object name searched
// for, so renaming a widget in a dialog means renaming its accessor too. The macro is undefined
// right after the list so it does not reach files that include this header.
#define RUTAVO_ENTRY_WIDGET(Type, name)                                                            \
    static Type *name(const QWidget &dlg)                                                          \
    {                                                                                              \
        return widget<Type>(dlg, #name);                                                           \
    }
    RUTAVO_ENTRY_WIDGET(QComboBox, Vorlagen)
    RUTAVO_ENTRY_WIDGET(QLabel, newVorlage)
    RUTAVO_ENTRY_WIDGET(DatePicker, abfahrtsdatum)
    RUTAVO_ENTRY_WIDGET(QComboBox, abfahrtszeit)
    RUTAVO_ENTRY_WIDGET(QLabel, noTime)
    RUTAVO_ENTRY_WIDGET(DatePicker, ankunftsdatum)
    RUTAVO_ENTRY_WIDGET(QComboBox, ankunftszeit)
    RUTAVO_ENTRY_WIDGET(QLineEdit, abfahrtsort)
    RUTAVO_ENTRY_WIDGET(QLineEdit, ankunftsort)
    RUTAVO_ENTRY_WIDGET(QLineEdit, fahrtzweck)
    RUTAVO_ENTRY_WIDGET(QLineEdit, entfernung)
    RUTAVO_ENTRY_WIDGET(DatePicker, vonDatum)
    RUTAVO_ENTRY_WIDGET(DatePicker, bisDatum)
    RUTAVO_ENTRY_WIDGET(QPushButton, ok)
    RUTAVO_ENTRY_WIDGET(QPushButton, btnOkNewFahrt)
    RUTAVO_ENTRY_WIDGET(QPushButton, cancel)
    RUTAVO_ENTRY_WIDGET(QPushButton, cancel2)
    RUTAVO_ENTRY_WIDGET(QComboBox, comboName)
    RUTAVO_ENTRY_WIDGET(QLineEdit, vorlagenname)
    RUTAVO_ENTRY_WIDGET(QPushButton, Command1)
    RUTAVO_ENTRY_WIDGET(QPushButton, Command2)
    RUTAVO_ENTRY_WIDGET(QPushButton, Command3)
#undef RUTAVO_ENTRY_WIDGET
    static QPushButton *createFahrtenButton(const QWidget &dlg)
    {
        return widget<QPushButton>(dlg, "createFahrten");
    }
    static QRadioButton *optPrivat(const QWidget &dlg, size_t i)
    {
        // The index becomes a suffix, so i = 1 looks up "optPrivat_1". In these tests index 0 is
        // the private option and index 1 the business one: a template stored as private loads with
        // index 0 checked.
        return widget<QRadioButton>(dlg, u"optPrivat_%1"_s.arg(i));
    }
    static QCheckBox *Check1(const QWidget &dlg, size_t i) // Sunday first
    {
        return widget<QCheckBox>(dlg, u"Check1_%1"_s.arg(i));
    }

    // Opens the dialog as the main window does: members first, then the dialog.
    std::unique_ptr<frmEnterFahrt> open(const QString &editFahrtKey = {}, bool multiple = false)
    {
        // An empty key asks for a new trip, and multiple = true asks for a series. The window is
        // activated and awaited because key clicks and focusWidget() checks go through the active
        // window.
        logbook.editFahrtKey = editFahrtKey;
        logbook.multipleFahrten = multiple;
        auto dlg = std::make_unique<frmEnterFahrt>(logbook, prompter, clock);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // Types any text key by key, letters beyond ASCII and emoji as a keyboard layout sends them.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character outside the basic plane, such as an emoji, is two UTF-16 units, and both
            // go into one key event so the widget never gets half a pair. "Büro 🚗" has seven units
            // and is sent as six events; a high surrogate at the very end is sent alone.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(
                QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
            // Skips the low surrogate already sent; the loop's own increment adds the other step.
            i += n - 1;
        }
    }

    // A business trip that passes every check.
    static void fillValidTrip(frmEnterFahrt &dlg)
    {
        optPrivat(dlg, 1)->setChecked(true);
        abfahrtszeit(dlg)->setEditText(QStringLiteral("08:00"));
        ankunftszeit(dlg)->setEditText(QStringLiteral("09:00"));
        abfahrtsort(dlg)->setText(QStringLiteral("A"));
        ankunftsort(dlg)->setText(QStringLiteral("B"));
        fahrtzweck(dlg)->setText(QStringLiteral("Kunde"));
        entfernung(dlg)->setText(QStringLiteral("42"));
    }

    const fahrt &addTrip(const QString &datum, const QString &von, const QString &bis,
        const QString &zweck = QStringLiteral("Kunde"))
    {
        TripBuilder { .date = datum,
            .departure = von,
            .arrival = bis,
            .from = QStringLiteral("A"),
            .to = QStringLiteral("B"),
            .purpose = zweck,
            .km = QStringLiteral("10") }
            .add(logbook);
        // Item is 1-based, so Item(Count()) is the trip just appended.
        return *logbook.alleFahrten.Item(logbook.alleFahrten.Count());
    }

    void expectInputError(const QString &text)
    {
        // An ASSERT in a void helper leaves only the helper, so the test keeps running. Exactly
        // one prompt must be recorded, which means the prompter has to be cleared before the step
        // under test.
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
