#pragma once

#include "overview/YearOverview.h"

#include <QWidget>

class Clock;
class OpenLogbook;
class Prompter;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QTableWidget;
class fahrt;

// "Jahresauswertung": a non-modal window with a year's trips by month, a chart of the months
// and the comparison with the flat-rate method. It follows the open logbook: the main window
// passes on every trip stored or deleted and every logbook replaced. The comparison's inputs
// are kept with the logbook's vehicle; only values that read are stored.
class frmJahresauswertung : public QWidget
{
    Q_OBJECT

public:
    frmJahresauswertung(
        OpenLogbook &logbook, Prompter &prompter, const Clock &clock, QWidget *parent = nullptr);
    ~frmJahresauswertung() override;

    // The logbook was replaced (opened, new): counts all trips anew and shows its inputs.
    void logbookReplaced();
    // A trip of the open logbook is shown in the trip list (stored, or read by a load).
    void fahrtAdded(const fahrt &trip);
    // The trip with this key was flagged deleted.
    void fahrtDeleted(const QString &key);
    // The vehicle's start reading may have changed.
    void vehicleChanged();

    int year() const { return m_year; }
    void setYear(int year);
    const YearOverview &sums() const { return m_sums; }
    // The table and chart show the sums now rather than once the events are through.
    void refreshNow();

    // Keeps the comparison inputs that read with the vehicle (done as each field is left).
    void commitInputs();

    // The years a printout, PDF or CSV covers: the chosen one, or all with "Alle Jahre".
    QList<int> outputYears() const;
    void printTo(QPrinter &printer) const;
    bool saveAsPdf();
    bool exportCsv();

Q_SIGNALS:
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildUi();
    QWidget *buildComparison();
    void fillYears();
    void scheduleRefresh();
    void showTable(const YearTable &table);
    void loadInputs();
    // Shows the comparison for what the fields hold, or why it cannot.
    void inputsChanged();
    void print();
    int positionOf(const fahrt &trip) const;

    OpenLogbook &m_logbook;
    Prompter &m_prompter;
    const Clock &m_clock;
    YearOverview m_sums;
    int m_year = 0;
    bool m_refreshPending = false;
    bool m_loadingInputs = false;

    QComboBox *m_years = nullptr;
    QLabel *m_note = nullptr;
    QTableWidget *m_table = nullptr;
    QChartView *m_chartView = nullptr;
    QChart *m_chart = nullptr;
    QLineEdit *m_listPrice = nullptr;
    QComboBox *m_drive = nullptr;
    QLineEdit *m_acquired = nullptr;
    QLineEdit *m_way = nullptr;
    QSpinBox *m_months = nullptr;
    QLineEdit *m_costs = nullptr;
    QLabel *m_errors = nullptr;
    QLabel *m_results = nullptr;
    QCheckBox *m_allYears = nullptr;
};
