/*
 * Reads trip recordings and trip lists on a worker thread, shows the candidate trips in an
 * editable table, and stores the ticked ones in the open logbook. Files flow from addFiles into
 * m_pending, and startReading hands the batch to one QThread. That thread reads each file and
 * appends its FileResult to m_done under m_doneMutex, while a timer copies m_permille into the
 * progress bar. readingFinished moves the results into m_results and either starts the next batch
 * or calls rebuildRows, which forms m_rows, marks them via remark and shows them via fillTable.
 * m_cancel is shared with the worker and stops it.
 */
#include "tripimport/frmFahrtenImport.h"

#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "tripimport/frmSpaltenZuordnung.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The two kind names shown in the Art column and the combo box; applyToTicked compares the combo
// text against them.
const QString kBusiness = u"geschäftlich"_s;
const QString kPrivate = u"privat"_s;

// The default file chooser, kept in m_chooseFiles and called by the add button. Cancelling the
// file dialog gives an empty list, which adds nothing.
QStringList chooseWithDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileNames(parent, u"Fahrten importieren"_s, QString(),
        u"Aufzeichnungen und Fahrtenlisten (*.gpx *.nmea *.nma *.log *.txt *.csv *.tsv);;"
        u"Alle Dateien (*)"_s);
}

QSpinBox *spin(QWidget *parent, const QString &name, int min, int max, int value)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// The key under which a confirmed mapping is remembered: the header's own words.
QString headerKey(const QStringList &header)
{
    // Joining with the 0x1F separator keeps ["a b","c"] and ["a","b c"] apart, which a blank would
    // merge. The SHA-1 hex gives a fixed-length key, and the same column words in the same order
    // give the same key for any file.
    return u"zuordnung/"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(header.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1)
                .toHex());
}

} // namespace

