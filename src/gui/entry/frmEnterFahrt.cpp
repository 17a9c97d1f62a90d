/*
 * Enters trips into the open logbook: one trip, new or edited, or a series of trips over a date
 * range on ticked weekdays. The constructor builds the widgets, picks the single or series layout
 * from m_logbook.multipleFahrten, resets the fields, sets every date to today and then loads the
 * trip named by m_logbook.editFahrtKey, if any. Ok runs saveFahrt: typed-date check, automatic
 * times when times are suppressed, checkFahrtInput, confirmStorableInput, then alleFahrten.Add and
 * a reset. The series button runs createFahrten, which adds one trip per day from
 * EntryRules::seriesDays. editFahrtKey and multipleFahrten are shared with the logbook and are
 * cleared by resetOnUnload when the dialog ends.
 */
#include "entry/frmEnterFahrt.h"

#include "common/Clock.h"
#include "common/FileCharacters.h"
#include "common/Prompter.h"
#include "entry/DatePicker.h"
#include "entry/EntryRules.h"
#include "entry/frmFahrtVorlagen.h"
#include "model/OpenLogbook.h"
#include "widgets/BusyCursor.h"
#include "widgets/modTools.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// layoutForUse picks kTitleNew or kTitleSeries; the constructor sets kTitleEdit afterwards when a
// trip is being edited.
const QString kTitleNew = QStringLiteral("Neue Fahrt eingeben...");
const QString kTitleEdit = QStringLiteral("Fahrt bearbeiten");
const QString kTitleSeries = QStringLiteral("Neue Fahrtenreihe erstellen...");

// Widths of the window in its two layouts.
constexpr int kSingleWidthTwips = 6210;
// Both widths go through twipsToPixels at 1440 twips per inch: at 96 dpi, 6210 twips is 414 pixels
// and 9600 twips is 640 pixels.
constexpr int kSeriesWidthTwips = 9600;

// Each message is used for both the empty check and the format check of its time field.
const QString kM2 = QStringLiteral("Bitte geben Sie die Uhrzeit der Abfahrt an.");
const QString kM3 = QStringLiteral("Bitte geben Sie die Uhrzeit der Ankunft an.");

QString linkText(const QString &caption)
{
    // The caption is HTML-escaped, so a "&" or "<" in it shows literally; the "#" target only
    // makes the label emit linkActivated.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped());
}

// A group box with a bold caption whose contents keep the normal font.
QGroupBox *boldFrame(const QString &caption, QWidget *parent, QWidget **contents)
{
    // Child widgets take their font from the frame, so the contents widget is given the non-bold
    // font explicitly, and its children inherit that one.
    auto *frame = new QGroupBox(caption, parent);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    *contents = new QWidget(frame);
    QFont normal = bold;
    normal.setBold(false);
    (*contents)->setFont(normal);
    auto *outer = new QVBoxLayout(frame);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->addWidget(*contents);
    return frame;
}

// Returns the same pointer, so a widget can be created, named and assigned in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Editable so any time can be typed; NoInsert keeps typed times out of the list; five characters
// fit "HH:MM".
QComboBox *timeCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    combo->setMinimumContentsLength(5);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

} // namespace

