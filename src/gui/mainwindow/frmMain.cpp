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
#include "print/frmPrint.h"
#include "print/frmSettings.h"
#include "settings/AppSettingsFile.h"
#include "settings/frmAppSettings.h"
#include "settings/frmPersonKFZ.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// Size of the window at start and the trip list's limits, in twips.
constexpr int startWidth = 11340;
constexpr int startHeight = 7215;
constexpr int listMinWidth = 11123;
constexpr int listWidthLimit = 11223;
constexpr int listMinHeight = 800;
constexpr int listHeightLimit = 3000;

QIcon toolbarIcon(const QString &themeName, const QString &file)
{
    QIcon fallback;
    fallback.addFile(u":/mainwindow/icons/%1.png"_s.arg(file), QSize(32, 32));
    fallback.addFile(u":/mainwindow/icons/%1-64.png"_s.arg(file), QSize(64, 64));
    return QIcon::fromTheme(themeName, fallback);
}

} // namespace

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
    m_central = new QWidget(this);
    m_central->installEventFilter(this);
    setCentralWidget(m_central);

    m_tripList = new TripList(m_logbook, m_central);
    m_statusBar = new MainStatusBar(this);
    setStatusBar(m_statusBar);
    m_tripCommands = std::make_unique<TripCommands>(*this);
    m_fileCommands = std::make_unique<FileCommands>(*this);

    createActions();
    createMenus();
    createToolbar();
    createPopup();
    connectTripList();
    updateCommandEnabling();

    connect(m_statusBar, &MainStatusBar::modePanelClicked, this, &frmMain::showModeExplanation);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &frmMain::commitData);

    resize(twipsToPixelsX(startWidth), twipsToPixelsY(startHeight));
    startUp();
}

frmMain::~frmMain()
{
    // Nothing may call back into a window that is going away.
    m_logbook.setListener(nullptr);
    delete m_help; // a top-level window of its own, not a child
}

int frmMain::twipsToPixelsX(int twips) const
{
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
    initEmptyLogbook();
    // A logbook named on the command line is opened instead, by openStartFile().
    if (m_startFile.isEmpty() && !OpenLogbook::isOn(m_logbook.settingsDoNotOpenLastFileOnLoad)
        && !m_logbook.settingsLastOpenFile.isEmpty())
        m_fileCommands->reopenLastFile(m_logbook.settingsLastOpenFile);
    setTitleCaption();
    m_logbook.globalHasChanged = false;
}

