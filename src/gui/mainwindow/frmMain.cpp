/*
 * Serves as the main window. It owns the open logbook, the trip list, the status bar, and the
 * TripCommands and FileCommands objects that carry out the menu commands. The constructor first
 * creates the actions, which the menus, the toolbar and the trip popup then reuse. It then wires
 * the trip list's key, double-click and right-click signals, and finally startUp loads the program
 * settings and may reopen the last file. As the logbook's listener it passes list changes on to
 * TripList and tells the optional check report and year overview windows about them. Every exit
 * path runs runExitSequence at most once, guarded by m_exitDone.
 */
#include "mainwindow/frmMain.h"

#include "common/Clock.h"
#include "common/Prompter.h"
#include "entry/frmFahrtVorlagen.h"
#include "export/frmExport.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "import/frmVorlagenImport.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/MainStatusBar.h"
#include "mainwindow/StatusTexts.h"
#include "mainwindow/TripCommands.h"
#include "mainwindow/TripList.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmNew.h"
#include "overview/frmJahresauswertung.h"
#include "print/frmPrint.h"
#include "print/frmSettings.h"
#include "proof/TripChain.h"
#include "proof/frmPruefbericht.h"
#include "settings/AppSettingsFile.h"
#include "settings/frmAppSettings.h"
#include "settings/frmPersonKFZ.h"
#include "tripimport/frmFahrtenImport.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Size of the window at start and the trip list's limits, in twips.
constexpr int startWidth = 11340;
constexpr int startHeight = 7215;
constexpr int listMinWidth = 11123;
// A window narrower than listWidthLimit gives the list listMinWidth instead of the central
// widget's width, and a window lower than listHeightLimit gives it listMinHeight; see
// layoutTripList.
constexpr int listWidthLimit = 11223;
constexpr int listMinHeight = 800;
constexpr int listHeightLimit = 3000;

// The desktop theme's icon is used when the theme has one. Otherwise the two bundled files are
// used; file "speichern" gives ":/mainwindow/icons/speichern.png" at 32 px and "speichern-64.png"
// at 64 px.
QIcon toolbarIcon(const QString &themeName, const QString &file)
{
    QIcon fallback;
    fallback.addFile(u":/mainwindow/icons/%1.png"_s.arg(file), QSize(32, 32));
    fallback.addFile(u":/mainwindow/icons/%1-64.png"_s.arg(file), QSize(64, 64));
    return QIcon::fromTheme(themeName, fallback);
}

// A toolbar button running a menu command. The icon stays on the button: on the shared
// action it would widen every menu that holds the action.
class ToolbarButton : public QToolButton
{
public:
    ToolbarButton(QAction *command, const QIcon &icon, QToolBar *bar)
        : QToolButton(bar)
        , m_icon(icon)
    {
        // As QToolBar sets up the buttons of its own actions.
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setIconSize(bar->iconSize());
        // Size and style are copied from the bar, so these added widgets match the buttons
        // QToolBar makes for its own actions.
        setToolButtonStyle(bar->toolButtonStyle());
        setDefaultAction(command);
        // setDefaultAction puts the action's icon on the button, so the kept icon has to be set
        // after it.
        setIcon(m_icon);
    }

protected:
    void actionEvent(QActionEvent *event) override
    {
        // A changed action hands its (empty) icon to the button again.
        QToolButton::actionEvent(event);
        // Only ActionChanged resets the icon, which covers changes such as setIconText and
        // setEnabled on the shared action.
        if (event->type() == QEvent::ActionChanged)
            setIcon(m_icon);
    }

private:
    QIcon m_icon;
};

} // namespace