frmFahrtenImport::frmFahrtenImport(OpenLogbook &logbook, Prompter &prompter, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_chooseFiles(chooseWithDialog)
{
    setWindowTitle(u"Fahrten importieren"_s);
    buildUi();
    // Runs after buildUi, whose connections are already live. Each value that differs from the
    // spin default also triggers saveRemembered and, for the two short-trip boxes, remark and
    // fillTable over the still empty rows.
    loadRemembered();
    QList<ImportNote> placeNotes;
    // A load failure becomes the first line of the notes. Each note from the places file follows
    // as "file, Zeile n: text".
    const Result loaded = m_places.load(KnownPlaces::defaultPath(), placeNotes);
    QStringList lines;
    if (!loaded)
        lines << loaded.message();
    for (const ImportNote &n : placeNotes)
        lines << u"%1, Zeile %2: %3"_s.arg(n.fileName).arg(n.line).arg(n.text);
    m_notes->setPlainText(lines.join(u'\n'));
}

frmFahrtenImport::~frmFahrtenImport()
{
    // The worker lambda captures this. Raising cancel makes the progress callback return false and
    // skips the remaining files, and wait blocks until the thread has ended before any member is
    // destroyed.
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void frmFahrtenImport::buildUi()
{
    auto *top = new QHBoxLayout;
    auto *add = addButton(u"Dateien &hinzufügen..."_s, u"cmdAddFiles"_s);
    // The stop settings take effect at the next read, because options() reads them in
    // startReading. The short-trip limits take effect at once through remark.
    m_stopMinutes = spin(this, u"spinStopMinutes"_s, 1, 1440, 5);
    m_stopMetres = spin(this, u"spinStopMetres"_s, 10, 100000, 200);
    m_minKm = spin(this, u"spinMinKm"_s, 0, 1000, 1);
    m_minMinutes = spin(this, u"spinMinMinutes"_s, 0, 1440, 2);
    auto *reread = addButton(u"&Neu einlesen"_s, u"cmdReread"_s);
    top->addWidget(add);
    top->addWidget(new QLabel(u"Halt ab"_s, this));
    top->addWidget(m_stopMinutes);
    top->addWidget(new QLabel(u"Min. im Umkreis von"_s, this));
    top->addWidget(m_stopMetres);
    top->addWidget(new QLabel(u"m; kürzer als"_s, this));
    top->addWidget(m_minKm);
    top->addWidget(new QLabel(u"km oder"_s, this));
    top->addWidget(m_minMinutes);
    top->addWidget(new QLabel(u"Min. markieren"_s, this));
    top->addWidget(reread);
    top->addStretch();

    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progress"_s);
    // The range 0 to 1000 lets the bar take m_permille as it stands.
    m_progress->setRange(0, 1000);
    m_abort = addButton(u"Abbrechen"_s, u"cmdAbort"_s);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_abort);
    // startReading shows these while a read runs, and readingFinished hides them again.
    m_progress->hide();
    m_abort->hide();

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(u"tblKandidaten"_s);
    m_table->setHorizontalHeaderLabels(
        { u"Übernehmen"_s, u"Datum"_s, u"Abfahrt"_s, u"Ankunft"_s, u"Abfahrtsort"_s,
            u"Ankunftsort"_s, u"km"_s, u"Art"_s, u"Zweck"_s, u"Quelle"_s, u"Hinweis"_s });
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);

    auto *edit = new QGridLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"cboArt"_s);
    // The empty first entry leaves the kind as it is: applyToTicked changes privat only for one of
    // the two names.
    m_kind->addItems({ QString(), kBusiness, kPrivate });
    m_purpose = new QLineEdit(this);
    m_purpose->setObjectName(u"txtZweck"_s);
    auto *apply = addButton(u"Für &angehakte Zeilen übernehmen"_s, u"cmdApplyTicked"_s);
    m_vorlage = new QComboBox(this);
    m_vorlage->setObjectName(u"cboVorlage"_s);
    m_vorlage->addItems(m_logbook.alleVorlagen.getVorlagenNamen());
    auto *vorlage = addButton(u"&Vorlage anwenden"_s, u"cmdVorlage"_s);
    auto *merge = addButton(u"Mit nächster &zusammenfassen"_s, u"cmdMerge"_s);
    m_splitAt = new QTimeEdit(this);
    m_splitAt->setObjectName(u"timSplit"_s);
    m_splitAt->setDisplayFormat(u"hh:mm"_s);
    auto *split = addButton(u"&Teilen um"_s, u"cmdSplit"_s);
    auto *mapping = addButton(u"Spalten zu&ordnen..."_s, u"cmdMapping"_s);
    edit->addWidget(new QLabel(u"Art:"_s, this), 0, 0);
    edit->addWidget(m_kind, 0, 1);
    edit->addWidget(new QLabel(u"Zweck:"_s, this), 0, 2);
    edit->addWidget(m_purpose, 0, 3);
    edit->addWidget(apply, 0, 4);
    edit->addWidget(new QLabel(u"Vorlage:"_s, this), 1, 0);
    edit->addWidget(m_vorlage, 1, 1);
    edit->addWidget(vorlage, 1, 2);
    edit->addWidget(merge, 1, 3);
    auto *splitRow = new QHBoxLayout;
    splitRow->addWidget(split);
    splitRow->addWidget(m_splitAt);
    edit->addLayout(splitRow, 1, 4);
    edit->addWidget(mapping, 0, 5);

    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(u"txtHinweise"_s);
    m_notes->setReadOnly(true);
    m_notes->setMaximumHeight(90);

    auto *store = addButton(u"&Speichern"_s, u"cmdStore"_s);
    auto *close = addButton(u"Schließen"_s, u"cmdClose"_s);
    setDefaultButton(store);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(progressRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(edit);
    layout->addWidget(new QLabel(u"Hinweise zu den Dateien:"_s, this));
    layout->addWidget(m_notes);
    layout->addLayout(buttonRow({}, { store, close }));
    resize(1100, 600);

    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList files = m_chooseFiles(this);
        if (!files.isEmpty())
            addFiles(files);
    });
    // Drops the old results and queues every file again, so changed stop settings apply. A click
    // during a read is ignored.
    connect(reread, &QPushButton::clicked, this, [this] {
        if (isReading())
            return;
        m_results.clear();
        m_pending = m_files;
        startReading();
    });
    connect(m_abort, &QPushButton::clicked, this, &frmFahrtenImport::stopReading);
    connect(apply, &QPushButton::clicked, this, &frmFahrtenImport::applyToTicked);
    connect(vorlage, &QPushButton::clicked, this, &frmFahrtenImport::applyVorlage);
    connect(merge, &QPushButton::clicked, this, &frmFahrtenImport::mergeCurrent);
    connect(split, &QPushButton::clicked, this, &frmFahrtenImport::splitCurrent);
    connect(mapping, &QPushButton::clicked, this, &frmFahrtenImport::chooseMapping);
    connect(store, &QPushButton::clicked, this, &frmFahrtenImport::storeTicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellChanged, this, &frmFahrtenImport::cellEdited);
    // Any change writes all four values back to the settings file.
    for (QSpinBox *s : { m_stopMinutes, m_stopMetres, m_minKm, m_minMinutes })
        connect(s, &QSpinBox::valueChanged, this, [this] { saveRemembered(); });
    // The short-trip limits only change the marks, so the rows are re-marked and redrawn without
    // reading the files again.
    for (QSpinBox *s : { m_minKm, m_minMinutes })
        connect(s, &QSpinBox::valueChanged, this, [this] {
            remark();
            fillTable();
        });
}