QAction *frmMain::addAction(const QString &name, const QString &text, void (frmMain::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    m_actions.insert(name, action);
    return action;
}

void frmMain::createActions()
{
    FileCommands &files = *m_fileCommands;
    TripCommands &trips = *m_tripCommands;
    const auto on = [this](QAction *a, auto &&f) { connect(a, &QAction::triggered, this, f); };

    // Datei
    on(addAction(u"new"_s, u"&Neu"_s), [&files] { files.newLogbook(); });
    on(addAction(u"open"_s, u"&Öffnen..."_s), [&files] { files.openLogbookFile(); });
    on(addAction(u"save"_s, u"&Speichern"_s), [&files] { files.doSave(false, false); });
    on(addAction(u"saveAs"_s, u"Speichern &unter..."_s), [&files] { files.doSave(true, false); });
    on(addAction(u"print"_s, u"&Drucken"_s), [this] {
        showPrintDialog(
            m_logbook, m_prompter, m_clock, frmSettings::fileWriter(m_settingsFilePath), this);
    });
    addAction(u"exit"_s, u"Beenden"_s, nullptr);
    on(action(u"exit"_s), [this] { exitApplication(); });
    // Einstellungen
    addAction(u"fahrzeughalter"_s, u"Rutavoführer"_s, &frmMain::showPersonKFZ);
    addAction(u"menuFahrzeug"_s, u"Fahrzeug"_s, &frmMain::showPersonKFZ);
    // Bearbeiten
    on(addAction(u"newFahrtMenu"_s, u"Neue &Fahrt..."_s),
        [&trips] { trips.showEntryDialog(false); });
    on(addAction(u"mEditFahrt"_s, u"Fahrt &bearbeiten..."_s),
        [&trips] { trips.editSelectedFahrt(); });
    on(addAction(u"mCopyFahrt"_s, u"Fahrt &duplizieren..."_s),
        [&trips] { trips.duplicateSelectedFahrt(); });
    on(addAction(u"mDelFahrt"_s, u"Fahrt löschen..."_s), [&trips] { trips.deleteSelectedFahrt(); });
    on(addAction(u"newFahrtReihe"_s, u"Neue Fahrten&reihe..."_s),
        [&trips] { trips.showEntryDialog(true); });
    on(addAction(u"newVorlage"_s, u"Neue Fahrt&vorlage..."_s), [this] {
        frmFahrtVorlagen dlg(m_logbook, m_prompter, this);
        dlg.exec();
    });
    // Extras
    on(addAction(u"export"_s, u"Daten E&xportieren"_s),
        [this] { showExportDialog(m_logbook, m_prompter, this); });
    on(addAction(u"vorlagenImport"_s, u"Fahrtvorlagen &Importieren"_s),
        [this] { showVorlagenImport(m_logbook, m_prompter, this); });
    on(addAction(u"createBackup"_s, u"Sicherungskopie erstellen"_s),
        [&files] { files.showBackupDialog(); });
    addAction(u"menuSettings"_s, u"Einstellungen"_s, &frmMain::showAppSettings);
    // ?
    addAction(u"help"_s, u"&Hilfe"_s, &frmMain::showHelp);
    addAction(u"info"_s, u"&Info über Rutavo"_s, &frmMain::showInfo);

    const struct
    {
        const char16_t *name;
        QKeySequence key;
    } shortcuts[] = {
        { u"new", QKeySequence(Qt::CTRL | Qt::Key_N) },
        { u"open", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { u"save", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { u"print", QKeySequence(Qt::CTRL | Qt::Key_D) },
        { u"newFahrtMenu", QKeySequence(Qt::CTRL | Qt::Key_F) },
        { u"mEditFahrt", QKeySequence(Qt::CTRL | Qt::Key_B) },
        { u"mDelFahrt", QKeySequence(Qt::CTRL | Qt::Key_L) },
        { u"newFahrtReihe", QKeySequence(Qt::CTRL | Qt::Key_R) },
        { u"newVorlage", QKeySequence(Qt::CTRL | Qt::Key_V) },
        { u"export", QKeySequence(Qt::CTRL | Qt::Key_X) },
        { u"help", QKeySequence(Qt::Key_F1) },
        { u"info", QKeySequence(Qt::CTRL | Qt::Key_I) },
    };
    for (const auto &s : shortcuts) {
        QAction *a = action(QString::fromUtf16(s.name));
        a->setShortcut(s.key);
        // Window-wide, so Ctrl+V and Ctrl+X reach their commands wherever the focus is.
        a->setShortcutContext(Qt::WindowShortcut);
    }

    // Toolbar buttons, captioned as on the bar.
    on(addAction(u"tbNeueFahrt"_s, u"Neue Fahrt"_s), [&trips] { trips.showEntryDialog(false); });
    action(u"tbNeueFahrt"_s)->setToolTip(u"Neue Fahrt anlegen"_s);
    on(addAction(u"tbBearbeiten"_s, u"Fahrt bearbeiten"_s),
        [&trips] { trips.editSelectedFahrt(); });
    on(addAction(u"tbDuplizieren"_s, u"Fahrt duplizieren"_s),
        [&trips] { trips.duplicateSelectedFahrt(); });
    on(addAction(u"tbLoeschen"_s, u"Fahrt löschen"_s), [&trips] { trips.deleteSelectedFahrt(); });
    on(addAction(u"tbFahrtenreihe"_s, u"Fahrtenreihe"_s),
        [&trips] { trips.showEntryDialog(true); });
    on(addAction(u"tbOeffnen"_s, u"Öffnen"_s), [&files] { files.openLogbookFile(); });
    on(addAction(u"tbSpeichern"_s, u"Speichern"_s), [&files] { files.doSave(false, false); });
    on(addAction(u"tbDrucken"_s, u"Drucken"_s), [this] { action(u"print"_s)->trigger(); });
    const struct
    {
        const char16_t *name;
        const char16_t *theme;
        const char16_t *file;
    } icons[] = {
        { u"tbNeueFahrt", u"document-new", u"neue-fahrt" },
        { u"tbBearbeiten", u"document-edit", u"fahrt-bearbeiten" },
        { u"tbDuplizieren", u"edit-copy", u"fahrt-duplizieren" },
        { u"tbLoeschen", u"edit-delete", u"fahrt-loeschen" },
        { u"tbFahrtenreihe", u"view-calendar", u"fahrtenreihe" },
        { u"tbOeffnen", u"document-open", u"oeffnen" },
        { u"tbSpeichern", u"document-save", u"speichern" },
        { u"tbDrucken", u"document-print", u"drucken" },
    };
    for (const auto &i : icons)
        action(QString::fromUtf16(i.name))
            ->setIcon(toolbarIcon(QString::fromUtf16(i.theme), QString::fromUtf16(i.file)));

    // Popup of the trip list.
    on(addAction(u"popEdit"_s, u"Bearbeiten"_s), [&trips] { trips.editSelectedFahrt(); });
    on(addAction(u"popMulti"_s, u"Duplizieren"_s), [&trips] { trips.duplicateSelectedFahrt(); });
    on(addAction(u"popDelete"_s, u"Löschen"_s), [&trips] { trips.deleteSelectedFahrt(); });
    on(addAction(u"popNewFahrt"_s, u"Neue Fahrt anlegen"_s),
        [&trips] { trips.showEntryDialog(false); });
}

void frmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    const auto menu = [bar](const QString &name, const QString &title) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(name);
        return m;
    };
    QMenu *datei = menu(u"mnuDatei"_s, u"&Datei"_s);
    datei->addAction(action(u"new"_s));
    datei->addAction(action(u"open"_s));
    datei->addSeparator();
    datei->addAction(action(u"save"_s));
    datei->addAction(action(u"saveAs"_s));
    datei->addSeparator();
    datei->addAction(action(u"print"_s));
    datei->addSeparator();
    datei->addAction(action(u"exit"_s));

    QMenu *einstellungen = menu(u"mnuEinstellungen"_s, u"&Einstellungen"_s);
    einstellungen->addAction(action(u"fahrzeughalter"_s));
    einstellungen->addAction(action(u"menuFahrzeug"_s));

    QMenu *bearbeiten = menu(u"mnuBearbeiten"_s, u"&Bearbeiten"_s);
    bearbeiten->addAction(action(u"newFahrtMenu"_s));
    bearbeiten->addAction(action(u"mEditFahrt"_s));
    bearbeiten->addAction(action(u"mCopyFahrt"_s));
    bearbeiten->addAction(action(u"mDelFahrt"_s));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(u"newFahrtReihe"_s));
    bearbeiten->addSeparator();
    bearbeiten->addAction(action(u"newVorlage"_s));

    QMenu *extras = menu(u"mnuExtras"_s, u"E&xtras"_s);
    extras->addAction(action(u"export"_s));
    extras->addSeparator();
    extras->addAction(action(u"vorlagenImport"_s));
    extras->addSeparator();
    extras->addAction(action(u"createBackup"_s));
    extras->addSeparator();
    extras->addAction(action(u"menuSettings"_s));

    QMenu *hilfe = menu(u"mnuHilfe"_s, u"&?"_s);
    hilfe->addAction(action(u"help"_s));
    hilfe->addSeparator();
    hilfe->addAction(action(u"info"_s));
}