// The logbook is constructed with the window, which it calls back as its listener.
frmMain::frmMain(Prompter &prompter, const Clock &clock, const QString &settingsFilePath,
    const QString &startFile, QWidget *parent)
    : QMainWindow(parent)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_settingsFilePath(settingsFilePath)
    , m_startFile(startFile)
    , m_logbook(this)
{
    setObjectName(u"frmMain"_s);
    // Trips and deletions record their moments; saves seal them with check values.
    m_logbook.setClock(&m_clock);
    m_central = new QWidget(this);
    // The central widget's Resize events arrive in eventFilter, which lays out the trip list.
    m_central->installEventFilter(this);
    setCentralWidget(m_central);
    // Drops are accepted only if dragEnterEvent finds at least one local file.
    setAcceptDrops(true);

    m_tripList = new TripList(m_logbook, m_central);
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    // Both command objects have to exist before the create functions run, because the command
    // lambdas capture references to them.
    m_tripCommands = std::make_unique<TripCommands>(*this);
    m_fileCommands = std::make_unique<FileCommands>(*this);

    // The commands come first: createMenus, createToolbar and createPopup read the actions stored
    // in m_commands.
    createFileCommands();
    createSettingsCommands();
    createEditCommands();
    createExtrasCommands();
    createHelpCommands();
    createMenus();
    createToolbar();
    createPopup();
    connectTripList();

    connect(m_statusBar, &MainStatusBar::modePanelClicked, this, &frmMain::showModeExplanation);
    connect(m_statusBar, &MainStatusBar::chainPanelClicked, this, &frmMain::showPruefbericht);
    // When the desktop session ends, commitData gets the chance to ask about saving.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &frmMain::commitData);

    // The start size is given in twips and converted with the window's logical DPI.
    resize(twipsToPixelsX(startWidth), twipsToPixelsY(startHeight));
    // startUp comes last because it needs the status bar, the trip list and the file commands.
    startUp();
}

frmMain::~frmMain()
{
    // Nothing may call back into a window that is going away.
    m_logbook.setListener(nullptr);
    delete m_help; // a top-level window of its own, not a child
    delete m_report;
    delete m_overview;
}

int frmMain::twipsToPixelsX(int twips) const
{
    // Horizontal sizes use the horizontal logical DPI, and twipsToPixelsY uses the vertical one.
    return GridModel::twipsToPixels(twips, logicalDpiX());
}

int frmMain::twipsToPixelsY(int twips) const
{
    return GridModel::twipsToPixels(twips, logicalDpiY());
}

void frmMain::startUp()
{
    // The help folder is looked up when the help is first shown.
    AppSettingsFile(m_settingsFilePath).loadAppSettings(m_logbook);
    // An empty logbook and list are set up first, so a valid state exists even when no file is
    // reopened or the reopening fails.
    initEmptyLogbook();
    // A logbook named on the command line is opened instead, by openStartFile().
    if (m_startFile.isEmpty() && !OpenLogbook::isOn(m_logbook.settingsDoNotOpenLastFileOnLoad)
        && !m_logbook.settingsLastOpenFile.isEmpty())
        m_fileCommands->reopenLastFile(m_logbook.settingsLastOpenFile);
    // The title is set after the possible reopen, so it shows the file name.
    setTitleCaption();
    // Loading and reopening do not count as a change, so a start without any edits does not ask
    // about saving at exit.
    m_logbook.globalHasChanged = false;
    // Said once the window is up, as for a logbook opened by hand.
    if (!m_firstBreak.isEmpty())
        QTimer::singleShot(0, this, &frmMain::announceBrokenChain);
}

