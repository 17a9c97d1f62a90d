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
// A whole number, not negative, of at most WholeKm::kMaxDistance kilometres. Focus goes to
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

// What the user may type or paste into a text field at most.
inline constexpr int kInputLimit = 32767;
// Sets the text whole, however long (a trip of another program): the field's limit grows.
void setTextWhole(QLineEdit *field, const QString &text);
// Empties the field and gives it the input limit again.
void clearToInputLimit(QLineEdit *field);
// From now on, says so when typing or pasting into the field is cut at its limit.
// `prompter` must outlive the field.
void reportCutInput(Prompter &prompter, QLineEdit *field, const QString &label);

// Key filter of number fields: backspace (8), the digits and ":" (48..58).
bool isNumberKey(int charCode);

// Replaces the combo's list by the 48 half-hour times "00:00" .. "23:30"; the text stays.
void fillTimeList(QComboBox *combo);

} // namespace modTools