void frmMain::createToolbar()
{
    m_toolbar = addToolBar(u"Toolbar1"_s);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const QString &name : { u"tbNeueFahrt"_s, u"tbBearbeiten"_s, u"tbDuplizieren"_s,
             u"tbLoeschen"_s, u"tbFahrtenreihe"_s })
        m_toolbar->addAction(action(name));
    m_toolbar->addSeparator();
    for (const QString &name : { u"tbOeffnen"_s, u"tbSpeichern"_s, u"tbDrucken"_s })
        m_toolbar->addAction(action(name));
}

void frmMain::createPopup()
{
    m_popFahrt = new QMenu(this);
    m_popFahrt->setObjectName(u"popFahrt"_s);
    m_popFahrt->addAction(action(u"popEdit"_s));
    m_popFahrt->addAction(action(u"popMulti"_s));
    m_popFahrt->addSeparator();
    m_popFahrt->addAction(action(u"popDelete"_s));
    m_popFahrt->addSeparator();
    m_popFahrt->addAction(action(u"popNewFahrt"_s));
}

void frmMain::connectTripList()
{
    GridView &view = m_tripList->view();
    connect(&view, &GridView::keyDown, this, [this](int key) {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            m_tripCommands->deleteSelectedFahrt();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (TripCommands::entryCommandsAvailable())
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
            prepareFahrtPopup();
            m_popFahrt->popup(globalPos);
        });
}

void frmMain::updateCommandEnabling()
{
    // New trip, series, edit and duplicate come with the trip entry dialog.
    const bool entry = TripCommands::entryCommandsAvailable();
    for (const QString &name :
        { u"newFahrtMenu"_s, u"mEditFahrt"_s, u"mCopyFahrt"_s, u"newFahrtReihe"_s, u"tbNeueFahrt"_s,
            u"tbBearbeiten"_s, u"tbDuplizieren"_s, u"tbFahrtenreihe"_s, u"popNewFahrt"_s })
        action(name)->setEnabled(entry);
}

void frmMain::setFahrtPopupEnabled(bool enabled)
{
    const bool entry = TripCommands::entryCommandsAvailable();
    action(u"popEdit"_s)->setEnabled(enabled && entry);
    action(u"popMulti"_s)->setEnabled(enabled && entry);
    action(u"popDelete"_s)->setEnabled(enabled);
}

void frmMain::prepareFahrtPopup()
{
    const int row = m_tripList->selectedTripRow();
    setFahrtPopupEnabled(
        !m_tripList->isFahrtenGridEmpty() && row >= 1 && !m_tripList->containsRowDeletedFahrt(row));
}