// run can be a lambda or a member function pointer such as &frmMain::printLogbook. Connecting with
// this as the context calls either one, and the connection ends when the window goes away.
template <typename Run>
QAction *frmMain::newCommand(
    const QString &name, const QString &text, const QKeySequence &shortcut, Run run)
{
    // The window owns every action through the QObject parent.
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    // Window-wide, so Ctrl+V and Ctrl+X reach their commands wherever the focus is.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void frmMain::createFileCommands()
{
    // The lambdas capture the command objects by reference; the window owns them through
    // unique_ptr for its whole life.
    FileCommands &files = *m_fileCommands;
    Commands &c = m_commands;
    c.newLogbook = newCommand(
        u"new"_s, u"&Neu"_s, QKeySequence(Qt::CTRL | Qt::Key_N), [&files] { files.newLogbook(); });
    c.open = newCommand(u"open"_s, u"&Öffnen..."_s, QKeySequence(Qt::CTRL | Qt::Key_O),
        [&files] { files.openLogbookFile(); });
    c.save = newCommand(u"save"_s, u"&Speichern"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
        [&files] { files.doSave(FileCommands::SaveMode::Save); });
    // An empty key sequence leaves the command without a shortcut.
    c.saveAs = newCommand(u"saveAs"_s, u"Speichern &unter..."_s, {},
        [&files] { files.doSave(FileCommands::SaveMode::SaveAs); });
    c.print = newCommand(
        u"print"_s, u"&Drucken"_s, QKeySequence(Qt::CTRL | Qt::Key_D), &frmMain::printLogbook);
    c.exit = newCommand(u"exit"_s, u"Beenden"_s, {}, [this] { exitApplication(); });
}

void frmMain::createSettingsCommands()
{
    m_commands.fahrzeughalter
        = newCommand(u"fahrzeughalter"_s, u"Rutavoführer"_s, {}, &frmMain::showPersonKFZ);
    // Both menu items open the same person and vehicle dialog.
    m_commands.fahrzeug = newCommand(u"menuFahrzeug"_s, u"Fahrzeug"_s, {}, &frmMain::showPersonKFZ);
}

void frmMain::createEditCommands()
{
    TripCommands &trips = *m_tripCommands;
    Commands &c = m_commands;
    c.newFahrt = newCommand(u"newFahrtMenu"_s, u"Neue &Fahrt..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_F), [&trips] { trips.showEntryDialog(false); });
    c.editFahrt = newCommand(u"mEditFahrt"_s, u"Fahrt &bearbeiten..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_B), [&trips] { trips.editSelectedFahrt(); });
    c.duplicateFahrt = newCommand(u"mCopyFahrt"_s, u"Fahrt &duplizieren..."_s, {},
        [&trips] { trips.duplicateSelectedFahrt(); });
    c.deleteFahrt = newCommand(u"mDelFahrt"_s, u"Fahrt löschen..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_L), [&trips] { trips.deleteSelectedFahrt(); });
    c.newFahrtenreihe = newCommand(u"newFahrtReihe"_s, u"Neue Fahrten&reihe..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_R), [&trips] { trips.showEntryDialog(true); });
    c.newVorlage = newCommand(
        u"newVorlage"_s, u"Neue Fahrt&vorlage..."_s, QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
            // The dialog lives on the stack and is destroyed when exec returns.
            frmFahrtVorlagen dlg(m_logbook, m_prompter, this);
            dlg.exec();
        });
}

void frmMain::createExtrasCommands()
{
    Commands &c = m_commands;
    c.exportData
        = newCommand(u"export"_s, u"Daten E&xportieren"_s, QKeySequence(Qt::CTRL | Qt::Key_X),
            [this] { showExportDialog(m_logbook, m_prompter, this); });
    c.pruefen = newCommand(u"pruefen"_s, u"Fahrtenbuch &prüfen..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_P), &frmMain::showPruefbericht);
    c.jahresauswertung = newCommand(u"jahresauswertung"_s, u"&Jahresauswertung..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_J), &frmMain::showJahresauswertung);
    c.importVorlagen = newCommand(u"vorlagenImport"_s, u"Fahrtvorlagen &Importieren"_s, {},
        [this] { showVorlagenImport(m_logbook, m_prompter, this); });
    c.importFahrten = newCommand(u"fahrtenImport"_s, u"Fahrten &importieren..."_s,
        QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { showFahrtenImport(m_logbook, m_prompter, this); });
    c.createBackup = newCommand(u"createBackup"_s, u"Sicherungskopie erstellen"_s, {},
        [this] { m_fileCommands->showBackupDialog(); });
    c.settings = newCommand(u"menuSettings"_s, u"Einstellungen"_s, {}, &frmMain::showAppSettings);
}

void frmMain::createHelpCommands()
{
    m_commands.help
        = newCommand(u"help"_s, u"&Hilfe"_s, QKeySequence(Qt::Key_F1), &frmMain::showHelp);
    m_commands.info = newCommand(
        u"info"_s, u"&Info über Rutavo"_s, QKeySequence(Qt::CTRL | Qt::Key_I), &frmMain::showInfo);
}

void frmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    const auto menu
        = [bar](const QString &name, const QString &title, std::initializer_list<QAction *> items) {
              QMenu *m = bar->addMenu(title);
              m->setObjectName(name);
              // nullptr stands for a separator.
              for (QAction *item : items) {
                  if (item)
                      m->addAction(item);
                  else
                      m->addSeparator();
              }
          };
    const Commands &c = m_commands;
    // This list gives: Neu, Öffnen, a separator, Speichern, Speichern unter, a separator, Drucken,
    // a separator, Beenden.
    menu(u"mnuDatei"_s, u"&Datei"_s,
        { c.newLogbook, c.open, nullptr, c.save, c.saveAs, nullptr, c.print, nullptr, c.exit });
    menu(u"mnuEinstellungen"_s, u"&Einstellungen"_s, { c.fahrzeughalter, c.fahrzeug });
    menu(u"mnuBearbeiten"_s, u"&Bearbeiten"_s,
        { c.newFahrt, c.editFahrt, c.duplicateFahrt, c.deleteFahrt, nullptr, c.newFahrtenreihe,
            nullptr, c.newVorlage });
    menu(u"mnuExtras"_s, u"E&xtras"_s,
        { c.exportData, c.pruefen, c.jahresauswertung, nullptr, c.importVorlagen, c.importFahrten,
            nullptr, c.createBackup, nullptr, c.settings });
    // The help menu's title is the mnemonic-marked "?".
    menu(u"mnuHilfe"_s, u"&?"_s, { c.help, nullptr, c.info });
}

void frmMain::createToolbar()
{
    m_toolbar = addToolBar(u"Toolbar1"_s);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    // Right-clicking the toolbar shows no menu for hiding it.
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);

    // The buttons carry shorter captions than the menu items; tooltips repeat the caption
    // unless given.
    const Commands &c = m_commands;
    // One table row per toolbar entry; the all-null row becomes a separator.
    const struct
    {
        QAction *command;
        const char16_t *caption;
        const char16_t *toolTip;
        const char16_t *theme;
        const char16_t *file;
    } buttons[] = {
        { c.newFahrt, u"Neue Fahrt", u"Neue Fahrt anlegen", u"document-new", u"neue-fahrt" },
        { c.editFahrt, u"Fahrt bearbeiten", nullptr, u"document-edit", u"fahrt-bearbeiten" },
        { c.duplicateFahrt, u"Fahrt duplizieren", nullptr, u"edit-copy", u"fahrt-duplizieren" },
        { c.deleteFahrt, u"Fahrt löschen", nullptr, u"edit-delete", u"fahrt-loeschen" },
        { c.newFahrtenreihe, u"Fahrtenreihe", nullptr, u"view-calendar", u"fahrtenreihe" },
        { nullptr, nullptr, nullptr, nullptr, nullptr },
        { c.open, u"Öffnen", nullptr, u"document-open", u"oeffnen" },
        { c.save, u"Speichern", nullptr, u"document-save", u"speichern" },
        { c.print, u"Drucken", nullptr, u"document-print", u"drucken" },
    };
    for (const auto &b : buttons) {
        if (!b.command) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString caption = QString::fromUtf16(b.caption);
        // The icon text is set on the shared action, so with text under the icon the button shows
        // this shorter caption while the menus keep the action's full text.
        b.command->setIconText(caption);
        // "Fahrt bearbeiten" has no tooltip of its own and gets its caption; "Neue Fahrt" gets
        // "Neue Fahrt anlegen".
        b.command->setToolTip(b.toolTip ? QString::fromUtf16(b.toolTip) : caption);
        // addWidget is used rather than addAction, so the bar does not build its own button that
        // would show the action's icon.
        m_toolbar->addWidget(new ToolbarButton(b.command,
            toolbarIcon(QString::fromUtf16(b.theme), QString::fromUtf16(b.file)), m_toolbar));
    }
}

void frmMain::createPopup()
{
    // Each popup item is a separate action that triggers the menu command. This gives it its own
    // caption and enabled state, so prepareFahrtPopup can disable items without touching the menu
    // commands.
    const auto item = [this](const QString &name, const QString &text, QAction *command) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, command, &QAction::trigger);
        return a;
    };
    const Commands &c = m_commands;
    PopupItems &p = m_popupItems;
    p.edit = item(u"popEdit"_s, u"Bearbeiten"_s, c.editFahrt);
    p.duplicate = item(u"popMulti"_s, u"Duplizieren"_s, c.duplicateFahrt);
    p.deleteFahrt = item(u"popDelete"_s, u"Löschen"_s, c.deleteFahrt);
    p.newFahrt = item(u"popNewFahrt"_s, u"Neue Fahrt anlegen"_s, c.newFahrt);

    m_popFahrt = new QMenu(this);
    m_popFahrt->setObjectName(u"popFahrt"_s);
    m_popFahrt->addAction(p.edit);
    m_popFahrt->addAction(p.duplicate);
    m_popFahrt->addSeparator();
    m_popFahrt->addAction(p.deleteFahrt);
    m_popFahrt->addSeparator();
    m_popFahrt->addAction(p.newFahrt);
}

void frmMain::connectTripList()
{
    GridView &view = m_tripList->view();
    // The grid's key signal maps Backspace and Delete to deleting the selected trip and both Enter
    // keys to editing it; other keys are ignored.
    connect(&view, &GridView::keyDown, this, [this](int key) {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            m_tripCommands->deleteSelectedFahrt();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_tripCommands->editSelectedFahrt();
            break;
        default:
            break;
        }
    });
    connect(
        &view, &GridView::gridDoubleClicked, this, [this] { m_tripCommands->gridDoubleClicked(); });
    connect(
        &view, &GridView::mouseUp, this, [this](Qt::MouseButton button, const QPoint &globalPos) {
            if (button != Qt::RightButton)
                return;
            // The enabled states are refreshed before every popup, because the selection may have
            // changed.
            prepareFahrtPopup();
            m_popFahrt->popup(globalPos);
        });
}

void frmMain::prepareFahrtPopup()
{
    const int row = m_tripList->selectedTripRow();
    // selectedTripRow gives 0 for no selection, the header or the placeholder, so row >= 1
    // together with the other two checks means a visible trip that is not deleted.
    const bool onShownTrip = !m_tripList->isFahrtenGridEmpty() && row >= 1
        && !m_tripList->containsRowDeletedFahrt(row);
    const PopupItems &p = m_popupItems;
    // "Neue Fahrt anlegen" stays enabled in every case.
    for (QAction *item : { p.edit, p.duplicate, p.deleteFahrt })
        item->setEnabled(onShownTrip);
}

// --- LogbookListener ---------------------------------------------------------------

void frmMain::addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions)
{
    // The status bar is refreshed only when a row was added and the list sorted; with
    // doUpdateActions false, the caller refreshes it after the batch.
    if (m_tripList->addNewFahrt2Grid(currFahrt, doUpdateActions) && doUpdateActions)
        updateStatusBar();
    // The report follows every added trip, including those not shown in the list.
    reportFollows();
    if (m_overview)
        m_overview->fahrtAdded(currFahrt);
}

