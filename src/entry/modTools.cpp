/*
 * Input checks for the entry windows, each returning true when the value is acceptable. On refusal
 * they show a warning titled "Fehleingabe" through the given Prompter and return false. Field
 * checks also put the focus back on the offending widget, while the time, departure/arrival,
 * date-range and weekday checks leave the focus where it is. fillTimeList() supplies the half-hour
 * choices for the time combo boxes.
 */
#include "entry/modTools.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/WholeKm.h"
#include "entry/EntryRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace modTools {

void showInputError(Prompter &prompter, const QString &message)
{
    prompter.message(
        message, QStringLiteral("Fehleingabe"), Prompter::Icon::Warning, Prompter::Buttons::Ok);
}

namespace {

// Always returns false so that every check can be written as `condition || refuse(...)`; the
// message is shown before the focus moves.
bool refuse(Prompter &prompter, QWidget *focus, const QString &message)
{
    showInputError(prompter, message);
    if (focus)
        focus->setFocus();
    return false;
}

} // namespace

bool checkTextNotEmpty(Prompter &prompter, QLineEdit *field, const QString &message)
{
    return !field->text().isEmpty() || refuse(prompter, field, message);
}

bool checkComboNotEmpty(Prompter &prompter, QComboBox *combo, const QString &message)
{
    return !combo->currentText().isEmpty() || refuse(prompter, combo, message);
}

bool checkTextNumeric(Prompter &prompter, QLineEdit *field, const QString &message)
{
    return NumberText::readsAsNumber(field->text()) || refuse(prompter, field, message);
}

bool checkTextWholeNumber(Prompter &prompter, QLineEdit *field, const QString &message)
{
    return EntryRules::isWholeNumber(field->text()) || refuse(prompter, field, message);
}

bool checkDistanceLimit(Prompter &prompter, QLineEdit *field)
{
    // The limit in the message comes from WholeKm::kMaxDistance, so it always matches what
    // EntryRules::withinDistanceLimit tests.
    return EntryRules::withinDistanceLimit(field->text())
        || refuse(prompter, field,
            QStringLiteral("Die Entfernung einer Fahrt darf höchstens %1 km betragen.\r\n\r\n"
                           "Bitte korrigieren Sie die Entfernung.")
                .arg(WholeKm::kMaxDistance));
}

bool checkTimeFormat(Prompter &prompter, QComboBox *combo, const QString &message)
{
    const QString text = combo->currentText();
    // When the text reads as a time but not in its normalized spelling, the combo is rewritten to
    // the normalized form and the check still passes.
    if (const auto time = EntryRules::normalizedTime(text)) {
        if (*time != text)
            combo->setEditText(*time);
        return true;
    }
    // The hh:mm hint is appended to the caller's message on two further lines.
    return refuse(prompter, nullptr,
        message
            + QStringLiteral("\r\nBitte verwenden Sie zur Eingabe der Zeit das Format "
                             "hh:mm (Stunden:Minuten)"));
}

bool checkDepartureBeforeArrival(Prompter &prompter, const QDateEdit *abfahrtsdatum,
    const QComboBox *abfahrtszeit, const QDateEdit *ankunftsdatum, const QComboBox *ankunftszeit,
    const QString &message)
{
    return EntryRules::departureBeforeArrival(abfahrtsdatum->date(), abfahrtszeit->currentText(),
               ankunftsdatum->date(), ankunftszeit->currentText())
        || refuse(prompter, nullptr, message);
}

bool checkDateRange(Prompter &prompter, const QDateEdit *vonDatum, const QDateEdit *bisDatum,
    const QString &message)
{
    // The comparison is strict, so equal start and end dates are refused.
    return vonDatum->date() < bisDatum->date() || refuse(prompter, nullptr, message);
}

bool checkWeekdaySelected(
    Prompter &prompter, const std::array<QCheckBox *, 7> &Check1, const QString &message)
{
    // Succeeds as soon as one of the seven boxes is checked; all seven unchecked fails.
    for (const QCheckBox *box : Check1) {
        if (box->isChecked())
            return true;
    }
    return refuse(prompter, nullptr, message);
}

bool isNumberKey(int charCode)
{
    return charCode == 8 || (charCode >= 48 && charCode <= 58);
}

void fillTimeList(QComboBox *combo)
{
    // The current text is read before clear(), which would otherwise drop it.
    const QString text = combo->currentText();
    QStringList times;
    times.reserve(48);
    // Builds 48 entries, 00:00, 00:30 through 23:30, hours and minutes padded to two digits.
    for (int h = 0; h < 24; ++h) {
        for (int m : { 0, 30 })
            times << QStringLiteral("%1:%2")
                         .arg(h, 2, 10, QLatin1Char('0'))
                         .arg(m, 2, 10, QLatin1Char('0'));
    }
    combo->clear();
    combo->addItems(times);
    // Only an editable combo gets its text back; a non-editable one is left on whatever clear()
    // and addItems() selected.
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace modTools