QString frmFahrtenImport::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/rutavo/import.ini"_s;
}

void frmFahrtenImport::loadRemembered()
{
    const QSettings s(settingsPath(), QSettings::IniFormat);
    m_stopMinutes->setValue(s.value(u"halt/minuten"_s, 5).toInt());
    m_stopMetres->setValue(s.value(u"halt/meter"_s, 200).toInt());
    m_minKm->setValue(s.value(u"kurz/km"_s, 1).toInt());
    m_minMinutes->setValue(s.value(u"kurz/minuten"_s, 2).toInt());
}

void frmFahrtenImport::saveRemembered() const
{
    QSettings s(settingsPath(), QSettings::IniFormat);
    s.setValue(u"halt/minuten"_s, m_stopMinutes->value());
    s.setValue(u"halt/meter"_s, m_stopMetres->value());
    s.setValue(u"kurz/km"_s, m_minKm->value());
    s.setValue(u"kurz/minuten"_s, m_minMinutes->value());
}

// Only the stop settings go in here; startReading adds the remembered, mapping and progress
// callbacks.
ImportFile::Options frmFahrtenImport::options() const
{
    ImportFile::Options o;
    o.split.stopMinutes = m_stopMinutes->value();
    o.split.stopMetres = m_stopMetres->value();
    return o;
}

void frmFahrtenImport::addFiles(const QStringList &paths)
{
    for (const QString &p : paths) {
        // Paths are made absolute before the duplicate test, so a file given once relatively and
        // once absolutely is added once. startReading returns at once when nothing new was queued.
        const QString path = QFileInfo(p).absoluteFilePath();
        if (m_files.contains(path))
            continue;
        m_files << path;
        m_pending << path;
    }
    startReading();
}