// The order matters: buildUi must come before layoutForUse, which measures the widgets. The dates
// are set to today before loadEditFahrt so a loaded trip's dates overwrite them. setValue raises
// no userChanged, so m_ankunftsdatumChanged stays false here.
frmEnterFahrt::frmEnterFahrt(
    OpenLogbook &logbook, Prompter &prompter, const Clock &clock, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_clock(clock)
{
    // By default the template editor is a modal frmFahrtVorlagen owned by the given widget; the
    // settings hook does nothing, so openAppSettings then only re-reads the time setting.
    m_openVorlagenEditor = [this](QWidget *owner) {
        frmFahrtVorlagen editor(m_logbook, m_prompter, owner);
        editor.exec();
    };
    m_openAppSettings = [](QWidget *) {};

    buildUi();

    // Load sequence.
    m_ankunftsdatumChanged = false;
    // Read once here; the layout does not follow later changes of the logbook flag while the
    // dialog is open.
    m_isMulti = m_logbook.multipleFahrten;
    layoutForUse();
    resetFahrtFields(true);
    updateTimeVisibility();
    const QDate today = m_clock.today();
    abfahrtsdatum->setValue(today);
    ankunftsdatum->setValue(today);
    vonDatum->setValue(today);
    bisDatum->setValue(today);
    // This runs after layoutForUse, so kTitleEdit overwrites the title set there.
    if (!m_logbook.editFahrtKey.isEmpty()) {
        loadEditFahrt(m_logbook.editFahrtKey);
        setWindowTitle(kTitleEdit);
    }
}

frmEnterFahrt::~frmEnterFahrt()
{
    // done() also calls resetOnUnload; calling it here covers a dialog destroyed without done().
    resetOnUnload();
}

void frmEnterFahrt::buildUi()
{
    // autoFillBackground is needed for the white Window colour to be painted at all.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_tripFrame = buildTripFrame();
    m_seriesFrame = buildSeriesFrame();
    auto *frames = new QHBoxLayout;
    frames->addWidget(m_tripFrame);
    frames->addWidget(m_seriesFrame);
    QHBoxLayout *buttons = buildButtonRow();
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->addLayout(frames);
    top->addLayout(buttons);
    // Runs last, because every connection needs the widgets built above.
    connectSignals();
}

QGroupBox *frmEnterFahrt::buildTripFrame()
{
    QWidget *trip = nullptr;
    // boldFrame creates the inner widget and hands it back through &trip; the grid is laid on that
    // widget, not on the frame.
    QGroupBox *frame = boldFrame(QStringLiteral("Neue Fahrt"), this, &trip);
    auto *grid = new QGridLayout(trip);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);

    auto label = [trip](const QString &text) { return new QLabel(text, trip); };

    // NoInsert keeps a typed name out of the list; a name only fills the fields through
    // chooseVorlage.
    Vorlagen = named(new QComboBox(trip), "Vorlagen");
    Vorlagen->setEditable(true);
    Vorlagen->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(label(QStringLiteral("Aus Vorlage...")), 0, 0);
    grid->addWidget(Vorlagen, 0, 1, 1, 3);

    newVorlage = named(
        new QLabel(linkText(QStringLiteral("Neue Vorlage erstellen..")), trip), "newVorlage");
    // The link reacts to the mouse only; it is not reachable by keyboard.
    newVorlage->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    grid->addWidget(newVorlage, 1, 1, 1, 3, Qt::AlignRight);

    auto *privatRow = new QHBoxLayout;
    // The ids are 0 for privat and 1 for geschäftlich, matching optPrivat and setPrivat;
    // QButtonGroup is exclusive by default.
    auto *privatGroup = new QButtonGroup(this);
    optPrivat[0] = named(new QRadioButton(QStringLiteral("privat"), trip), "optPrivat_0");
    optPrivat[1] = named(new QRadioButton(QStringLiteral("geschäftlich"), trip), "optPrivat_1");
    for (int i = 0; i < 2; ++i) {
        privatGroup->addButton(optPrivat[static_cast<size_t>(i)], i);
        privatRow->addWidget(optPrivat[static_cast<size_t>(i)]);
    }
    privatRow->addStretch();
    grid->addLayout(privatRow, 2, 1, 1, 3);

    abfahrtsdatum = named(new DatePicker(trip), "abfahrtsdatum");
    abfahrtszeit = named(timeCombo(trip), "abfahrtszeit");
    noTime = named(new QLabel(trip), "noTime");
    noTime->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The longer of the two captions is set first, so the grid sizes column 3 for it;
    // updateTimeVisibility later sets the caption that fits the setting.
    setNoTimeCaption(
        QStringLiteral("Uhrzeit unterdrücken..")); // the longer caption, for the layout
    grid->addWidget(label(QStringLiteral("Abfahrt")), 3, 0);
    grid->addWidget(abfahrtsdatum, 3, 1);
    grid->addWidget(abfahrtszeit, 3, 2);
    grid->addWidget(noTime, 3, 3);

    ankunftsdatum = named(new DatePicker(trip), "ankunftsdatum");
    ankunftszeit = named(timeCombo(trip), "ankunftszeit");
    grid->addWidget(label(QStringLiteral("Ankunft")), 4, 0);
    grid->addWidget(ankunftsdatum, 4, 1);
    grid->addWidget(ankunftszeit, 4, 2);

    abfahrtsort = named(new QLineEdit(trip), "abfahrtsort");
    ankunftsort = named(new QLineEdit(trip), "ankunftsort");
    fahrtzweck = named(new QLineEdit(trip), "fahrtzweck");
    grid->addWidget(label(QStringLiteral("Abfahrtsort")), 5, 0);
    grid->addWidget(abfahrtsort, 5, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Ankunftsort")), 6, 0);
    grid->addWidget(ankunftsort, 6, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Fahrtzweck")), 7, 0);
    grid->addWidget(fahrtzweck, 7, 1, 1, 3);

    entfernung = named(new QLineEdit(trip), "entfernung");
    entfernung->setMaximumWidth(70);
    // No key filter: a typed comma, point or letter stays visible and is refused at Ok,
    // instead of silently making another number ("12,5" -> 125).
    auto *kmRow = new QHBoxLayout;
    kmRow->addWidget(entfernung);
    kmRow->addWidget(label(QStringLiteral("km")));
    kmRow->addStretch();
    grid->addWidget(label(QStringLiteral("Entfernung")), 8, 0);
    grid->addLayout(kmRow, 8, 1, 1, 3);
    // Only column 3 stretches, so extra width goes to the column after the date and time fields.
    grid->setColumnStretch(3, 1);
    return frame;
}

QGroupBox *frmEnterFahrt::buildSeriesFrame()
{
    QWidget *series = nullptr;
    QGroupBox *frame = boldFrame(QStringLiteral("Abfolge"), this, &series);
    auto *seriesLayout = new QGridLayout(series);
    seriesLayout->setContentsMargins(0, 0, 0, 0);
    seriesLayout->addWidget(
        new QLabel(QStringLiteral("Fahrten erstellen für den Zeitraum"), series), 0, 0, 1, 2);
    vonDatum = named(new DatePicker(series), "vonDatum");
    bisDatum = named(new DatePicker(series), "bisDatum");
    seriesLayout->addWidget(new QLabel(QStringLiteral("von"), series), 1, 0);
    seriesLayout->addWidget(vonDatum, 1, 1);
    seriesLayout->addWidget(new QLabel(QStringLiteral("bis"), series), 2, 0);
    seriesLayout->addWidget(bisDatum, 2, 1);
    seriesLayout->addWidget(new QLabel(QStringLiteral("an jedem"), series), 3, 0, Qt::AlignTop);
    auto *days = new QVBoxLayout;
    days->setSpacing(2);
    // Shown Monday first; Check1 is indexed Sunday first.
    const std::array<QString, 7> names = { QStringLiteral("Sonntag"), QStringLiteral("Montag"),
        QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"),
        QStringLiteral("Freitag"), QStringLiteral("Samstag") };
    // Check1[i] holds the day at index i, Sunday being 0; the order here is the one
    // EntryRules::seriesDays receives through the ticked array.
    for (size_t i = 0; i < 7; ++i) {
        Check1[i] = new QCheckBox(names[i], series);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    // Adds the boxes Monday first (1 to 6, then 0) without changing their indices.
    for (size_t i : { 1, 2, 3, 4, 5, 6, 0 })
        days->addWidget(Check1[i]);
    seriesLayout->addLayout(days, 3, 1);
    // The empty row below the weekdays takes the spare height, so the controls stay at the top.
    seriesLayout->setRowStretch(4, 1);
    seriesLayout->setColumnStretch(1, 1);
    return frame;
}

QHBoxLayout *frmEnterFahrt::buildButtonRow()
{
    // The series layout shows cancel2 and createFahrtenButton; the single layout shows ok,
    // btnOkNewFahrt and cancel.
    ok = named(new QPushButton(QStringLiteral("&Ok"), this), "ok");
    btnOkNewFahrt
        = named(new QPushButton(QStringLiteral("Ok + &Rückfahrt"), this), "btnOkNewFahrt");
    cancel = named(new QPushButton(QStringLiteral("&Schliessen"), this), "cancel");
    cancel2 = named(new QPushButton(QStringLiteral("&Schliessen"), this), "cancel2");
    createFahrtenButton
        = named(new QPushButton(QStringLiteral("&Fahrten erstellen"), this), "createFahrten");
    // autoDefault is off so Enter does not press whichever button last had the focus; layoutForUse
    // makes only ok the default, and only in single use.
    for (QPushButton *b : { ok, btnOkNewFahrt, cancel, cancel2, createFahrtenButton })
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(btnOkNewFahrt);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(cancel2);
    buttons->addWidget(createFahrtenButton);
    return buttons;
}

void frmEnterFahrt::connectSignals()
{
    // Ok saves and closes the dialog only when an existing trip was replaced; a new trip leaves
    // the dialog open for the next one.
    connect(ok, &QPushButton::clicked, this, [this] { saveFahrt(false); });
    connect(btnOkNewFahrt, &QPushButton::clicked, this, [this] { saveWithReturnTrip(); });
    connect(createFahrtenButton, &QPushButton::clicked, this, [this] { createFahrten(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel2, &QPushButton::clicked, this, &QDialog::reject);
    // The combo also "activates" a matching entry when the focus leaves it (opening the
    // drop-down included); only the user's own choice may fill the fields.
    Vorlagen->installEventFilter(this);
    Vorlagen->lineEdit()->installEventFilter(this);
    // m_vorlagenLosingFocus is true only while eventFilter forwards the combo's own focus-out, so
    // an activation raised by leaving the box is ignored.
    connect(Vorlagen, &QComboBox::textActivated, this, [this](const QString &name) {
        if (!m_vorlagenLosingFocus)
            chooseVorlage(name);
    });
    connect(newVorlage, &QLabel::linkActivated, this, [this] { openVorlagenEditor(); });
    connect(noTime, &QLabel::linkActivated, this, [this] { openAppSettings(); });
    // The arrival date follows the departure date until the user has changed the arrival date
    // himself; setValue raises no userChanged, so this cannot loop back.
    connect(abfahrtsdatum, &DatePicker::userChanged, this, [this](QDate d) {
        if (!m_ankunftsdatumChanged && d.isValid())
            ankunftsdatum->setValue(d);
    });
    // Nothing shown resets this flag after the constructor, so once set, the arrival date stops
    // following for the rest of the dialog's life.
    connect(
        ankunftsdatum, &DatePicker::userChanged, this, [this] { m_ankunftsdatumChanged = true; });
    // Queued: the field that takes the focus has it by then, and an Ok pressed meanwhile has
    // reported the date already.
    for (DatePicker *picker : { abfahrtsdatum, ankunftsdatum, vonDatum, bisDatum }) {
        // takeImpossibleInput empties the text, so if checkTypedDates reported it first, the
        // queued call finds it empty and shows nothing a second time.
        connect(
            picker, &DatePicker::impossibleDateTyped, this,
            [this, picker] { reportImpossibleDate(picker); }, Qt::QueuedConnection);
    }
    modTools::reportCutInput(m_prompter, abfahrtsort, QStringLiteral("Abfahrtsort"));
    modTools::reportCutInput(m_prompter, ankunftsort, QStringLiteral("Ankunftsort"));
    modTools::reportCutInput(m_prompter, fahrtzweck, QStringLiteral("Fahrtzweck"));
    modTools::reportCutInput(m_prompter, entfernung, QStringLiteral("Entfernung"));
}

bool frmEnterFahrt::eventFilter(QObject *watched, QEvent *event)
{
    // The guard sets m_vorlagenLosingFocus while the combo handles its own focus-out, and restores
    // it afterwards. Returning true keeps the event from being handled a second time; the flag
    // test stops this branch from re-entering itself.
    if (watched == Vorlagen && event->type() == QEvent::FocusOut && !m_vorlagenLosingFocus) {
        const QScopedValueRollback guard(m_vorlagenLosingFocus, true);
        static_cast<QObject *>(Vorlagen)->event(event);
        return true;
    }
    // Events of other objects pass through unchanged; only the combo and its line edit are treated
    // below.
    if (watched != Vorlagen && watched != Vorlagen->lineEdit())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel:
        // A wheel turned over the closed box would choose a template and replace the input.
        return !Vorlagen->view()->isVisible();
    case QEvent::MouseButtonPress:
        // break, not return: the press still reaches the combo, which opens its list at the index
        // set here.
        showVorlageOfText(); // the list opens at the name shown
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Chooses and nothing else: the dialog's default button stays unpressed.
            chooseTypedVorlage();
            // Returning true consumes the key, so QDialog never sees it and the default Ok button
            // stays unpressed.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            showVorlageOfText(); // the keys move on from the name shown
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Makes the box's current entry the template whose name is shown, or none.
void frmEnterFahrt::showVorlageOfText()
{
    // findText matches exactly and case-sensitively; when the typed text already is the current
    // entry, nothing changes.
    const QString text = Vorlagen->currentText();
    const int at = Vorlagen->findText(text);
    if (at == Vorlagen->currentIndex())
        return;
    // Blocked so the index change activates no template and fills no field.
    const QSignalBlocker block(Vorlagen);
    Vorlagen->setCurrentIndex(at);
    // Setting index -1 can clear the edit text of an editable box, so the typed text is put back.
    if (at < 0)
        Vorlagen->setEditText(text);
}

// Enter in the template box: the template of the name shown (completed as typed), else one
// of that name as the file holds it or in other case; an unknown name fills nothing.
void frmEnterFahrt::chooseTypedVorlage()
{
    // Three lookups in turn: the exact text, its stored file form, then MatchFixedString, which
    // ignores case. For example, "büro" finds "Büro" on the third lookup.
    const QString text = Vorlagen->currentText();
    int at = Vorlagen->findText(text);
    if (at < 0)
        at = Vorlagen->findText(FileCharacters::asStored(text));
    if (at < 0)
        at = Vorlagen->findText(text, Qt::MatchFixedString);
    if (at < 0)
        return;
    {
        // The blocker is scoped so the index change raises no signal; chooseVorlage is then called
        // once, directly.
        const QSignalBlocker block(Vorlagen);
        Vorlagen->setCurrentIndex(at);
    }
    chooseVorlage(Vorlagen->itemText(at));
}

int frmEnterFahrt::twipsToPixels(int twips) const
{
    // Twips are 1/1440 inch; for example, 9600 twips at 120 dpi give qRound(9600 * 120 / 1440.0) =
    // 800 pixels.
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmEnterFahrt::layoutForUse()
{
    const bool single = !m_isMulti;
    setWindowTitle(single ? kTitleNew : kTitleSeries);
    m_seriesFrame->setVisible(!single);
    ok->setVisible(single);
    btnOkNewFahrt->setVisible(single);
    btnOkNewFahrt->setEnabled(single);
    cancel->setVisible(single);
    cancel2->setVisible(!single);
    createFahrtenButton->setVisible(!single);
    ok->setDefault(single);
    // The departure and arrival date fields are disabled in series use: the series days come from
    // vonDatum and bisDatum, while checkFahrtInput still reads abfahrtsdatum to compare the times.
    abfahrtsdatum->setEnabled(single);
    ankunftsdatum->setEnabled(single);

    // The widths are those of the designed window; a larger desktop font widens both
    // uses alike instead of squeezing the fields.
    const QMargins margins = layout()->contentsMargins();
    const int spacing = std::max(0, layout()->spacing());
    const int buttonsWidth = ok->sizeHint().width() + btnOkNewFahrt->sizeHint().width()
        + cancel->sizeHint().width() + 2 * spacing;
    const int needSingle = margins.left() + margins.right()
        + std::max(m_tripFrame->sizeHint().width(), buttonsWidth);
    const int needSeries = needSingle + spacing + m_seriesFrame->sizeHint().width();
    const double singleWidth = twipsToPixels(kSingleWidthTwips);
    const double seriesWidth = twipsToPixels(kSeriesWidthTwips);
    // One factor widens both layouts alike. For example, at 96 dpi with needSingle 450 and
    // needSeries 600, the factors are 450/414 ≈ 1.087 and 600/640 ≈ 0.94, so scale is 1.087:
    // single use is 450 pixels wide and series use is 696.
    const double scale = std::max({ 1.0, needSingle / singleWidth, needSeries / seriesWidth });
    const int width = qRound((single ? singleWidth : seriesWidth) * scale);
    // totalHeightForWidth gives -1 when the layout has no height-for-width; the plain size-hint
    // height is used then.
    setFixedSize(width,
        layout()->totalHeightForWidth(width) > 0 ? layout()->totalHeightForWidth(width)
                                                 : layout()->totalSizeHint().height());
}

void frmEnterFahrt::fillVorlagenList()
{
    // Names are sorted by German collation, ignoring case; stable_sort keeps names that compare
    // equal in the order the logbook returns them.
    QStringList names = m_logbook.alleVorlagen.getVorlagenNamen();
    QCollator collator { QLocale(QLocale::German, QLocale::Germany) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
        [&collator](const QString &a, const QString &b) { return collator(a, b); });
    // The shown text is saved before clear() and put back afterwards; the blocker keeps the
    // rebuild from activating a template.
    const QString text = Vorlagen->currentText();
    const QSignalBlocker block(Vorlagen);
    Vorlagen->clear();
    Vorlagen->addItems(names);
    // Arrow keys and the list go on from the name shown, not from the first entry.
    Vorlagen->setCurrentIndex(Vorlagen->findText(text));
    Vorlagen->setEditText(text);
}

void frmEnterFahrt::setPrivat(bool privat)
{
    // Index 0 is privat and 1 is geschäftlich, as in the button group.
    optPrivat[privat ? 0 : 1]->setChecked(true);
}

void frmEnterFahrt::resetFahrtFields(bool refillVorlagen)
{
    abfahrtszeit->setEditText(QString());
    ankunftszeit->setEditText(QString());
    for (QLineEdit *field : { abfahrtsort, ankunftsort, fahrtzweck, entfernung })
        modTools::clearToInputLimit(field);
    if (refillVorlagen)
        fillVorlagenList();
    modTools::fillTimeList(abfahrtszeit);
    // The current hour with minutes zero, padded to two digits: at 9:41, both times read "09:00".
    const QString fullHour
        = QStringLiteral("%1:00").arg(m_clock.now().hour(), 2, 10, QLatin1Char('0'));
    abfahrtszeit->setEditText(fullHour);
    ankunftszeit->setEditText(fullHour);
    // Whether a new entry starts as privat comes from the logbook setting.
    setPrivat(OpenLogbook::isOn(m_logbook.settingsNewEntryPrivateActive));
    modTools::fillTimeList(ankunftszeit);
}

void frmEnterFahrt::setNoTimeCaption(const QString &caption)
{
    m_noTimeCaption = caption;
    noTime->setText(linkText(caption));
}

void frmEnterFahrt::updateTimeVisibility()
{
    // While times are suppressed, the fields are hidden and hold fixed placeholders; saveFahrt and
    // createFahrten replace them with setNextTimesForDate.
    if (OpenLogbook::isOn(m_logbook.settingsSuppressEnterTime)) {
        abfahrtszeit->setVisible(false);
        ankunftszeit->setVisible(false);
        setNoTimeCaption(QStringLiteral("Uhrzeit anzeigen.."));
        abfahrtszeit->setEditText(QStringLiteral("00:15"));
        ankunftszeit->setEditText(QStringLiteral("00:30"));
    } else {
        abfahrtszeit->setVisible(true);
        ankunftszeit->setVisible(true);
        setNoTimeCaption(QStringLiteral("Uhrzeit unterdrücken.."));
    }
}

// Returns false, leaving both fields untouched, when EntryRules::nextAutoTimes yields no slot for
// that date.
bool frmEnterFahrt::setNextTimesForDate(const QString &datum)
{
    const std::optional<EntryRules::AutoTimes> times
        = EntryRules::nextAutoTimes(m_logbook.alleFahrten, datum);
    if (!times)
        return false;
    abfahrtszeit->setEditText(times->abfahrtszeit);
    ankunftszeit->setEditText(times->ankunftszeit);
    return true;
}

void frmEnterFahrt::loadEditFahrt(QString key)
{
    // A key with copyKeyPrefix loads the trip's fields for a copy: the prefix is stripped for the
    // lookup, and editFahrtKey is cleared at the end, so Ok adds a new trip instead of replacing
    // one.
    const bool duplicating = key.startsWith(copyKeyPrefix);
    if (duplicating)
        key = key.mid(copyKeyPrefix.size());
    if (!key.isEmpty()) {
        if (const fahrt *f = m_logbook.alleFahrten.Item(key)) {
            // Tries padded "05.03.2026" first, then unpadded "5.3.2026"; a text that neither
            // parses leaves the field at today.
            auto toDate = [](const QString &text) {
                QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
                return d.isValid() ? d : QDate::fromString(text, QStringLiteral("d.M.yyyy"));
            };
            if (const QDate d = toDate(f->abfahrtsdatum()); d.isValid())
                abfahrtsdatum->setValue(d);
            if (const QDate d = toDate(f->ankunftsdatum()); d.isValid())
                ankunftsdatum->setValue(d);
            // Whole, however long: Ok without a change must not store a cut text.
            modTools::setTextWhole(abfahrtsort, f->abfahrtsort());
            abfahrtszeit->setEditText(f->abfahrtszeit());
            modTools::setTextWhole(ankunftsort, f->ankunftsort());
            ankunftszeit->setEditText(f->ankunftszeit());
            modTools::setTextWhole(entfernung, f->entfernung());
            modTools::setTextWhole(fahrtzweck, f->zweck());
            setPrivat(f->bolPrivat());
        }
    }
    if (duplicating)
        m_logbook.editFahrtKey.clear();
}

void frmEnterFahrt::chooseVorlage(const QString &name)
{
    // A missing name, or a null item, leaves every field as it was.
    if (!m_logbook.alleVorlagen.vorlageExists(name))
        return;
    const FahrtVorlage *v = m_logbook.alleVorlagen.Item(name);
    if (!v)
        return;
    // Copies: the reset below must not see a template that something else changed.
    const FahrtVorlage vorlage = *v;
    resetFahrtFields(false);
    modTools::setTextWhole(abfahrtsort, vorlage.abfahrtsort());
    modTools::setTextWhole(ankunftsort, vorlage.ankunftsort());
    modTools::setTextWhole(fahrtzweck, vorlage.zweck());
    modTools::setTextWhole(entfernung, vorlage.entfernung());
    setPrivat(vorlage.bolPrivat());
    // resetFahrtFields has put the full hour into the time fields, so suppressed mode needs its
    // placeholders back.
    if (OpenLogbook::isOn(m_logbook.settingsSuppressEnterTime)) {
        abfahrtszeit->setEditText(QStringLiteral("00:15"));
        ankunftszeit->setEditText(QStringLiteral("00:30"));
    }
}

void frmEnterFahrt::openVorlagenEditor()
{
    // The dialog hides while the editor runs, so the editor is owned by the parent; the list is
    // refilled afterwards so new or renamed templates show.
    hide();
    m_openVorlagenEditor(parentWidget());
    fillVorlagenList();
    show();
}

void frmEnterFahrt::openAppSettings()
{
    hide();
    m_openAppSettings(parentWidget());
    updateTimeVisibility();
    show();
}

bool frmEnterFahrt::checkFahrtInput(bool isMulti)
{
    // Checks run in order, and the first failure shows its message and stops the rest.
    if (!checkTypedDates())
        return false;
    if (!optPrivat[0]->isChecked() && !optPrivat[1]->isChecked()) {
        modTools::showInputError(m_prompter,
            QStringLiteral("Bitte wählen Sie aus, ob es sich um eine private oder\r\n"
                           "um eine geschäftliche Fahrt handelt."));
        return false;
    }
    // A private trip needs no places or purpose; every trip needs valid times and a whole-number
    // distance.
    const bool privat = optPrivat[0]->isChecked();
    if (!modTools::checkComboNotEmpty(m_prompter, abfahrtszeit, kM2)
        || !modTools::checkTimeFormat(m_prompter, abfahrtszeit, kM2)
        || !modTools::checkComboNotEmpty(m_prompter, ankunftszeit, kM3)
        || !modTools::checkTimeFormat(m_prompter, ankunftszeit, kM3))
        return false;
    if (!privat
        && (!modTools::checkTextNotEmpty(
                m_prompter, abfahrtsort, QStringLiteral("Bitte geben Sie den Abfahrtsort an."))
            || !modTools::checkTextNotEmpty(
                m_prompter, ankunftsort, QStringLiteral("Bitte geben Sie den Ankunftsort an."))
            || !modTools::checkTextNotEmpty(
                m_prompter, fahrtzweck, QStringLiteral("Bitte geben Sie den Zweck der Fahrt an."))))
        return false;
    if (!modTools::checkTextNotEmpty(
            m_prompter, entfernung, QStringLiteral("Bitte geben Sie die Entfernung an."))
        || !modTools::checkTextWholeNumber(m_prompter, entfernung,
            QStringLiteral("Bitte geben Sie als Wert für die Entfernung eine ganze Zahl ohne "
                           "Kommastellen an."))
        || !modTools::checkDistanceLimit(m_prompter, entfernung))
        return false;
    // A single trip compares full departure and arrival date and time.
    if (!isMulti) {
        return modTools::checkDepartureBeforeArrival(m_prompter, abfahrtsdatum, abfahrtszeit,
            ankunftsdatum, ankunftszeit,
            QStringLiteral("Die Abfahrt liegt zeitlich nicht nach der Ankunft.\r\n\r\n"
                           "Bitte korrigieren Sie die Angaben über Ankunft und Abfahrt."));
    }
    // In series use, abfahrtsdatum is passed on both sides, so only the two times on one day are
    // compared; then the range and at least one weekday are checked.
    return modTools::checkDepartureBeforeArrival(m_prompter, abfahrtsdatum, abfahrtszeit,
               abfahrtsdatum, ankunftszeit,
               QStringLiteral("Die Ankunftszeit liegt zeitlich nicht nach der Abfahrtszeit.\r\n\r\n"
                              "Bitte korrigieren Sie die Angaben über Ankunft und Abfahrt."))
        && modTools::checkDateRange(m_prompter, vonDatum, bisDatum,
            QStringLiteral("Das Endedatum für den Zeitraum der Fahrtenreihe liegt zeitlich "
                           "nicht nach dem Anfangsdatum.\r\n\r\n"
                           "Bitte korrigieren Sie die Angaben über Beginn und Ende des "
                           "Zeitraums."))
        && modTools::checkWeekdaySelected(m_prompter, Check1,
            QStringLiteral("Bitte wählen Sie mindestens einen Wochentag aus,\r\n"
                           "für den die Fahrtenreihe erstellt werden soll."));
}

bool frmEnterFahrt::confirmStorableInput()
{
    // Runs only after every check has passed; a refusal here stores nothing.
    return modTools::confirmStorable(m_prompter,
        { { QStringLiteral("Abfahrtsort"), abfahrtsort },
            { QStringLiteral("Ankunftsort"), ankunftsort },
            { QStringLiteral("Fahrtzweck"), fahrtzweck } });
}

// A date typed that does not exist is reported once, and the focus goes back to its field.
bool frmEnterFahrt::checkTypedDates()
{
    // Only the first picker, in this order, with pending text is reported per call; the others
    // keep theirs for the next Ok.
    for (DatePicker *picker : { abfahrtsdatum, ankunftsdatum, vonDatum, bisDatum }) {
        if (!picker->impossibleInput().isEmpty()) {
            reportImpossibleDate(picker);
            return false;
        }
    }
    return true;
}

void frmEnterFahrt::reportImpossibleDate(DatePicker *picker)
{
    // Taking the text clears it, so a second report of the same input finds it empty and returns.
    const QString typed = picker->takeImpossibleInput();
    if (typed.isEmpty())
        return;
    modTools::showInputError(m_prompter,
        QStringLiteral("Das Datum \u201E%1\u201C gibt es nicht.\r\n\r\n"
                       "Bitte geben Sie ein gültiges Datum in der Form TT.MM.JJJJ an.")
            .arg(typed));
    picker->setFocus();
    // The day section is selected so the date can be typed again from its start.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
}

bool frmEnterFahrt::storeRefused(const QString &error)
{
    // Always returns false, so callers can return storeRefused(...) directly.
    m_prompter.message(
        error, QStringLiteral("Fehler"), Prompter::Icon::Warning, Prompter::Buttons::Ok);
    return false;
}

bool frmEnterFahrt::saveFahrt(bool keepOpen)
{
    if (!checkTypedDates())
        return false;
    // With times suppressed, the automatic times for the departure date are filled in before the
    // checks, so checkFahrtInput sees real times.
    if (OpenLogbook::isOn(m_logbook.settingsSuppressEnterTime)) {
        const QString datum = EntryRules::dateText(abfahrtsdatum->value());
        if (!setNextTimesForDate(datum)) {
            // The time fields are hidden: say that the times are the program's.
            modTools::showInputError(m_prompter,
                QStringLiteral("Am %1 ist keine weitere Fahrt mehr möglich: Die Uhrzeiten werden "
                               "automatisch vergeben, und nach der letzten Fahrt dieses Tages "
                               "bleibt bis Mitternacht keine Viertelstunde mehr frei.\r\n\r\n"
                               "Bitte wählen Sie einen anderen Tag, oder lassen Sie die Uhrzeit "
                               "anzeigen und geben Sie sie selbst an.")
                    .arg(datum));
            abfahrtsdatum->setFocus();
            return false;
        }
    }
    if (!checkFahrtInput(false) || !confirmStorableInput())
        return false;

    // An edit closes the dialog once the trip it replaces is flagged deleted.
    const bool replacing = !m_logbook.editFahrtKey.isEmpty()
        && m_logbook.alleFahrten.fahrtExists(m_logbook.editFahrtKey);
    // The user agreed to the replacements: the trip holds at once what its file will hold,
    // so that list, printout and check value never show a character the file replaces.
    using FileCharacters::asStored;
    // editFahrtKey is empty for a new trip; when set, Add receives the key of the trip being
    // replaced.
    const Result added = m_logbook.alleFahrten.Add(EntryRules::dateText(abfahrtsdatum->value()),
        asStored(abfahrtszeit->currentText()), EntryRules::dateText(ankunftsdatum->value()),
        asStored(ankunftszeit->currentText()), asStored(abfahrtsort->text()),
        asStored(ankunftsort->text()), asStored(fahrtzweck->text()), asStored(entfernung->text()),
        optPrivat[0]->isChecked(), m_logbook.editFahrtKey);
    if (!added)
        return storeRefused(added.message());
    // Set only after Add succeeded; a refused Add leaves the logbook flag and the fields as they
    // were.
    m_logbook.globalHasChanged = true;
    m_logbook.editFahrtKey.clear();

    // The fields are cleared for the next entry; the dialog closes only when an existing trip was
    // replaced and keepOpen is false.
    resetFahrtFields(true);
    updateTimeVisibility();
    if (!keepOpen && replacing)
        accept();
    return true;
}

bool frmEnterFahrt::saveWithReturnTrip()
{
    // The outbound values are saved first, because saveFahrt resets every field.
    const QString outAbfahrtsort = abfahrtsort->text();
    const QString outAnkunftsort = ankunftsort->text();
    const QString outAnkunftszeit = ankunftszeit->currentText();
    const QString outEntfernung = entfernung->text();
    const QString outZweck = fahrtzweck->text();
    const QDate outAnkunftsdatum = ankunftsdatum->value();

    // keepOpen is true so even a replaced trip leaves the dialog open to show the return trip.
    if (!saveFahrt(true))
        return false;

    // The return trip swaps the places, takes the outbound arrival date for both dates and the
    // outbound arrival time for both times, and keeps the distance; the purpose is derived by
    // EntryRules::returnTripZweck.
    modTools::setTextWhole(abfahrtsort, outAnkunftsort);
    modTools::setTextWhole(ankunftsort, outAbfahrtsort);
    abfahrtsdatum->setValue(outAnkunftsdatum);
    ankunftsdatum->setValue(outAnkunftsdatum);
    abfahrtszeit->setEditText(outAnkunftszeit);
    ankunftszeit->setEditText(outAnkunftszeit);
    modTools::setTextWhole(entfernung, outEntfernung);
    modTools::setTextWhole(fahrtzweck,
        EntryRules::returnTripZweck(outZweck, m_logbook.settingsNewRueckfahrtAddZweckType));
    return true;
}

// Returns the number of trips added, 0 when a check fails.
int frmEnterFahrt::createFahrten()
{
    int count = 0;
    QStringList fullDays;
    {
        // The busy cursor lives only in this block, so it is gone before any message is shown
        // below; the early return leaves the block as well.
        BusyCursor busy;
        if (!checkFahrtInput(true) || !confirmStorableInput())
            return 0;
        // ticked uses the Check1 indices, Sunday being 0.
        std::array<bool, 7> ticked {};
        for (size_t i = 0; i < 7; ++i)
            ticked[i] = Check1[i]->isChecked();
        const bool autoTimes = OpenLogbook::isOn(m_logbook.settingsSuppressEnterTime);
        for (const QDate &day :
            EntryRules::seriesDays(vonDatum->value(), bisDatum->value(), ticked)) {
            m_currD = day;
            const QString datum = EntryRules::dateText(day);
            // With automatic times, a day without a free slot gets no trip and is listed in the
            // message instead.
            if (autoTimes && !setNextTimesForDate(datum)) {
                fullDays.append(datum);
                continue;
            }
            using FileCharacters::asStored;
            const Result added = m_logbook.alleFahrten.Add(datum, abfahrtszeit->currentText(),
                datum, ankunftszeit->currentText(), asStored(abfahrtsort->text()),
                asStored(ankunftsort->text()), asStored(fahrtzweck->text()),
                asStored(entfernung->text()), optPrivat[0]->isChecked(), QString());
            if (!added) {
                // Trips created so far stay; the dialog stays open with its fields.
                storeRefused(added.message());
                // A refused Add stops the series; trips added so far stay, and this count is
                // returned without the summary message.
                return count;
            }
            m_logbook.globalHasChanged = true;
            ++count;
        }
    }
    const QString skipped = fullDays.isEmpty()
        ? QString()
        : QStringLiteral("\r\n\r\nAn diesen Tagen ist nach der letzten Fahrt keine weitere "
                         "Fahrt mehr möglich, für sie wurde keine Fahrt erstellt: ")
            + fullDays.join(QStringLiteral(", "));
    // For example, Monday to Sunday with Monday and Wednesday ticked and Wednesday full gives
    // count 1: the message names Wednesday's date and the dialog closes.
    if (count > 0) {
        m_prompter.message(QStringLiteral("Es wurden insgesamt %1 Fahrten für den angegebenen "
                                          "Zeitraum erstellt.")
                               .arg(count)
                + skipped,
            QStringLiteral("Fertig"), Prompter::Icon::Information, Prompter::Buttons::Ok);
        // The dialog closes only when at least one trip was created; otherwise it stays open with
        // its fields.
        accept();
    } else if (!fullDays.isEmpty()) {
        m_prompter.message(QStringLiteral("Es konnten keine Fahrten erstellt werden.") + skipped,
            QStringLiteral("Kein Fahrten erstellt"), Prompter::Icon::Information,
            Prompter::Buttons::Ok);
    } else {
        m_prompter.message(QStringLiteral("Der angegebene Zeitraum für die Fahrten\r\n"
                                          "beinhaltet keinen der ausgwählten Wochentage.\r\n"
                                          "\r\n"
                                          "Es konnten keine Fahrten erstellt werden.\r\n"
                                          "\r\n"
                                          "Bitte überprüfen Sie den Zeitraum bzw. die Wochentage."),
            QStringLiteral("Kein Fahrten erstellt"), Prompter::Icon::Information,
            Prompter::Buttons::Ok);
    }
    return count;
}

void frmEnterFahrt::resetOnUnload()
{
    // Clearing the shared flags makes the next opening start as a new single entry.
    m_logbook.editFahrtKey.clear();
    m_logbook.multipleFahrten = false;
}

int frmEnterFahrt::exec()
{
    // The result starts at 0, so it reads as rejected unless done() sets another one.
    setResult(0);
    setWindowModality(Qt::ApplicationModal);
    show();
    // A local event loop replaces QDialog's own; done() exits it through m_loop.
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // Cleared so a later done() does not touch a loop that no longer exists.
    m_loop = nullptr;
    return result();
}

void frmEnterFahrt::done(int r)
{
    resetOnUnload();
    QDialog::done(r);
    // m_loop is null when the dialog was shown without this exec, and then there is no loop to
    // exit.
    if (m_loop)
        m_loop->exit();
}