// --- LogbookListener ---------------------------------------------------------------

void frmMain::addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions)
{
    if (m_tripList->addNewFahrt2Grid(currFahrt, doUpdateActions) && doUpdateActions)
        updateStatusBar();
}

void frmMain::RemoveFahrtenGridRowWithKey(const QString &key)
{
    m_tripList->RemoveFahrtenGridRowWithKey(key);
}

void frmMain::updateStatusBar()
{
    m_statusBar->setPanelTexts(StatusTexts::summary(m_logbook),
        StatusTexts::mode(m_logbook.dieEinstellungen.profModus()),
        StatusTexts::date(m_clock.today()));
}

void frmMain::initFahrtenGrid()
{
    m_tripList->initFahrtenGrid();
}

void frmMain::setFahrtenGridRedraw(bool on)
{
    m_tripList->setRedraw(on);
}

void frmMain::fahrtenGridSort()
{
    m_tripList->fahrtenGridSort();
}

void frmMain::setTitleCaption()
{
    QString title
        = u"Rutavo | Version %1.%2"_s.arg(frmInfo::versionMajor).arg(frmInfo::versionMinor);
    const QString &path = m_logbook.dieEinstellungen.speicherpfad();
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut >= 0)
        title += u" | '"_s + path.mid(cut + 1) + u"'"_s;
    setWindowTitle(title);
}

// --- Open logbook ------------------------------------------------------------------

void frmMain::initEmptyLogbook()
{
    m_logbook.resetToEmpty();
    m_logbook.dieEinstellungen.setBeschreibung(QString());
    m_logbook.dieEinstellungen.setSpeicherpfad(QString());
    initFahrtenGrid();
    updateStatusBar();
    setTitleCaption();
}

bool frmMain::openStartFile()
{
    if (m_startFile.isEmpty())
        return false;
    return m_fileCommands->openLogbookFile(m_startFile);
}

bool frmMain::logbookHasValues() const
{
    return m_logbook.logbookHasValues();
}

bool frmMain::runExitSequence(bool canCancel)
{
    if (m_logbook.globalHasChanged && logbookHasValues()) {
        const Prompter::Answer answer = m_prompter.message(
            u"Möchten Sie die aktuellen Daten speichern, bevor Sie das Rutavo verlassen?"_s,
            u"Daten speichern?"_s, Prompter::Icon::Question,
            canCancel ? Prompter::Buttons::YesNoCancel : Prompter::Buttons::YesNo);
        if (answer == Prompter::Answer::Cancel && canCancel)
            return false;
        if (answer == Prompter::Answer::Yes && !m_fileCommands->doSave(false, false) && canCancel)
            return false;
    }
    const Result written = AppSettingsFile(m_settingsFilePath).saveAppSettings(m_logbook);
    if (!written && canCancel) {
        m_prompter.message(
            written.message(), u"Fehler"_s, Prompter::Icon::Warning, Prompter::Buttons::Ok);
    }
    m_exitDone = true;
    return true;
}

bool frmMain::exitApplication()
{
    if (!m_exitDone && !runExitSequence(true))
        return false;
    close();
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_exitDone || runExitSequence(true)) {
        if (m_help)
            m_help->close();
        event->accept();
    } else {
        event->ignore();
    }
}

void frmMain::commitData(QSessionManager &manager)
{
    if (m_exitDone)
        return;
    if (manager.allowsInteraction()) {
        const bool leave = runExitSequence(true);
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
    frmNew::showModeExplanation(m_logbook, this);
}

void frmMain::showModeInfoBox(const QString &text)
{
    const Prompter::Answer answer = m_prompter.message(text
            + u"\r\n\r\nMöchten Sie weitere Informationen über den Professionellen bzw. den Standard-Modus?"_s,
        u"Nicht verfügbar"_s, Prompter::Icon::Question, Prompter::Buttons::YesNo);
    if (answer == Prompter::Answer::Yes)
        showModeExplanation();
}

void frmMain::showHelp()
{
    if (!m_help) {
        // A window of its own beside the main window, not modal.
        m_help = new HelpWindow(nullptr);
        m_help->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_help->showTopic(HelpWindow::startPage);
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
}

void frmMain::showAppSettings()
{
    frmAppSettings dlg(m_logbook, m_prompter, m_settingsFilePath, this);
    dlg.exec();
}

// --- Layout ------------------------------------------------------------------------

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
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
    if (width() < twipsToPixelsX(listWidthLimit))
        w = twipsToPixelsX(listMinWidth);
    if (height() < twipsToPixelsY(listHeightLimit))
        h = twipsToPixelsY(listMinHeight);
    m_tripList->view().setGeometry(0, 0, w, h);
}