void frmFahrtenImport::startReading()
{
    // One read at a time: files queued meanwhile wait in m_pending until readingFinished starts
    // the next batch.
    if (m_thread || m_pending.isEmpty())
        return;
    // Takes the whole queue and leaves m_pending empty.
    const QStringList files = std::exchange(m_pending, {});
    ImportFile::Options base = options();
    m_cancel = false;
    m_permille = 0;
    m_progress->setValue(0);
    m_progress->show();
    m_abort->show();
    const QString settings = settingsPath();
    // Opens the settings file by the captured path, so the worker never touches the dialog. It
    // yields nothing when the header has no stored entry, or when the stored text does not parse
    // against this header.
    base.remembered = [settings](const QStringList &header) {
        std::optional<TripListMapping::Mapping> m;
        const QSettings s(settings, QSettings::IniFormat);
        const QString text = s.value(headerKey(header)).toString();
        if (text.isEmpty())
            return m;
        m.emplace();
        if (!TripListMapping::parseMappingText(text, header, *m))
            m.reset();
        return m;
    };
    // A copy, so the worker reads the per-file mappings without sharing m_mappings with
    // chooseMapping.
    const QHash<QString, TripListMapping::Mapping> chosen = m_mappings;
    m_thread = QThread::create([this, files, base, chosen] {
        for (qsizetype i = 0; i < files.size(); ++i) {
            ImportFile::Options o = base;
            if (chosen.contains(files[i]))
                o.mapping = chosen.value(files[i]);
            // Gives overall progress in thousandths: with n = 4 files, file i = 1 half read gives
            // (1 + 0.5) × 1000 / 4 = 375. Returning false asks the reader to stop once m_cancel is
            // raised.
            o.progress = [this, i, n = files.size()](qint64 done, qint64 total) {
                const double part = total > 0 ? double(done) / double(total) : 0;
                m_permille = int((double(i) + part) * 1000.0 / double(n));
                return !m_cancel.load();
            };
            // After a cancel, the remaining files are not read but get an empty outcome. Those,
            // and a file whose read was interrupted, are marked cancelled.
            FileResult r { files[i],
                m_cancel ? ImportFile::Outcome() : ImportFile::read(files[i], o) };
            if (m_cancel)
                r.outcome.cancelled = true;
            // The lock is held only for the push; readingFinished swaps the vector out under the
            // same mutex.
            const std::lock_guard lock(m_doneMutex);
            m_done.push_back(std::move(r));
        }
    });
    // finished is emitted from the worker thread, so readingFinished runs queued on the dialog's
    // thread.
    connect(m_thread, &QThread::finished, this, &frmFahrtenImport::readingFinished);
    // Parented to the dialog, the timer polls every 100 ms and is deleted when the thread
    // finishes.
    auto *poll = new QTimer(this);
    poll->setInterval(100);
    connect(poll, &QTimer::timeout, this, [this] { m_progress->setValue(m_permille); });
    connect(m_thread, &QThread::finished, poll, &QObject::deleteLater);
    poll->start();
    // Starts the thread only after every connection is made, so finished cannot be missed.
    m_thread->start();
}

void frmFahrtenImport::stopReading()
{
    m_cancel = true;
}

void frmFahrtenImport::readingFinished()
{
    if (!m_thread)
        return;
    // wait makes sure the thread's function has returned before m_done is taken.
    m_thread->wait();
    m_thread->deleteLater(); // it is the sender of the signal that called this
    m_thread = nullptr;
    m_progress->hide();
    m_abort->hide();
    std::vector<FileResult> done;
    {
        const std::lock_guard lock(m_doneMutex);
        done.swap(m_done);
    }
    // A file cut short is dropped from m_files, so the user can add it again, and its trips never
    // become rows.
    for (FileResult &r : done) {
        if (r.outcome.cancelled) {
            // Not read to the end: the file is left out, the user may add it again.
            m_files.removeAll(r.path);
            continue;
        }
        m_results.push_back(std::move(r));
    }
    // Files queued during the read are read before any row is built, so rows are rebuilt once,
    // after the last batch.
    if (!m_pending.isEmpty()) {
        startReading();
        return;
    }
    rebuildRows();
}

// Replaces m_rows from all of m_results, so edits made in the table to earlier rows give way to
// the freshly read candidates. The notes get one line per file, with failed files showing only
// their message.
void frmFahrtenImport::rebuildRows()
{
    std::vector<Candidate> all;
    QStringList lines;
    for (const FileResult &r : m_results) {
        const QString name = QFileInfo(r.path).fileName();
        const ImportFile::Outcome &o = r.outcome;
        if (!o.result) {
            lines << u"%1: %2"_s.arg(name, o.result.message());
            continue;
        }
        lines << u"%1: %2 Fahrten (%3)"_s.arg(name).arg(o.candidates.size()).arg(o.source);
        // For CSV lists, the column mapping in use is shown under the file line.
        if (o.kind == ImportSource::Kind::Csv)
            lines << u"    Spalten: "_s + TripListMapping::mappingText(o.mapping, o.header);
        for (const ImportNote &n : o.notes)
            lines << (n.line > 0 ? u"    Zeile %1: %2"_s.arg(n.line).arg(n.text)
                                 : u"    "_s + n.text);
        all.insert(all.end(), o.candidates.begin(), o.candidates.end());
    }
    // Known place names are put onto all candidates before the rows are formed.
    ImportFile::nameKnownPlaces(all, m_places);
    m_rows = CandidateReview::rowsOf(std::move(all));
    m_notes->setPlainText(lines.join(u'\n'));
    remark();
    fillTable();
}