void frmMain::RemoveFahrtenGridRowWithKey(const QString &key)
{
    // The overview hears of the deletion by key, whether or not a row was removed.
    m_tripList->RemoveFahrtenGridRowWithKey(key);
    reportFollows();
    if (m_overview)
        m_overview->fahrtDeleted(key);
}

void frmMain::reportFollows()
{
    if (m_report)
        m_report->logbookChanged();
}

void frmMain::updateStatusBar()
{
    reportFollows();
    // The three panels show the logbook summary, the current mode and today's date from the
    // window's clock.
    m_statusBar->setPanelTexts(StatusTexts::summary(m_logbook),
        StatusTexts::mode(m_logbook.dieEinstellungen.profModus()),
        StatusTexts::date(m_clock.today()));
}

void frmMain::initFahrtenGrid()
{
    m_tripList->initFahrtenGrid();
    reportFollows();
    // A replaced logbook makes the overview start over instead of following single changes.
    if (m_overview)
        m_overview->logbookReplaced();
}

void frmMain::setFahrtenGridRedraw(bool on)
{
    // The caller switches drawing off around batches of added rows and on again afterwards.
    m_tripList->setRedraw(on);
}

void frmMain::fahrtenGridSort()
{
    m_tripList->fahrtenGridSort();
}

