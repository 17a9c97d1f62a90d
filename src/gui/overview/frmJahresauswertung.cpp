/*
 * Shows the year overview of the open logbook in a window of its own: a month table, a chart and a
 * comparison with the flat-rate method for one chosen year. m_sums holds the per-month totals. The
 * constructor and logbookReplaced() rebuild them, while fahrtAdded, fahrtDeleted and
 * vehicleChanged update them in place and only schedule a refresh; that refresh runs once pending
 * events are through and the window is visible. The comparison fields are loaded from the vehicle
 * for the shown year and recomputed on every key. They are written back to the vehicle when
 * editing ends, when the year changes, on hide and before printing or saving a PDF.
 */
#include "overview/frmJahresauswertung.h"

#include "common/Clock.h"
#include "common/FileNames.h"
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "overview/ComparisonInputs.h"
#include "overview/FlatRate.h"
#include "overview/OverviewChart.h"
#include "overview/OverviewCsv.h"
#include "overview/OverviewFormat.h"
#include "overview/OverviewPrint.h"
#include "widgets/BusyCursor.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Column order of the month table; ColumnCount gives the table its width.
enum Column {
    ColMonat,
    ColFahrten,
    ColGeschaeftlich,
    ColPrivat,
    ColGesamt,
    ColAnteil,
    ColStandAnfang,
    ColStandEnde,
    ColumnCount
};

QString reading(const std::optional<WholeKm::Number> &r)
{
    return r ? OverviewFormat::grouped(*r) : u"–"_s;
}

// The title line of the printout: the file name, or a note that the logbook has no path, followed
// by the plate when one is set. A path ending in a.fb with plate M-AB 1 gives Fahrtenbuch „a.fb“,
// Kennzeichen M-AB 1.
QString fileLabel(const OpenLogbook &logbook)
{
    const QString path = logbook.dieEinstellungen.speicherpfad();
    QString label = path.isEmpty() ? u"Fahrtenbuch (nicht gespeichert)"_s
                                   : u"Fahrtenbuch „%1“"_s.arg(QFileInfo(path).fileName());
    if (!logbook.dasKFZ.kennzeichen().isEmpty())
        label += u", Kennzeichen "_s + logbook.dasKFZ.kennzeichen();
    return label;
}

} // namespace

frmJahresauswertung::frmJahresauswertung(
    OpenLogbook &logbook, Prompter &prompter, const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_clock(clock)
{
    setObjectName(u"frmJahresauswertung"_s);
    setWindowTitle(u"Jahresauswertung"_s);
    buildUi();
    resize(1320, 820);
    // logbookReplaced() fills sums, year, inputs, table and chart, so the chart first built in
    // buildUi is refilled before the window shows.
    m_year = m_clock.today().year();
    logbookReplaced();
}

frmJahresauswertung::~frmJahresauswertung() = default;

void frmJahresauswertung::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_years = new QComboBox(this);
    m_years->setObjectName(u"year"_s);
    auto *yearLabel = new QLabel(u"&Jahr:"_s, this);
    yearLabel->setBuddy(m_years);
    top->addWidget(yearLabel);
    top->addWidget(m_years);
    m_note = new QLabel(this);
    m_note->setObjectName(u"note"_s);
    top->addWidget(m_note, 1);
    layout->addLayout(top);
    // Index -1 comes from an emptied box and is ignored; each entry keeps its year as item data.
    connect(m_years, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setYear(m_years->itemData(index).toInt());
    });

    auto *middle = new QHBoxLayout;
    // Thirteen rows: the twelve months, then the sum in row 12, which is set bold below. The items
    // are made once here, and later only their texts change.
    m_table = new QTableWidget(13, ColumnCount, this);
    m_table->setObjectName(u"months"_s);
    m_table->setHorizontalHeaderLabels(
        { u"Monat"_s, u"Fahrten"_s, u"km geschäftlich"_s, u"km privat"_s, u"km gesamt"_s,
            u"Privatanteil"_s, u"KM-Stand Anfang"_s, u"KM-Stand Ende"_s });
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(c == ColMonat ? Qt::AlignLeft | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter);
            if (r == 12) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_table->setItem(r, c, item);
        }
        // Rows 0 to 11 take the month names in order; row 12 is labelled Summe.
        m_table->item(r, ColMonat)->setText(r < 12 ? OverviewFormat::monthNames()[r] : u"Summe"_s);
    }
    // The table as wide as its columns and rows; the chart takes the rest.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    middle->addWidget(m_table, 0, Qt::AlignTop);

    // A first chart from the sums as they are before the constructor calls logbookReplaced();
    // refreshNow() later refills this same chart object.
    m_chart = OverviewChart::make(m_sums.table(m_year));
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(u"chart"_s);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(420, 320);
    middle->addWidget(m_chartView, 1);
    layout->addLayout(middle, 1);

    layout->addWidget(buildComparison());

    auto *buttons = new QDialogButtonBox(this);
    m_allYears = new QCheckBox(u"&Alle Jahre"_s, this);
    m_allYears->setObjectName(u"allYears"_s);
    m_allYears->setToolTip(u"Drucken, PDF und CSV für alle Jahre mit Fahrten statt nur für das "
                           u"gewählte Jahr"_s);
    const auto button = [&](const QString &name, const QString &text, auto &&slot) {
        QPushButton *b = buttons->addButton(text, QDialogButtonBox::ActionRole);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(u"print"_s, u"&Drucken..."_s, [this] { print(); });
    button(u"pdf"_s, u"Als &PDF speichern..."_s, [this] { saveAsPdf(); });
    button(u"csv"_s, u"Als &CSV exportieren..."_s, [this] { exportCsv(); });
    button(u"help"_s, u"&Hilfe"_s, [this] { Q_EMIT helpRequested(); });
    // Schließen closes the window, which hides it and so commits the comparison inputs through
    // hideEvent.
    QPushButton *close = buttons->addButton(u"&Schließen"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"close"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_allYears);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
}