void frmFahrtenImport::remark()
{
    CandidateReview::Limits limits;
    // For example, 1 km becomes 1000 metres. The rows are marked against the trips already in the
    // logbook.
    limits.minMetres = m_minKm->value() * 1000;
    limits.minMinutes = m_minMinutes->value();
    CandidateReview::mark(m_rows, m_logbook.alleFahrten, limits);
}

void frmFahrtenImport::fillTable()
{
    // While m_filling is set, cellEdited ignores cellChanged as items are replaced.
    m_filling = true;
    m_table->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r)
        fillRow(r);
    m_table->resizeColumnsToContents();
    m_filling = false;
}

void frmFahrtenImport::fillRow(int r)
{
    // The flag is saved and restored, so fillRow keeps it raised inside fillTable and drops it
    // again when called alone, as from cellEdited.
    const bool wasFilling = std::exchange(m_filling, true);
    const CandidateReview::Row &row = m_rows[size_t(r)];
    const Candidate &c = row.trip;
    const auto cell = [&](int col, const QString &text, bool editable) {
        auto *item = new QTableWidgetItem(text);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (editable)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        m_table->setItem(r, col, item);
        return item;
    };
    // Only the tick cell is user-checkable; its state changes arrive through cellEdited.
    QTableWidgetItem *tick = cell(ColTick, QString(), false);
    tick->setFlags(tick->flags() | Qt::ItemIsUserCheckable);
    tick->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
    cell(ColDate, c.departure.toString(u"dd.MM.yyyy"_s), false);
    cell(ColDeparture, c.departure.toString(u"hh:mm"_s), false);
    // An arrival on a later day than the departure shows its date as well as its time.
    cell(ColArrival,
        c.arrival.date() == c.departure.date() ? c.arrival.toString(u"hh:mm"_s)
                                               : c.arrival.toString(u"dd.MM.yyyy hh:mm"_s),
        false);
    cell(ColFrom, c.from, true);
    cell(ColTo, c.to, true);
    cell(ColKm, QString::number(c.km), true);
    // A trip without a kind shows as geschäftlich.
    cell(ColKind, c.privat.value_or(false) ? kPrivate : kBusiness, false);
    cell(ColPurpose, c.purpose, true);
    cell(ColSource, c.source, false);
    cell(ColMarks, row.marks.join(u' '), false)->setToolTip(row.marks.join(u'\n'));
    m_filling = wasFilling;
}

void frmFahrtenImport::cellEdited(int r, int col)
{
    if (m_filling || r < 0 || r >= int(m_rows.size()))
        return;
    CandidateReview::Row &row = m_rows[size_t(r)];
    Candidate &c = row.trip;
    const QString text = m_table->item(r, col)->text();
    switch (col) {
    case ColTick:
        row.ticked = m_table->item(r, col)->checkState() == Qt::Checked;
        break;
    case ColFrom:
    case ColTo: {
        const bool from = col == ColFrom;
        // The position is read before the name is overwritten. An empty name, or one equal to the
        // coordinate text, is kept in the row but not remembered.
        const std::optional<GeoPoint> pos = from ? c.fromPos : c.toPos;
        (from ? c.from : c.to) = text.trimmed();
        // A track end named here is remembered for this and every later import.
        if (pos && !text.trimmed().isEmpty()
            && text.trimmed() != ImportSource::coordinateText(*pos))
            nameTrackEnds(*pos, text.trimmed());
        break;
    }
    case ColKm: {
        // Text that is not a whole number of 0 or more leaves km unchanged. The row is redrawn
        // either way, which puts back the old figure; "12" gives km 12 and metres 12000.
        bool ok = false;
        const int km = text.trimmed().toInt(&ok);
        if (ok && km >= 0) {
            c.km = km;
            c.metres = km * 1000.0;
        }
        fillRow(r);
        break;
    }
    case ColPurpose:
        // The purpose is kept untrimmed, unlike the place names.
        c.purpose = text;
        break;
    default:
        break;
    }
}