void frmMain::setTitleCaption()
{
    // Called after every open, new and save: the file name and the stored values change.
    reportFollows();
    QString title
        = u"Rutavo | Version %1.%2"_s.arg(frmInfo::versionMajor).arg(frmInfo::versionMinor);
    const QString &path = m_logbook.dieEinstellungen.speicherpfad();
    // Both separators are searched, so "C:\Daten\buch.fbk" and "/home/daten/buch.fbk" both give
    // "Rutavo | Version 1.2 | 'buch.fbk'" for version 1.2. An empty path gives cut -1 and no file
    // name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut >= 0)
        title += u" | '"_s + path.mid(cut + 1) + u"'"_s;
    // Another program holds the file: saving there is refused, and the title says so.
    if (m_fileCommands && m_fileCommands->guard().isReadOnly(path))
        title += u" (schreibgeschützt)"_s;
    // The title also shows "(schreibgeschützt)" when the file guard reports the path as read-only.
    setWindowTitle(title);
}

// --- Open logbook ------------------------------------------------------------------

void frmMain::initEmptyLogbook()
{
    // A new empty logbook has printed nothing yet, so runExitSequence must not warn about printed
    // unsaved trips.
    m_printedUnsaved = false;
    m_logbook.resetToEmpty();
    m_logbook.dieEinstellungen.setBeschreibung(QString());
    m_logbook.dieEinstellungen.setSpeicherpfad(QString());
    // The chain warning and the stored break text are cleared, so a break in the previous logbook
    // is neither shown nor announced.
    m_statusBar->setChainWarning(QString());
    m_firstBreak.clear();
    // The list is emptied before the status bar and the title are refreshed, so both read the
    // reset logbook.
    initFahrtenGrid();
    updateStatusBar();
    setTitleCaption();
}

