/*
 * Non-modal window that runs a PlausibilityCheck over the open logbook's trips and settings. It
 * shows the report's head lines as a summary and the findings as a sorted list. m_stale marks the
 * list as out of date after logbookChanged. Showing the window, printing, PDF and CSV export all
 * first rebuild m_check when it is stale, and the list does not report a trip choice until it has
 * been rebuilt. Printing and PDF render the report lines through a QTextDocument. CSV export
 * writes the head lines and the findings through PlausibilityReport and shows its error message.
 */
#include "proof/frmPruefbericht.h"

#include "common/Clock.h"
#include "common/FileNames.h"
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "proof/PlausibilityCheck.h"
#include "proof/PlausibilityReport.h"
#include "widgets/BusyCursor.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The values match the order of the header labels set in buildUi, so they serve as column indices.
enum Column { ColumnArt, ColumnFahrt, ColumnNr, ColumnAbfahrt, ColumnBefund };

// Only the file name appears in the report, or a placeholder text for a logbook that has no save
// path yet.
QString fileLabel(const OpenLogbook &logbook)
{
    const QString path = logbook.dieEinstellungen.speicherpfad();
    return path.isEmpty() ? u"(nicht gespeichert)"_s : QFileInfo(path).fileName();
}

} // namespace

frmPruefbericht::frmPruefbericht(
    const OpenLogbook &logbook, Prompter &prompter, const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_clock(clock)
{
    setObjectName(u"frmPruefbericht"_s);
    setWindowTitle(u"Fahrtenbuch prüfen"_s);
    buildUi();
    resize(820, 520);
    // Building the check here means m_check is never null after construction, and reportLines and
    // exportCsv dereference it.
    refresh();
}

frmPruefbericht::~frmPruefbericht() = default;

void frmPruefbericht::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"summary"_s);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"findings"_s);
    m_list->setColumnCount(5);
    m_list->setHeaderLabels({ u"Art"_s, u"Fahrt"_s, u"Nr."_s, u"Abfahrt"_s, u"Befund"_s });
    m_list->headerItem()->setToolTip(ColumnFahrt, u"Nummer der Fahrt in der Datei"_s);
    m_list->headerItem()->setToolTip(ColumnNr, u"Laufende Nr. im Ausdruck aller Fahrten"_s);
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setWordWrap(true);
    m_list->setUniformRowHeights(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(ColumnArt, 120);
    m_list->setColumnWidth(ColumnFahrt, 60);
    m_list->setColumnWidth(ColumnNr, 50);
    m_list->setColumnWidth(ColumnAbfahrt, 120);
    connect(m_list, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem *item) { chooseItem(item); });
    layout->addWidget(m_list, 1);

    auto *buttons = new QDialogButtonBox(this);
    const auto button = [&](const QString &name, const QString &text, auto &&slot) {
        QPushButton *b = buttons->addButton(text, QDialogButtonBox::ActionRole);
        b->setObjectName(name);
        b->setAutoDefault(false);
        // Each button calls a slot through a lambda. Close is added separately with the reject
        // role and closes the window rather than hiding a dialog.
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(u"refresh"_s, u"&Aktualisieren"_s, [this] { refresh(); });
    button(u"print"_s, u"&Drucken..."_s, [this] { print(); });
    button(u"pdf"_s, u"Als &PDF speichern..."_s, [this] { saveAsPdf(); });
    button(u"csv"_s, u"Als &CSV exportieren..."_s, [this] { exportCsv(); });
    QPushButton *close = buttons->addButton(u"&Schließen"_s, QDialogButtonBox::RejectRole);
    close->setObjectName(u"close"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(buttons);

    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // Binding F1 to the window, and adding the action to it, makes the key work whichever child
    // has focus.
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { Q_EMIT helpRequested(helpPage); });
    addAction(help);
}

void frmPruefbericht::logbookChanged()
{
    // The flag is set even when the window is hidden; showEvent, print and the exports then
    // rebuild before use.
    m_stale = true;
    if (isVisible())
        refreshSoon();
}

void frmPruefbericht::refreshSoon()
{
    // Once the command that changed the logbook is done, not for each trip it adds.
    if (m_refreshQueued)
        return;
    // Several changes in one pass of the event loop queue a single timer. The zero-delay lambda
    // runs after the current event is done and checks the flag again, because a refresh in between
    // may already have cleared it.
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (m_stale && isVisible())
            refresh();
    });
}

void frmPruefbericht::showEvent(QShowEvent *event)
{
    // The rebuild happens before the base show, so the window never appears with the old list.
    if (m_stale)
        refresh();
    QWidget::showEvent(event);
}

QStringList frmPruefbericht::reportLines() const
{
    // The report time is built from the injected clock, so it can be fixed for a run of the check.
    return PlausibilityReport::lines(*m_check, m_logbook.alleFahrten, fileLabel(m_logbook),
        QDateTime(m_clock.today(), m_clock.now()));
}

QString frmPruefbericht::suggestedName(const QString &suffix) const
{
    // For example, "dir/Buch.v1.dat" with ".pdf" gives "dir/Buch.v1-Pruefbericht.pdf":
    // completeBaseName drops only the last suffix. With no save path, the bare "Pruefbericht.pdf"
    // is offered.
    const QString path = m_logbook.dieEinstellungen.speicherpfad();
    if (path.isEmpty())
        return u"Pruefbericht"_s + suffix;
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + u"-Pruefbericht"_s + suffix);
}

