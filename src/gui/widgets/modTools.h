#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <array>

class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

// Input checks shared by the dialogs. Each check shows its German message through
// the prompter ("Fehleingabe") and returns false when the input is refused.
namespace modTools {

// Warning box titled "Fehleingabe" with an OK button.
void showInputError(Prompter &prompter, const QString &message);

// Blanks count as content. Focus goes to the field on failure.
bool checkTextNotEmpty(Prompter &prompter, QLineEdit *field, const QString &message);
bool checkComboNotEmpty(Prompter &prompter, QComboBox *combo, const QString &message);
// The text reads as a number in German notation. Focus goes to the field on failure.
bool checkTextNumeric(Prompter &prompter, QLineEdit *field, const QString &message);
// An optional sign and digits only. Focus goes to the field on failure.
bool checkTextWholeNumber(Prompter &prompter, QLineEdit *field, const QString &message);
// A whole number of at most WholeKm::kMaxDistance kilometres either way. Focus goes to
// the field on failure.
bool checkDistanceLimit(Prompter &prompter, QLineEdit *field);

// The combo's text must be a time of day hh:mm or h:mm; h:mm is completed to hh:mm in
// the combo. On failure `message` is shown with the format hint; the focus stays.
bool checkTimeFormat(Prompter &prompter, QComboBox *combo, const QString &message);

bool checkDepartureBeforeArrival(Prompter &prompter, const QDateEdit *abfahrtsdatum,
    const QComboBox *abfahrtszeit, const QDateEdit *ankunftsdatum, const QComboBox *ankunftszeit,
    const QString &message);
// The end date must be a later day than the start date.
bool checkDateRange(Prompter &prompter, const QDateEdit *vonDatum, const QDateEdit *bisDatum,
    const QString &message);
// Check1 is indexed with Sunday first.
bool checkWeekdaySelected(
    Prompter &prompter, const std::array<QCheckBox *, 7> &Check1, const QString &message);

// Before storing: for the first field holding characters a logbook file cannot keep,
// names them and what they become, and asks whether to store anyway. On No the focus
// goes to that field and false is returned. `fields` pairs each label with its field.
bool confirmStorable(Prompter &prompter, const QList<QPair<QString, QLineEdit *>> &fields);

// Key filter of number fields: backspace (8), the digits and ":" (48..58).
bool isNumberKey(int charCode);

// Replaces the combo's list by the 48 half-hour times "00:00" .. "23:30"; the text stays.
void fillTimeList(QComboBox *combo);

} // namespace modTools
