#pragma once

#include <QWidget>
#include <memory>

class Clock;
class OpenLogbook;
class PlausibilityCheck;
class Prompter;
class QLabel;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

// "Fahrtenbuch prüfen": a non-modal window listing what an auditor would find in the open
// logbook. It only reads the logbook; "Aktualisieren" checks it again after changes.
// A double click (or Enter) on a finding asks the main window to select its trip.
class frmPruefbericht : public QWidget
{
    Q_OBJECT

public:
    frmPruefbericht(const OpenLogbook &logbook, Prompter &prompter, const Clock &clock,
        QWidget *parent = nullptr);
    ~frmPruefbericht() override;

    // Checks the logbook again and refills the list.
    void refresh();

    // The report as a document on `printer` (a printer or a PDF file).
    void printTo(QPrinter &printer) const;
    // Asks for a file name and writes the report as PDF; false when cancelled or failed.
    bool saveAsPdf();
    // Asks for a file name and writes the findings as CSV; false when cancelled or failed.
    bool exportCsv();

Q_SIGNALS:
    void fahrtChosen(const QString &fahrtID);

private:
    void buildUi();
    void chooseItem(QTreeWidgetItem *item);
    void print();
    QString documentHtml() const;

    const OpenLogbook &m_logbook;
    Prompter &m_prompter;
    const Clock &m_clock;
    std::unique_ptr<PlausibilityCheck> m_check;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_list = nullptr;
};