void frmPruefbericht::refresh()
{
    BusyCursor busy;
    // The flag is cleared before the check is built, so a change reported while the check runs
    // marks the list stale again.
    m_stale = false;
    m_check
        = std::make_unique<PlausibilityCheck>(m_logbook.alleFahrten, m_logbook.dieEinstellungen);
    const QStringList head = PlausibilityReport::headLines(*m_check, m_logbook.alleFahrten,
        fileLabel(m_logbook), QDateTime(m_clock.today(), m_clock.now()));
    QStringList summary;
    for (const QString &line : head)
        summary << line.toHtmlEscaped();
    m_summary->setText(summary.join(u"<br>"_s));

    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_check->findings().size());
    // What weighs most first: changes made outside the program, then what an auditor would
    // question, then the history and the notes.
    for (const Finding::Category category :
        { Finding::Chain, Finding::Plausibility, Finding::History, Finding::Note }) {
        for (const Finding &f : m_check->findings()) {
            if (f.category != category)
                continue;
            auto *item = new QTreeWidgetItem({ PlausibilityCheck::categoryName(f.category),
                f.fahrtIDs.join(u", "_s), f.printedNr, f.abfahrt, f.text });
            // Only the first trip ID is stored for the activation. A finding with no trip gets an
            // empty string, so activating it emits nothing.
            item->setData(ColumnFahrt, Qt::UserRole, f.fahrtIDs.value(0));
            item->setToolTip(ColumnBefund,
                f.whereText.isEmpty() ? f.text : f.text + u"\n("_s + f.whereText + u")"_s);
            items.append(item);
        }
    }
    // The placeholder row carries no trip ID, so activating it does nothing.
    if (items.isEmpty())
        items.append(new QTreeWidgetItem(
            { QString(), QString(), QString(), QString(), u"Keine Befunde."_s }));
    m_list->addTopLevelItems(items);
}

void frmPruefbericht::chooseItem(QTreeWidgetItem *item)
{
    // A list made before the logbook changed may name a trip that is now another one; it is
    // checked again once this click is done with its item.
    if (m_stale) {
        refreshSoon();
        return;
    }
    // A null item or an empty ID emits nothing.
    const QString id = item ? item->data(ColumnFahrt, Qt::UserRole).toString() : QString();
    if (!id.isEmpty())
        Q_EMIT fahrtChosen(id);
}

QString frmPruefbericht::documentHtml() const
{
    const QStringList lines = reportLines();
    QString html = u"<html><body style=\"font-family: Arial; font-size: 10pt\">"_s;
    bool first = true;
    for (const QString &line : lines) {
        // Line roles follow the text form of the report. The first line becomes the heading, an
        // empty line a break, and a line starting with two spaces an indented paragraph without
        // those spaces. For example, "  Fahrt 3" becomes an indented "Fahrt 3". Every other line
        // becomes a bold paragraph.
        if (first) {
            html += u"<h2>%1</h2>"_s.arg(line.toHtmlEscaped());
            first = false;
        } else if (line.isEmpty()) {
            html += u"<br>"_s;
        } else if (line.startsWith(u"  "_s)) {
            html += u"<p style=\"margin-left: 12pt\">%1</p>"_s.arg(line.trimmed().toHtmlEscaped());
        } else {
            html += u"<p><b>%1</b></p>"_s.arg(line.toHtmlEscaped());
        }
    }
    return html + u"</body></html>"_s;
}

void frmPruefbericht::printTo(QPrinter &printer) const
{
    QTextDocument document;
    document.setHtml(documentHtml());
    document.print(&printer);
}

void frmPruefbericht::print()
{
    // The rebuild happens before the print dialog, so what is printed matches the logbook at the
    // time of the click.
    if (m_stale)
        refresh();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Prüfbericht drucken"_s);
    if (dialog.exec() != QDialog::Accepted)
        return;
    BusyCursor busy;
    printTo(printer);
}

bool frmPruefbericht::saveAsPdf()
{
    if (m_stale)
        refresh();
    const auto chosen = m_prompter.saveFileName(
        u"Prüfbericht als PDF speichern"_s, u"PDF-Dateien (*.pdf)"_s, suggestedName(u".pdf"_s));
    if (!chosen)
        return false;
    // The chosen name goes through correctFileName with the suffix before the printer gets it.
    const QString path = correctFileName(*chosen, u".pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        // The busy cursor is scoped to the rendering, so it is restored before any error message
        // appears.
        BusyCursor busy;
        printTo(printer);
    }
    // printTo reports no result, so success is judged by the written file: it must exist and be
    // non-empty.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        m_prompter.message(u"Die Datei „%1“ konnte nicht geschrieben werden."_s.arg(path),
            u"Fehler"_s, Prompter::Icon::Warning);
        return false;
    }
    return true;
}

bool frmPruefbericht::exportCsv()
{
    if (m_stale)
        refresh();
    const auto chosen = m_prompter.saveFileName(
        u"Prüfbericht exportieren"_s, u"CSV-Dateien (*.csv)"_s, suggestedName(u".csv"_s));
    if (!chosen)
        return false;
    const QString path = correctFileName(*chosen, u".csv"_s);
    Result result;
    {
        BusyCursor busy;
        // The head lines are built again here with the current clock time, not taken from the
        // summary label.
        result = PlausibilityReport::exportCsv(
            PlausibilityReport::headLines(*m_check, m_logbook.alleFahrten, fileLabel(m_logbook),
                QDateTime(m_clock.today(), m_clock.now())),
            *m_check, path);
    }
    if (!result.ok()) {
        m_prompter.message(result.message(), u"Fehler"_s, Prompter::Icon::Warning);
        return false;
    }
    return true;
}