QWidget *frmJahresauswertung::buildComparison()
{
    auto *box = new QGroupBox(u"Lohnt sich das Fahrtenbuch?"_s, this);
    box->setObjectName(u"comparison"_s);
    auto *columns = new QHBoxLayout(box);
    auto *form = new QFormLayout;
    const auto edit = [&](const QString &name, const QString &label, const QString &hint) {
        auto *e = new QLineEdit(box);
        e->setObjectName(name);
        e->setPlaceholderText(hint);
        e->setMaximumWidth(160);
        form->addRow(label, e);
        // Results follow every key; the vehicle keeps a value once it is complete.
        connect(e, &QLineEdit::textChanged, this, [this] { inputsChanged(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { commitInputs(); });
        return e;
    };
    m_listPrice = edit(u"listPrice"_s, u"&Bruttolistenpreis (€):"_s, u"z. B. 40.000,00"_s);
    m_drive = new QComboBox(box);
    m_drive->setObjectName(u"drive"_s);
    // The drive items are added in the order of the FlatRate::Antrieb values, so a combo index
    // converts directly to the enum in inputsChanged and back in loadInputs.
    for (FlatRate::Antrieb a : { FlatRate::Antrieb::Verbrenner, FlatRate::Antrieb::PluginHybrid,
             FlatRate::Antrieb::Elektro })
        m_drive->addItem(FlatRate::antriebName(a));
    form->addRow(u"An&trieb:"_s, m_drive);
    // Combo and spin box have no editing-finished step, so each change is committed at once and
    // then recomputed.
    connect(m_drive, &QComboBox::currentIndexChanged, this, [this] {
        commitInputs();
        inputsChanged();
    });
    m_acquired = edit(u"acquired"_s, u"&Erstzulassung / Anschaffung:"_s, u"TT.MM.JJJJ"_s);
    m_way = edit(u"way"_s, u"Ent&fernung Wohnung – Arbeit (km):"_s, u"0"_s);
    m_months = new QSpinBox(box);
    m_months->setObjectName(u"months"_s);
    // One to twelve months; 12 is the default, and commitInputs stores it as an empty value.
    m_months->setRange(1, 12);
    m_months->setValue(12);
    form->addRow(u"&Monate verfügbar:"_s, m_months);
    connect(m_months, &QSpinBox::valueChanged, this, [this] {
        commitInputs();
        inputsChanged();
    });
    m_costs = edit(u"costs"_s, u"&Gesamtkosten des Jahres (€):"_s, u"z. B. 9.500,00"_s);
    m_costs->setToolTip(u"Kraftstoff oder Strom, Versicherung, Kfz-Steuer, Reparaturen und "
                        u"Wartung, Abschreibung oder Leasing des ganzen Jahres"_s);
    columns->addLayout(form);

    auto *right = new QVBoxLayout;
    m_errors = new QLabel(box);
    m_errors->setObjectName(u"errors"_s);
    m_errors->setWordWrap(true);
    m_errors->setStyleSheet(u"color: #a00000"_s);
    right->addWidget(m_errors);
    m_results = new QLabel(box);
    m_results->setObjectName(u"results"_s);
    m_results->setWordWrap(true);
    // The results can be selected with the mouse, so they can be copied.
    m_results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_results->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    right->addWidget(m_results, 1);
    auto *advice = new QLabel(u"<b>Schätzung zur Orientierung, keine Steuerberatung.</b> "
                              u"Maßgeblich sind Lohnabrechnung, Steuerbescheid und Ihre "
                              u"steuerliche Beratung."_s,
        box);
    advice->setObjectName(u"advice"_s);
    advice->setWordWrap(true);
    advice->setFrameShape(QFrame::StyledPanel);
    advice->setMargin(4);
    right->addWidget(advice);
    columns->addLayout(right, 1);
    return box;
}

void frmJahresauswertung::hideEvent(QHideEvent *event)
{
    // Commits before the window hides, so values typed without leaving the field still reach the
    // vehicle.
    commitInputs();
    QWidget::hideEvent(event);
}

void frmJahresauswertung::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on a refresh that was skipped while the window was hidden.
    if (m_refreshPending)
        refreshNow();
}

int frmJahresauswertung::positionOf(const fahrt &trip) const
{
    // An empty list has no first item to measure from.
    if (m_logbook.alleFahrten.Count() == 0)
        return 0;
    // The 1-based position is the address offset from the first item, which assumes the items lie
    // in one contiguous block. A trip stored two items after the first gives offset 2 and position
    // 3. A trip outside the list gives 0.
    const qsizetype at = &trip - m_logbook.alleFahrten.Item(1);
    return at >= 0 && at < m_logbook.alleFahrten.Count() ? static_cast<int>(at) + 1 : 0;
}

void frmJahresauswertung::logbookReplaced()
{
    // A new logbook: the sums are built from scratch with the vehicle's starting odometer, and the
    // current year and its stored inputs are shown.
    m_sums.rebuild(m_logbook.alleFahrten, m_logbook.dasKFZ.anfangsKM());
    m_year = m_clock.today().year();
    loadInputs();
    refreshNow();
}

void frmJahresauswertung::fahrtAdded(const fahrt &trip)
{
    const int position = positionOf(trip);
    // A trip whose position cannot be found makes all sums rebuild instead of adding the one trip.
    if (position == 0) {
        m_sums.rebuild(m_logbook.alleFahrten, m_logbook.dasKFZ.anfangsKM());
    } else {
        m_sums.tripAdded(trip, position);
    }
    scheduleRefresh();
}

void frmJahresauswertung::fahrtDeleted(const QString &key)
{
    // Only a trip still in the list and flagged deleted is taken out of the sums; a refresh is
    // scheduled in every case.
    if (const fahrt *trip = m_logbook.alleFahrten.Item(key)) {
        if (trip->bolIsDeleted())
            m_sums.tripDeleted(*trip, positionOf(*trip));
    }
    scheduleRefresh();
}

void frmJahresauswertung::vehicleChanged()
{
    // Of the vehicle's data only the starting odometer feeds the sums.
    m_sums.setAnfangsKM(m_logbook.dasKFZ.anfangsKM());
    scheduleRefresh();
}

void frmJahresauswertung::scheduleRefresh()
{
    // Refreshes are coalesced: any number of changes within one command queue a single timer.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Once the events of a command are through: a load tells of every trip.
    QTimer::singleShot(0, this, [this] {
        // A hidden window leaves the flag set, and showEvent refreshes once it is shown.
        if (m_refreshPending && isVisible())
            refreshNow();
    });
}

void frmJahresauswertung::setYear(int year)
{
    // The same year with nothing pending needs no work; with a refresh pending it refreshes even
    // for the same year.
    if (year == m_year && !m_refreshPending)
        return;
    // Costs typed for the year shown belong to it.
    commitInputs();
    // The inputs of the new year are loaded before the refresh recomputes the comparison.
    m_year = year;
    loadInputs();
    refreshNow();
}

void frmJahresauswertung::fillYears()
{
    // The years the sums offer, given today's year. The box is cleared and refilled only when that
    // list differs from its entries.
    const QList<int> years = m_sums.years(m_clock.today().year());
    QList<int> shown;
    for (int i = 0; i < m_years->count(); ++i)
        shown << m_years->itemData(i).toInt();
    // Blocks currentIndexChanged, so clearing and reselecting entries do not call setYear back
    // into this refresh.
    const QSignalBlocker block(m_years);
    if (shown != years) {
        m_years->clear();
        for (int y : years)
            m_years->addItem(QString::number(y), y);
    }
    int index = m_years->findData(m_year);
    // A year no longer offered falls back to the first entry, whose inputs are then loaded; with
    // no years, value(0) gives 0.
    if (index < 0) {
        index = 0;
        m_year = years.value(0);
        loadInputs();
    }
    m_years->setCurrentIndex(index);
}

void frmJahresauswertung::refreshNow()
{
    // Cleared first, so the timer and setYear see the refresh as done.
    m_refreshPending = false;
    fillYears();
    const YearTable table = m_sums.table(m_year);
    showTable(table);
    OverviewChart::fill(*m_chart, table);
    QStringList notes;
    // Notes on trips that count in no month or count with 0 km, joined into one line; no notes
    // clear the label.
    if (m_sums.undatedTrips() > 0)
        notes << u"%1 Fahrten ohne lesbares Abfahrtsdatum zählen in keinem Monat."_s.arg(
            m_sums.undatedTrips());
    if (table.unreadableKm > 0)
        notes << u"%1 Fahrten des Jahres haben keine lesbare Entfernung und zählen mit 0 km."_s.arg(
            table.unreadableKm);
    m_note->setText(notes.join(u' '));
    // The comparison uses the year's private and total kilometres, so it is recomputed along with
    // the table.
    inputsChanged();
}

void frmJahresauswertung::showTable(const YearTable &table)
{
    // Writes one row's texts: trips, kilometres business, private and total, the private share
    // with one decimal or a dash, and both odometer readings.
    const auto fillRow = [this](int r, const MonthSums &s) {
        m_table->item(r, ColFahrten)->setText(OverviewFormat::grouped(qint64 { s.trips }));
        m_table->item(r, ColGeschaeftlich)->setText(OverviewFormat::grouped(s.geschaeftlich));
        m_table->item(r, ColPrivat)->setText(OverviewFormat::grouped(s.privat));
        m_table->item(r, ColGesamt)->setText(OverviewFormat::grouped(s.gesamt));
        m_table->item(r, ColAnteil)
            ->setText(
                s.privatAnteil ? OverviewFormat::oneDecimal(*s.privatAnteil) + u" %"_s : u"–"_s);
        m_table->item(r, ColStandAnfang)->setText(reading(s.standAnfang));
        m_table->item(r, ColStandEnde)->setText(reading(s.standEnde));
    };
    for (int m = 0; m < 12; ++m)
        fillRow(m, table.months[static_cast<size_t>(m)]);
    // The year's totals go into the bold sum row 12.
    fillRow(12, table.total);
}

void frmJahresauswertung::loadInputs()
{
    // While loading, setText and the combo and spin signals would run commitInputs and
    // inputsChanged on half-loaded fields; this flag makes both return at once.
    m_loadingInputs = true;
    const KFZ &k = m_logbook.dasKFZ;
    const auto money = [](const QString &stored) {
        // Shown as the user would type it: "40000,00" becomes "40.000,00".
        const auto v
            = ComparisonInputs::readMoney(stored, QString(), ComparisonInputs::maxListPriceCents);
        // A stored value that reads is shown formatted, with the last two characters of the money
        // text cut off; one that does not read is shown as stored.
        return v.value ? OverviewFormat::money(*v.value).chopped(2) : stored;
    };
    m_listPrice->setText(money(k.listenpreis()));
    const auto drive = FlatRate::antriebFromName(k.antrieb());
    // An unknown or empty drive name shows the first item; otherwise the combo index is the enum
    // value.
    m_drive->setCurrentIndex(drive ? static_cast<int>(*drive) : 0);
    m_acquired->setText(k.erstzulassung());
    m_way->setText(k.arbeitsweg());
    bool ok = false;
    // Months and costs are kept per year inside one stored string each. A months value that does
    // not read, or lies outside 1 to 12, shows as 12.
    const int months = ComparisonInputs::yearValue(k.nutzmonate(), m_year).toInt(&ok);
    m_months->setValue(ok && months >= 1 && months <= 12 ? months : 12);
    m_costs->setText(money(ComparisonInputs::yearValue(k.jahreskosten(), m_year)));
    m_loadingInputs = false;
}

void frmJahresauswertung::commitInputs()
{
    if (m_loadingInputs)
        return;
    using namespace ComparisonInputs;
    // Read without a field name, as only the values count here; the messages are built in
    // inputsChanged.
    const auto price = readMoney(m_listPrice->text(), QString(), maxListPriceCents);
    const auto date = readDate(m_acquired->text());
    const auto way = readWayKm(m_way->text());
    const auto costs = readMoney(m_costs->text(), QString(), maxCostsCents);

    // What reads is kept with the vehicle, a field emptied is emptied there too; what does not
    // read stays in its field and leaves the stored value alone.
    KFZ &k = m_logbook.dasKFZ;
    // Writes and marks the logbook changed only when the value differs, so a commit that changes
    // nothing leaves the change flag alone.
    const auto keep = [this](const QString &now, const QString &value, auto setter) {
        if (now != value) {
            setter(value);
            m_logbook.globalHasChanged = true;
        }
    };
    // A blank field gives an empty string to store, a readable one the normalized value, and an
    // unreadable one nullopt, so nothing is written.
    const auto stored = [](const QLineEdit *e, const auto &read, const QString &value) {
        return e->text().trimmed().isEmpty() ? std::optional<QString>(QString())
            : read.value                     ? std::optional<QString>(value)
                                             : std::nullopt;
    };
    // A readable price is stored in moneyText's form rather than as typed.
    if (const auto v
        = stored(m_listPrice, price, price.value ? moneyText(*price.value) : QString()))
        keep(k.listenpreis(), *v, [&](const QString &s) { k.setListenpreis(s); });
    // The first drive is what an empty field means: opening the window changes nothing.
    if (!k.antrieb().isEmpty() || m_drive->currentIndex() != 0)
        keep(k.antrieb(), m_drive->currentText(), [&](const QString &s) { k.setAntrieb(s); });
    if (const auto v
        = stored(m_acquired, date, date.value ? date.value->toString(u"dd.MM.yyyy"_s) : QString()))
        keep(k.erstzulassung(), *v, [&](const QString &s) { k.setErstzulassung(s); });
    // A way of 0 km is stored as empty, the same as a cleared field.
    if (const auto v
        = stored(m_way, way, way.value && *way.value > 0 ? QString::number(*way.value) : QString()))
        keep(k.arbeitsweg(), *v, [&](const QString &s) { k.setArbeitsweg(s); });
    // Months are written in every commit, into the shown year's entry; 12 is kept as an empty
    // value.
    keep(k.nutzmonate(),
        withYearValue(k.nutzmonate(), m_year,
            m_months->value() == 12 ? QString() : QString::number(m_months->value())),
        [&](const QString &s) { k.setNutzmonate(s); });
    // Costs go into the shown year's entry of the stored string.
    if (const auto v = stored(m_costs, costs, costs.value ? moneyText(*costs.value) : QString()))
        keep(k.jahreskosten(), withYearValue(k.jahreskosten(), m_year, *v),
            [&](const QString &s) { k.setJahreskosten(s); });
}

void frmJahresauswertung::inputsChanged()
{
    if (m_loadingInputs)
        return;
    using namespace ComparisonInputs;
    const auto price
        = readMoney(m_listPrice->text(), u"Der Bruttolistenpreis"_s, maxListPriceCents);
    const auto date = readDate(m_acquired->text());
    const auto way = readWayKm(m_way->text());
    const auto costs = readMoney(m_costs->text(), u"Die Gesamtkosten"_s, maxCostsCents);

    QStringList errors;
    QStringList missing;
    // A field whose reading reports an error counts as missing when blank and as an error when it
    // holds text.
    const auto check = [&](const QLineEdit *e, const QString &error, const QString &name) {
        if (error.isEmpty())
            return;
        if (e->text().trimmed().isEmpty())
            missing << name;
        else
            errors << error;
    };
    check(m_listPrice, price.error, u"Bruttolistenpreis"_s);
    check(m_acquired, date.error, u"Erstzulassung oder Anschaffung"_s);
    check(m_way, way.error, u"Entfernung zur Arbeit"_s);
    check(m_costs, costs.error, u"Gesamtkosten des Jahres"_s);
    m_errors->setText(errors.join(u'\n'));
    m_errors->setVisible(!errors.isEmpty());

    // With any error the result stays empty below the red error text. With only gaps it lists what
    // is missing.
    if (!errors.isEmpty() || !missing.isEmpty()) {
        m_results->setText(missing.isEmpty()
                ? QString()
                : u"Für den Vergleich fehlen noch: %1."_s.arg(missing.join(u", "_s)));
        return;
    }
    // No field reported an error here, so every value is taken as read. The drive index maps to
    // the enum by the order the items were added.
    FlatRate::Inputs in;
    in.listPriceCents = *price.value;
    in.antrieb = static_cast<FlatRate::Antrieb>(m_drive->currentIndex());
    in.acquired = *date.value;
    in.wayKm = *way.value;
    in.months = m_months->value();
    in.costsCents = *costs.value;
    const YearTable table = m_sums.table(m_year);
    // The comparison uses the year's totals of private and all kilometres.
    const FlatRate::Comparison c
        = FlatRate::compare(in, m_year, table.total.privat, table.total.gesamt);
    QString html;
    // Each line is escaped and becomes a paragraph of its own with a small gap below.
    for (const QString &line : c.lines)
        html += u"<p style=\"margin: 0 0 4px 0\">%1</p>"_s.arg(line.toHtmlEscaped());
    m_results->setText(html);
}

QList<int> frmJahresauswertung::outputYears() const
{
    // With Alle Jahre unticked, only the shown year is output.
    if (!m_allYears->isChecked())
        return { m_year };
    QList<int> years = m_sums.years(m_clock.today().year());
    // The current year leads the chooser also without trips; a printout of all years does not.
    const YearTable current = m_sums.table(years.first());
    if (current.total.trips == 0)
        years.removeFirst();
    std::sort(years.begin(), years.end());
    return years.isEmpty() ? QList<int> { m_year } : years;
}

void frmJahresauswertung::printTo(QPrinter &printer) const
{
    // Prints from the sums and the inputs stored with the vehicle, under the title from fileLabel.
    OverviewPrint::print(printer, m_sums, m_logbook.dasKFZ, outputYears(), fileLabel(m_logbook));
}

void frmJahresauswertung::print()
{
    commitInputs(); // the printout shows what the vehicle keeps
    // Cancelling the print dialog prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Jahresauswertung drucken"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    BusyCursor busy;
    printTo(printer);
}

bool frmJahresauswertung::saveAsPdf()
{
    commitInputs(); // the printout shows what the vehicle keeps
    // The proposed name carries the shown year; when no name is chosen, false is returned.
    const auto chosen = m_prompter.saveFileName(u"Jahresauswertung als PDF speichern"_s,
        u"PDF-Dateien (*.pdf)"_s, u"Jahresauswertung_%1.pdf"_s.arg(m_year));
    if (!chosen)
        return false;
    // The chosen name is passed through correctFileName with the .pdf extension.
    const QString path = correctFileName(*chosen, u".pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        // The busy cursor ends with this block, before any message appears.
        BusyCursor busy;
        printTo(printer);
    }
    // Printing gives no result to check, so the file itself is checked: a missing or empty file
    // counts as failure.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        m_prompter.message(u"Die Datei „%1“ konnte nicht geschrieben werden."_s.arg(path),
            u"Fehler"_s, Prompter::Icon::Warning);
        return false;
    }
    return true;
}

bool frmJahresauswertung::exportCsv()
{
    const auto chosen = m_prompter.saveFileName(u"Jahresauswertung exportieren"_s,
        u"CSV-Dateien (*.csv)"_s, u"Jahresauswertung_%1.csv"_s.arg(m_year));
    if (!chosen)
        return false;
    const QString path = correctFileName(*chosen, u".csv"_s);
    // No commitInputs here, as the CSV is written from the sums alone.
    Result result;
    {
        BusyCursor busy;
        result = OverviewCsv::write(m_sums, outputYears(), path);
    }
    // A failed write shows the Result's message and returns false.
    if (!result.ok()) {
        m_prompter.message(result.message(), u"Fehler"_s, Prompter::Icon::Warning);
        return false;
    }
    return true;
}
