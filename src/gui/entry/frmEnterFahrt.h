#pragma once

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>

class Clock;
class DatePicker;
class OpenLogbook;
class Prompter;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The trip entry dialog. What it does is decided at construction from the open
// logbook's editFahrtKey and multipleFahrten:
//   new trip   editFahrtKey "",                  multipleFahrten false
//   edit       editFahrtKey = trip key,          multipleFahrten false
//   duplicate  editFahrtKey = copyKeyPrefix + key, multipleFahrten false
//   series     editFahrtKey "",                  multipleFahrten true
// Trips go straight into logbook.alleFahrten; closing the dialog resets both members.
class frmEnterFahrt : public QDialog
{
    Q_OBJECT
public:
    // Marks editFahrtKey as "duplicate the trip with the key that follows".
    static inline const QString copyKeyPrefix = QStringLiteral("[COPY]");

    frmEnterFahrt(
        OpenLogbook &logbook, Prompter &prompter, const Clock &clock, QWidget *parent = nullptr);
    ~frmEnterFahrt() override;

    // Modal like QDialog::exec, but hiding the dialog while a linked dialog is
    // open does not end it.
    int exec() override;
    void done(int r) override;

    // How the two links open their dialogs (modal, over `parent`). The defaults
    // open the template editor and the application settings dialog.
    using DialogOpener = std::function<void(QWidget *parent)>;
    void setVorlagenEditorOpener(DialogOpener opener) { m_openVorlagenEditor = std::move(opener); }
    void setAppSettingsOpener(DialogOpener opener) { m_openAppSettings = std::move(opener); }

    // The buttons' work; each returns what it achieved so callers and tests can see it.
    bool saveFahrt(bool keepOpen); // "&Ok" is saveFahrt(false)
    bool saveWithReturnTrip(); // "Ok + &Rückfahrt"
    int createFahrten(); // "&Fahrten erstellen": number of trips created
    void chooseVorlage(const QString &name); // an entry chosen from the template list
    void openVorlagenEditor(); // link "Neue Vorlage erstellen.."
    void openAppSettings(); // link "Uhrzeit unterdrücken.." / "Uhrzeit anzeigen.."

    bool checkFahrtInput(bool isMulti);
    void resetFahrtFields(bool refillVorlagen);
    void updateTimeVisibility();
    // False, and the time fields unchanged, when the day has no automatic times left.
    bool setNextTimesForDate(const QString &datum);

    bool isMulti() const { return m_isMulti; }
    bool ankunftsdatumChanged() const { return m_ankunftsdatumChanged; }
    QString noTimeCaption() const { return m_noTimeCaption; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QGroupBox *buildTripFrame();
    QGroupBox *buildSeriesFrame();
    QHBoxLayout *buildButtonRow();
    void connectSignals();
    void layoutForUse();
    void fillVorlagenList();
    void loadEditFahrt(QString key);
    void setNoTimeCaption(const QString &caption);
    void setPrivat(bool privat);
    bool storeRefused(const QString &error);
    bool checkTypedDates();
    void reportImpossibleDate(DatePicker *picker);
    void chooseTypedVorlage();
    void showVorlageOfText();
    bool confirmStorableInput();
    void resetOnUnload();
    int twipsToPixels(int twips) const;

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    const Clock &m_clock;
    DialogOpener m_openVorlagenEditor;
    DialogOpener m_openAppSettings;
    QGroupBox *m_tripFrame = nullptr;
    QGroupBox *m_seriesFrame = nullptr;
    QEventLoop *m_loop = nullptr;
    QString m_noTimeCaption;
    bool m_isMulti = false;
    bool m_ankunftsdatumChanged = false;
    bool m_vorlagenLosingFocus = false;
    QDate m_currD; // the day being created while a series runs

    // The fields; each carries its name as objectName, array elements as
    // "optPrivat_1" or "Check1_0".
    QComboBox *Vorlagen = nullptr;
    QLabel *newVorlage = nullptr;
    std::array<QRadioButton *, 2> optPrivat {}; // 0 "privat", 1 "geschäftlich"
    DatePicker *abfahrtsdatum = nullptr;
    QComboBox *abfahrtszeit = nullptr;
    QLabel *noTime = nullptr;
    DatePicker *ankunftsdatum = nullptr;
    QComboBox *ankunftszeit = nullptr;
    QLineEdit *abfahrtsort = nullptr;
    QLineEdit *ankunftsort = nullptr;
    QLineEdit *fahrtzweck = nullptr;
    QLineEdit *entfernung = nullptr;
    DatePicker *vonDatum = nullptr;
    DatePicker *bisDatum = nullptr;
    std::array<QCheckBox *, 7> Check1 {}; // indexed by weekday, Sunday first
    QPushButton *ok = nullptr;
    QPushButton *btnOkNewFahrt = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *cancel2 = nullptr;
    QPushButton *createFahrtenButton = nullptr; // "&Fahrten erstellen", named createFahrten
};
