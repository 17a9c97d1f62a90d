/*
 * Input checks and field helpers shared by the dialogs. Each check is written as `condition ||
 * refuse(...)`. When the condition holds, no message is shown; otherwise refuse shows the warning,
 * may move the focus and yields false. Callers can therefore chain checks and stop at the first
 * refusal.
 */
#include "widgets/modTools.h"

#include "common/FileCharacters.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/WholeKm.h"
#include "entry/EntryRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>

namespace modTools {

void showInputError(Prompter &prompter, const QString &message)
{
    prompter.message(
        message, QStringLiteral("Fehleingabe"), Prompter::Icon::Warning, Prompter::Buttons::Ok);
}

namespace {

// Always returns false, so it can end a check expression; a null focus leaves the focus where it
// is.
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
    // Tested before the limit, so a negative distance gets its own message rather than the limit
    // one.
    if (field->text().trimmed().startsWith(QLatin1Char('-')))
        return refuse(prompter, field,
            QStringLiteral("Die Entfernung einer Fahrt kann nicht negativ sein.\r\n\r\n"
                           "Bitte korrigieren Sie die Entfernung."));
    return EntryRules::withinDistanceLimit(field->text())
        || refuse(prompter, field,
            QStringLiteral("Die Entfernung einer Fahrt darf höchstens %1 km betragen.\r\n\r\n"
                           "Bitte korrigieren Sie die Entfernung.")
                .arg(WholeKm::kMaxDistance));
}

bool confirmStorable(Prompter &prompter, const QList<QPair<QString, QLineEdit *>> &fields)
{
    // Every field with unstorable characters gets its own question. A Yes moves on to the next
    // field and the first No stops with false; for example, two such fields answered Yes and then
    // No are asked about twice and return false.
    for (const auto &[label, field] : fields) {
        const QList<FileCharacters::Unstorable> found = FileCharacters::unstorable(field->text());
        if (found.isEmpty())
            continue;
        QStringList sentences;
        for (const FileCharacters::Unstorable &u : found) {
            sentences << QStringLiteral("Das Zeichen \u201E%1\u201C im Feld %2 kann in einer "
                                        "Rutavodatei nicht gespeichert werden und wird durch "
                                        "\u201E%3\u201C ersetzt.")
                             .arg(u.character, label, u.replacement);
        }
        const Prompter::Answer answer = prompter.message(
            sentences.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nTrotzdem speichern?"),
            QStringLiteral("Zeichen nicht speicherbar"), Prompter::Icon::Question,
            Prompter::Buttons::YesNo);
        if (answer != Prompter::Answer::Yes) {
            field->setFocus();
            return false;
        }
    }
    return true;
}

bool checkTimeFormat(Prompter &prompter, QComboBox *combo, const QString &message)
{
    const QString text = combo->currentText();
    // A valid time written differently, such as h:mm, is put back into the combo as the normalized
    // hh:mm.
    if (const auto time = EntryRules::normalizedTime(text)) {
        if (*time != text)
            combo->setEditText(*time);
        return true;
    }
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
    // Strict, so the same day at both ends is refused.
    return vonDatum->date() < bisDatum->date() || refuse(prompter, nullptr, message);
}

bool checkWeekdaySelected(
    Prompter &prompter, const std::array<QCheckBox *, 7> &Check1, const QString &message)
{
    for (const QCheckBox *box : Check1) {
        if (box->isChecked())
            return true;
    }
    return refuse(prompter, nullptr, message);
}

void setTextWhole(QLineEdit *field, const QString &text)
{
    // The limit grows first, because setText would otherwise cut the text to the field's current
    // limit.
    if (text.size() > field->maxLength())
        field->setMaxLength(static_cast<int>(text.size()));
    field->setText(text);
}

void clearToInputLimit(QLineEdit *field)
{
    field->clear();
    // Runs after clear(), so a limit raised by setTextWhole goes back to kInputLimit.
    field->setMaxLength(kInputLimit);
}

void reportCutInput(Prompter &prompter, QLineEdit *field, const QString &label)
{
    // The prompter is captured by reference, hence the rule that it must outlive the field. Using
    // the field as context ends the connection when the field is destroyed. The limit is written
    // with German digit grouping, for example 32767 as 32.767.
    QObject::connect(field, &QLineEdit::inputRejected, field, [&prompter, field, label] {
        showInputError(prompter,
            QStringLiteral("Das Feld %1 kann höchstens %2 Zeichen aufnehmen; was darüber hinaus "
                           "eingefügt oder getippt wurde, ist nicht übernommen worden.")
                .arg(label,
                    QLocale(QLocale::German, QLocale::Germany).toString(field->maxLength())));
    });
}

bool isNumberKey(int charCode)
{
    // Accepts 8 and the range 48..58, which the header names as backspace, the digits and the
    // colon; anything else, for example 65, is refused.
    return charCode == 8 || (charCode >= 48 && charCode <= 58);
}

void fillTimeList(QComboBox *combo)
{
    // Saved before clear(), which empties the current text.
    const QString text = combo->currentText();
    QStringList times;
    times.reserve(48);
    // 24 hours times two half-hours give 48 entries; for example, h=9 and m=30 yield "09:30".
    for (int h = 0; h < 24; ++h) {
        for (int m : { 0, 30 })
            times << QStringLiteral("%1:%2")
                         .arg(h, 2, 10, QLatin1Char('0'))
                         .arg(m, 2, 10, QLatin1Char('0'));
    }
    combo->clear();
    combo->addItems(times);
    // Only an editable combo can show the saved text, so a non-editable one shows the first time
    // instead.
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace modTools