bool frmMain::openStartFile()
{
    if (m_startFile.isEmpty())
        return false;
    // Returns false when no start file was given, and otherwise whatever opening it returned.
    return m_fileCommands->openLogbookFile(m_startFile);
}

bool frmMain::logbookHasValues() const
{
    return m_logbook.logbookHasValues();
}

bool frmMain::hasUnsavedTrips() const
{
    // Any trip that TripChain does not report as sealed counts as unsaved; an empty logbook has
    // none.
    for (const fahrt &f : m_logbook.alleFahrten)
        if (!TripChain::isSealed(f))
            return true;
    return false;
}

void frmMain::printLogbook()
{
    // A printed fingerprint is worth something only if the saved file confirms it.
    if (logbookHasValues() && m_logbook.clock() && hasUnsavedTrips()) {
        // The question is asked only when the logbook has values, a clock is set and at least one
        // trip is not sealed.
        const Prompter::Answer answer = m_prompter.message(
            u"Das Fahrtenbuch enthält Fahrten oder Löschungen, die noch nicht gespeichert "
            u"sind. Die Prüfsumme auf dem Ausdruck lässt sich später nur mit der gespeicherten "
            u"Datei nachprüfen.\r\n\r\nMöchten Sie das Fahrtenbuch vor dem Drucken "
            u"speichern?\r\n\r\nMit „Nein“ werden die nicht gespeicherten Fahrten auf dem "
            u"Ausdruck mit * markiert und nicht in die Prüfsumme einbezogen."_s,
            u"Vor dem Drucken speichern?"_s, Prompter::Icon::Question,
            Prompter::Buttons::YesNoCancel);
        // Cancel prints nothing, a failed save after Yes prints nothing, and No prints at once
        // with the unsaved trips marked.
        if (answer == Prompter::Answer::Cancel)
            return;
        if (answer == Prompter::Answer::Yes
            && !m_fileCommands->doSave(FileCommands::SaveMode::Save))
            return;
    }
    // Checked again because a successful save just now seals the trips.
    const bool unsaved = hasUnsavedTrips();
    // The flag is set only when the print dialog returns true while unsaved trips were printed;
    // runExitSequence then asks more urgently.
    if (showPrintDialog(
            m_logbook, m_prompter, m_clock, frmSettings::fileWriter(m_settingsFilePath), this)
        && unsaved)
        m_printedUnsaved = true;
}

