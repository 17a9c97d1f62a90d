#pragma once

#include <QWidget>
#include <memory>

class Clock;
class OpenLogbook;
class PlausibilityCheck;
class Prompter;
class QLabel;
class QShowEvent;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

// "Fahrtenbuch prüfen": a non-modal window listing what an auditor would find in the open
// logbook. It only reads the logbook and follows it: after logbookChanged() it checks again
// before it shows or acts on anything, so a finding never points into another logbook.
// A double click (or Enter) on a finding asks the main window to select its trip; F1 asks
// for the help page.
class frmPruefbericht : public QWidget
{
    Q_OBJECT

public:
    frmPruefbericht(const OpenLogbook &logbook, Prompter &prompter, const Clock &clock,
        QWidget *parent = nullptr);
    ~frmPruefbericht() override;

    static inline const QString helpPage = QStringLiteral("pruefung.htm");

    // Checks the logbook again and refills the list.
    void refresh();
    // The logbook was replaced or changed: a shown window checks again once the change is
    // done, a hidden one when it is shown next.
    void logbookChanged();

    // The report as a document on `printer` (a printer or a PDF file).
    void printTo(QPrinter &printer) const;
    // Asks for a file name and writes the report as PDF; false when cancelled or failed.
    bool saveAsPdf();
    // Asks for a file name and writes the findings as CSV; false when cancelled or failed.
    bool exportCsv();

Q_SIGNALS:
    void fahrtChosen(const QString &fahrtID);
    void helpRequested(const QString &page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void chooseItem(QTreeWidgetItem *item);
    void refreshSoon();
    void print();
    QString documentHtml() const;
    QStringList reportLines() const;
    // "<folder>/<logbook name>-Pruefbericht<suffix>" beside the logbook; the bare name without one.
    QString suggestedName(const QString &suffix) const;

    const OpenLogbook &m_logbook;
    Prompter &m_prompter;
    const Clock &m_clock;
    std::unique_ptr<PlausibilityCheck> m_check;
    bool m_stale = false; // the logbook changed since the list was made
    bool m_refreshQueued = false;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_list = nullptr;
};
