#pragma once

#include <QDialog>
#include <array>

class OpenLogbook;
class Prompter;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The template editor: choose a template from the list to load it, save the fields
// under the typed name, delete the template of the typed name. Changes go straight
// into logbook.alleVorlagen.
class frmFahrtVorlagen : public QDialog
{
    Q_OBJECT
public:
    frmFahrtVorlagen(OpenLogbook &logbook, Prompter &prompter, QWidget *parent = nullptr);

    // The buttons' work, callable without clicking. Each returns whether the logbook changed.
    bool saveVorlage(); // "&Speichern"
    bool deleteVorlage(); // "Löschen"
    void loadVorlage(const QString &name); // an entry chosen from the list

    bool checkVorlageInput();
    bool confirmStorableInput();
    bool confirmOverwrite();
    void resetVorlageFields();

    QString loadedVorlagenName() const { return m_loadedVorlagenName; }

private:
    void buildUi();
    void fillComboName();
    void clearPrivat();

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    QButtonGroup *m_privatGroup = nullptr;
    QString m_loadedVorlagenName;

    // The fields; each input carries its name as objectName.
    QComboBox *comboName = nullptr;
    QLineEdit *vorlagenname = nullptr;
    std::array<QRadioButton *, 2> optPrivat {}; // 0 "privat", 1 "geschäftlich"
    QLineEdit *abfahrtsort = nullptr;
    QLineEdit *ankunftsort = nullptr;
    QLineEdit *fahrtzweck = nullptr;
    QLineEdit *entfernung = nullptr;
    QPushButton *Command1 = nullptr; // "&Speichern"
    QPushButton *Command3 = nullptr; // "Löschen"
    QPushButton *Command2 = nullptr; // "S&chliessen"
};