void frmFahrtenImport::nameTrackEnds(const GeoPoint &at, const QString &name)
{
    // The name stays in m_places for this session even if saving fails; the user only sees a
    // warning.
    m_places.name(at, name);
    if (const Result saved = m_places.save(KnownPlaces::defaultPath()); !saved)
        m_prompter.message(saved.message(), u"Fehler"_s, Prompter::Icon::Warning);
    // Every row whose end still shows its raw coordinate text, and now matches a known place,
    // takes that name. Ends already named by hand are left alone.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Candidate &c = m_rows[i].trip;
        bool changed = false;
        if (c.fromPos && c.from == ImportSource::coordinateText(*c.fromPos))
            if (const auto *p = m_places.match(*c.fromPos)) {
                c.from = p->name;
                changed = true;
            }
        if (c.toPos && c.to == ImportSource::coordinateText(*c.toPos))
            if (const auto *p = m_places.match(*c.toPos)) {
                c.to = p->name;
                changed = true;
            }
        if (changed)
            fillRow(int(i));
    }
}

void frmFahrtenImport::applyToTicked()
{
    // Only ticked rows change, and an empty purpose field leaves each purpose as it is.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].ticked)
            continue;
        Candidate &c = m_rows[i].trip;
        if (m_kind->currentText() == kPrivate)
            c.privat = true;
        else if (m_kind->currentText() == kBusiness)
            c.privat = false;
        if (!m_purpose->text().isEmpty())
            c.purpose = m_purpose->text();
        fillRow(int(i));
    }
}

void frmFahrtenImport::applyVorlage()
{
    // Acts on the current row only, ticked or not, and needs a template of the chosen name.
    const int r = m_table->currentRow();
    const FahrtVorlage *v = m_logbook.alleVorlagen.Item(m_vorlage->currentText());
    if (r < 0 || !v)
        return;
    Candidate &c = m_rows[size_t(r)].trip;
    c.from = v->abfahrtsort();
    c.to = v->ankunftsort();
    c.purpose = v->zweck();
    c.privat = v->bolPrivat();
    fillRow(r);
}

void frmFahrtenImport::mergeCurrent()
{
    const int r = m_table->currentRow();
    // The message also appears when no row is current. On success, all rows are re-marked and
    // redrawn, and the row is selected again.
    if (r < 0 || !CandidateReview::merge(m_rows, size_t(r))) {
        m_prompter.message(u"Eine Fahrt lässt sich nur mit der nächsten Fahrt aus derselben "
                           u"Datei zusammenfassen."_s,
            u"Zusammenfassen"_s, Prompter::Icon::Information);
        return;
    }
    remark();
    fillTable();
    m_table->selectRow(r);
}

void frmFahrtenImport::splitCurrent()
{
    const int r = m_table->currentRow();
    bool done = false;
    if (r >= 0) {
        const Candidate &c = m_rows[size_t(r)].trip;
        // Tries the split time on the departure day first and, when it is not after the departure,
        // on the arrival day. Departure 22:00, arrival 01:30 next day and split 00:30 give 00:30
        // next day. CandidateReview::split decides whether that time lies inside the trip.
        QDateTime at(c.departure.date(), m_splitAt->time());
        if (at <= c.departure)
            at = QDateTime(c.arrival.date(), m_splitAt->time());
        done = CandidateReview::split(m_rows, size_t(r), at);
    }
    if (!done) {
        m_prompter.message(u"Bitte wählen Sie eine Fahrt und eine Uhrzeit zwischen ihrer "
                           u"Abfahrt und Ankunft."_s,
            u"Teilen"_s, Prompter::Icon::Information);
        return;
    }
    remark();
    fillTable();
    m_table->selectRow(r);
}