bool frmMain::runExitSequence(bool canCancel)
{
    // A comparison input still being typed belongs to the logbook about to be saved.
    if (m_overview)
        m_overview->commitInputs();
    // The printed-unsaved warning lapses once every trip is sealed, for example after a later
    // save.
    const bool printedUnsaved = m_printedUnsaved && hasUnsavedTrips();
    // A logbook without values is left without asking, even when it has changed.
    if ((m_logbook.globalHasChanged || printedUnsaved) && logbookHasValues()) {
        const Prompter::Answer answer = m_prompter.message(printedUnsaved
                ? u"Sie haben Fahrten gedruckt, die noch nicht gespeichert sind. Ohne Speichern "
                  u"fehlen sie in der Datei, und ihre Prüfsumme lässt sich nie mit der Datei "
                  u"nachprüfen.\r\n\r\nMöchten Sie die aktuellen Daten speichern, bevor Sie "
                  u"das Rutavo verlassen?"_s
                : u"Möchten Sie die aktuellen Daten speichern, bevor Sie das Rutavo verlassen?"_s,
            u"Daten speichern?"_s, Prompter::Icon::Question,
            canCancel ? Prompter::Buttons::YesNoCancel : Prompter::Buttons::YesNo);
        // Cancel stops the exit only when the caller allows it. Without the Cancel button the exit
        // always goes on.
        if (answer == Prompter::Answer::Cancel && canCancel)
            return false;
        // A failed save stops a cancelable exit; otherwise the exit goes on without the logbook
        // being saved.
        if (answer == Prompter::Answer::Yes && !m_fileCommands->doSave(FileCommands::SaveMode::Save)
            && canCancel)
            return false;
    }
    // The program settings are written on every path that reaches here, also after No. A write
    // error is shown only on a cancelable exit, and the exit goes on either way.
    const Result written = AppSettingsFile(m_settingsFilePath).saveAppSettings(m_logbook);
    if (!written && canCancel) {
        m_prompter.message(
            written.message(), u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
    }
    // Later close or session requests see this and do not ask again.
    m_exitDone = true;
    return true;
}

bool frmMain::exitApplication()
{
    if (!m_exitDone && !runExitSequence(true))
        return false;
    // close() ends in closeEvent, which finds m_exitDone set and accepts without asking a second
    // time.
    close();
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_exitDone || runExitSequence(true)) {
        // The help, report and overview windows have no parent, so closing this window does not
        // close them on its own.
        if (m_help)
            m_help->close();
        if (m_report)
            m_report->close();
        if (m_overview)
            m_overview->close();
        event->accept();
    } else {
        // An ignored close leaves the window open, for example after Cancel.
        event->ignore();
    }
}

void frmMain::commitData(QSessionManager &manager)
{
    if (m_exitDone)
        return;
    if (manager.allowsInteraction()) {
        // Interaction is allowed, so the user gets the same save question as for a normal exit.
        const bool leave = runExitSequence(true);
        // release ends this program's interaction, and cancel then asks the session manager to
        // stop the shutdown after Cancel or a failed save.
        manager.release();
        if (!leave)
            manager.cancel();
    } else {
        // No questions possible: keep at least the settings.
        AppSettingsFile(m_settingsFilePath).saveAppSettings(m_logbook);
    }
}

// --- Dialogs -----------------------------------------------------------------------

void frmMain::showModeExplanation()
{
    // Clicks on the mode panel in the status bar arrive here.
    frmNew::showModeExplanation(m_logbook, this);
}

void frmMain::showModeInfoBox(const QString &text)
{
    const Prompter::Answer answer = m_prompter.message(text
            + u"\r\n\r\nMöchten Sie weitere Informationen über den Professionellen bzw. den Standard-Modus?"_s,
        u"Nicht verfügbar"_s, Prompter::Icon::Question, Prompter::Buttons::YesNo);
    // Only Yes opens the mode explanation; No just closes the box.
    if (answer == Prompter::Answer::Yes)
        showModeExplanation();
}

void frmMain::showHelp()
{
    showHelpTopic(HelpWindow::startPage);
}

void frmMain::showHelpTopic(const QString &page)
{
    // The help window is created once and reused. With WA_DeleteOnClose off, closing only hides
    // it, and the destructor deletes it.
    if (!m_help) {
        // A window of its own beside the main window, not modal.
        m_help = new HelpWindow(nullptr);
        m_help->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_help->showTopic(page);
}

void frmMain::logbookOpened(bool announce)
{
    // The chain is checked after each open; an intact chain clears the warning and the stored
    // break text.
    const TripChain::State chain = TripChain::checkAtOpen(m_logbook);
    m_firstBreak.clear();
    if (chain.intact()) {
        m_statusBar->setChainWarning(QString());
        return;
    }
    const TripChain::Break *first = &chain.breaks.first();
    // The break with the smallest position is chosen, not simply the first one in the list.
    for (const TripChain::Break &b : chain.breaks)
        if (b.position < first->position)
            first = &b;
    // For example, a break at trip 17 shows "Prüfkette gebrochen bei Fahrt 17" in the status bar.
    m_statusBar->setChainWarning(u"Prüfkette gebrochen bei Fahrt %1"_s.arg(first->fahrtID));
    m_firstBreak = first->text;
    // Without announce, only the text is kept; startUp announces it through a zero timer once the
    // window is up.
    if (announce)
        announceBrokenChain();
}

void frmMain::announceBrokenChain()
{
    // Nothing is said when no break was recorded.
    if (m_firstBreak.isEmpty())
        return;
    const Prompter::Answer answer = m_prompter.message(
        u"Die Prüfkette dieses Fahrtenbuchs ist gebrochen: die Datei wurde außerhalb des "
        u"Programms geändert.\r\n\r\n%1\r\n\r\nMöchten Sie den Prüfbericht öffnen?"_s.arg(
            m_firstBreak),
        u"Prüfkette gebrochen"_s, Prompter::Icon::Warning, Prompter::Buttons::YesNo);
    if (answer == Prompter::Answer::Yes)
        showPruefbericht();
}

void frmMain::showInfo()
{
    frmInfo box(this);
    box.exec();
}

void frmMain::showPersonKFZ()
{
    frmPersonKFZ dlg(m_logbook, m_prompter, this);
    dlg.exec();
    if (m_overview)
        m_overview->vehicleChanged();
}

void frmMain::showAppSettings()
{
    frmAppSettings dlg(m_logbook, m_prompter, m_settingsFilePath, this);
    dlg.exec();
}

void frmMain::showPruefbericht()
{
    // Created once, the report is refreshed on later calls instead. Showing, raising and
    // activating it brings it to the front, even from behind the main window.
    if (!m_report) {
        // A window of its own beside the main window, not modal, like the help.
        m_report = new frmPruefbericht(m_logbook, m_prompter, m_clock, nullptr);
        m_report->setAttribute(Qt::WA_DeleteOnClose, false);
        // Choosing a trip in the report selects it in this window's list through showFahrt.
        connect(m_report, &frmPruefbericht::fahrtChosen, this, &frmMain::showFahrt);
        connect(m_report, &frmPruefbericht::helpRequested, this, &frmMain::showHelpTopic);
    } else {
        m_report->refresh();
    }
    m_report->show();
    m_report->raise();
    m_report->activateWindow();
}

void frmMain::showJahresauswertung()
{
    if (!m_overview) {
        // A window of its own beside the main window, not modal, like the report.
        m_overview = new frmJahresauswertung(m_logbook, m_prompter, m_clock, nullptr);
        m_overview->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(m_overview, &frmJahresauswertung::helpRequested, this,
            [this] { showHelpTopic(u"jahresauswertung.htm"_s); });
    }
    m_overview->show();
    m_overview->raise();
    m_overview->activateWindow();
}

void frmMain::showFahrt(const QString &fahrtID)
{
    const int row = m_tripList->rowOfKey(fahrtID);
    // rowOfKey gives -1 for a trip that is not listed and row 0 is the header, so both count as
    // not shown.
    if (row < 1) {
        m_prompter.message(u"Fahrt %1 ist gelöscht und wird in der Fahrtenliste nur im "
                           u"professionellen Modus angezeigt."_s.arg(fahrtID),
            u"Fahrt nicht angezeigt"_s, Prompter::Icon::Information);
        return;
    }
    // The main window is brought to the front with the chosen trip selected.
    m_tripList->selectRow(row);
    raise();
    activateWindow();
}

// --- Layout ------------------------------------------------------------------------

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Other watched objects and events go on to the base class unchanged.
    if (watched == m_central && event->type() == QEvent::Resize)
        layoutTripList();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::layoutTripList()
{
    // The list fills the window below the toolbar but keeps a least size; a
    // smaller window cuts it off instead of squeezing it.
    int w = m_central->width();
    int h = m_central->height();
    // The checks use the whole window's size but set the list's size. In a window narrower than
    // the limit, the list keeps the least width and is cut off at the edge instead of being
    // squeezed.
    if (width() < twipsToPixelsX(listWidthLimit))
        w = twipsToPixelsX(listMinWidth);
    if (height() < twipsToPixelsY(listHeightLimit))
        h = twipsToPixelsY(listMinHeight);
    // The list sits at the top-left corner of the central widget.
    m_tripList->view().setGeometry(0, 0, w, h);
}

namespace {

QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    // Null data, data without URLs and non-local URLs all add nothing.
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without any local file is not accepted, so no drop follows for it.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // Every local file of the drop goes to the trip import dialog together.
    showFahrtenImport(m_logbook, m_prompter, this, files);
}