void frmFahrtenImport::chooseMapping()
{
    // Ignored during a read, since it queues the chosen file for reading again.
    if (isReading())
        return;
    const int r = m_table->currentRow();
    const QString rowFile = r >= 0 ? m_rows[size_t(r)].trip.fileName : QString();
    const FileResult *list = nullptr;
    for (const FileResult &f : m_results) {
        if (f.outcome.kind != ImportSource::Kind::Csv || f.outcome.header.isEmpty())
            continue;
        // Picks a CSV result whose file name matches the current row's file, a later match winning
        // over an earlier one. Failing that, it takes the first CSV with a header whose read
        // failed, since such a list has no rows to select.
        if (QFileInfo(f.path).fileName() == rowFile || (!list && !f.outcome.result))
            list = &f;
    }
    if (!list) {
        m_prompter.message(u"Bitte wählen Sie eine Fahrt aus einer Fahrtenliste (CSV)."_s,
            u"Spalten zuordnen"_s, Prompter::Icon::Information);
        return;
    }
    const QString path = list->path;
    frmSpaltenZuordnung dialog(QFileInfo(path).fileName(), list->outcome.header,
        list->outcome.preview, list->outcome.mapping, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TripListMapping::Mapping m = dialog.mapping();
    // Stored under the header key, so the remembered callback offers this mapping for any later
    // file with the same columns. m_mappings hands it to the reader for this path directly.
    QSettings(settingsPath(), QSettings::IniFormat)
        .setValue(
            headerKey(list->outcome.header), TripListMapping::mappingText(m, list->outcome.header));
    m_mappings.insert(path, m);
    // Drops the file's old result and reads the file again with the new mapping.
    m_results.erase(std::remove_if(m_results.begin(), m_results.end(),
                        [&](const FileResult &f) { return f.path == path; }),
        m_results.end());
    m_pending << path;
    startReading();
}

bool frmFahrtenImport::storeTicked()
{
    if (isReading())
        return false;
    // A refused row is selected and warned about, and the dialog stays open. A message with a
    // count above 0 is shown as a warning, followed by the success message. Returns true only when
    // trips were stored and the dialog accepted.
    const CandidateReview::Stored s = CandidateReview::store(m_rows, m_logbook);
    if (s.refusedRow >= 0) {
        m_table->selectRow(s.refusedRow);
        m_prompter.message(s.message, u"Fehleingabe"_s, Prompter::Icon::Warning);
        return false;
    }
    if (!s.message.isEmpty()) {
        m_prompter.message(s.message, u"Fehler"_s, Prompter::Icon::Warning);
        if (s.count == 0)
            return false;
    }
    if (s.count == 0) {
        m_prompter.message(u"Es ist keine Fahrt zum Übernehmen angehakt."_s,
            u"Fahrten importieren"_s, Prompter::Icon::Information);
        return false;
    }
    m_prompter.message(s.count == 1
            ? u"Es wurde 1 Fahrt in das Fahrtenbuch übernommen."_s
            : u"Es wurden %1 Fahrten in das Fahrtenbuch übernommen."_s.arg(s.count),
        u"Fahrten importieren"_s, Prompter::Icon::Information);
    accept();
    return true;
}

void frmFahrtenImport::closeEvent(QCloseEvent *event)
{
    // Raises cancel so the worker stops soon; the destructor still waits for it.
    m_cancel = true;
    PlainDialog::closeEvent(event);
}

void showFahrtenImport(
    OpenLogbook &logbook, Prompter &prompter, QWidget *parent, const QStringList &files)
{
    frmFahrtenImport dialog(logbook, prompter, parent);
    // Given files are queued and start reading before the dialog runs its event loop.
    if (!files.isEmpty())
        dialog.addFiles(files);
    dialog.exec();
}
