/*
 * Print settings dialog with two text fields: the share of the page height used for the trip
 * table, and an extra left margin in percent. The constructor writes the defaults into the
 * logbook's empty setting members and fills the fields from them. applyOk runs when OK is clicked
 * and does three things in order: it checks that both texts are numbers, checks their ranges, then
 * copies the texts back into the logbook and hands it to the injected writer. A failed write only
 * warns; the dialog still closes and the new values stay in the logbook.
 */
#include "print/frmSettings.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "model/OpenLogbook.h"
#include "settings/AppSettingsFile.h"
#include "widgets/NumberKeyFilter.h"
#include "widgets/modTools.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSettings::frmSettings(
    OpenLogbook &logbook, Prompter &prompter, SettingsWriter writer, QWidget *parent)
    : PlainDialog(parent)
    , m_logbook(logbook)
    , m_prompter(prompter)
    , m_writer(std::move(writer))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);

    // These defaults land in the logbook itself, so they remain even when the dialog is then
    // cancelled.
    if (m_logbook.printSetting.isEmpty())
        m_logbook.printSetting = QStringLiteral("80");
    if (m_logbook.printLeftBorderSetting.isEmpty())
        m_logbook.printLeftBorderSetting = QStringLiteral("0");

    // The fixed width, together with a minimum height taken from heightForWidth at that width,
    // lets the fixed-size layout reserve room for every wrapped line of the explanation.
    auto wrapped = [](const QString &text) {
        auto *l = new QLabel(text);
        l->setWordWrap(true);
        l->setFixedWidth(400);
        l->setMinimumHeight(l->heightForWidth(400));
        return l;
    };

    auto *printFrame = new QGroupBox(QStringLiteral("Druckeinstellungen"));
    auto *percentRow = new QHBoxLayout;
    txtPercent = new QLineEdit(m_logbook.printSetting);
    txtPercent->setObjectName(QStringLiteral("txtPercent"));
    // Three characters are enough for the largest allowed value, 100.
    txtPercent->setMaxLength(3);
    txtPercent->setFixedWidth(50);
    NumberKeyFilter::installOn(txtPercent);
    percentRow->addWidget(new QLabel(QStringLiteral("% Seitenh\u00F6he f\u00FCr Ausdruck nutzen")));
    percentRow->addWidget(txtPercent);
    percentRow->addWidget(new QLabel(QStringLiteral("%")));
    percentRow->addStretch();
    auto *printLayout = new QVBoxLayout(printFrame);
    printLayout->addLayout(percentRow);
    printLayout->addWidget(wrapped(QStringLiteral(
        "Mit dieser Angabe k\u00F6nnen Sie festlegen, wieviel Prozent der Seitenh\u00F6he f\u00FCr "
        "den "
        "Ausdruck zur Verf\u00FCgung stehen. Bei manchen Druckern kann es aufgrund von "
        "Konfigurationseinstellungen bei einem zu hohen Wert dazu kommen, dass Teile der Fahrten "
        "nicht komplett ausgedruckt werden. In diesem Fall reduzieren Sie diesen Wert "
        "entsprechend, "
        "damit alle Fahrten gedruckt werden k\u00F6nnen.")));
    printLayout->addWidget(
        wrapped(QStringLiteral("Der empfohlene Wert ist 80%, da die restlichen 20% f\u00FCr die "
                               "Seitenr\u00E4nder verwendet werden.")));

    auto *borderFrame = new QGroupBox(QStringLiteral("R\u00E4nder"));
    auto *borderRow = new QHBoxLayout;
    txtLeftBorder = new QLineEdit(m_logbook.printLeftBorderSetting);
    txtLeftBorder->setObjectName(QStringLiteral("txtLeftBorder"));
    txtLeftBorder->setMaxLength(3);
    txtLeftBorder->setFixedWidth(50);
    borderRow->addWidget(new QLabel(QStringLiteral("Zus\u00E4tzlicher linker Rand")));
    borderRow->addWidget(txtLeftBorder);
    borderRow->addWidget(new QLabel(QStringLiteral("%")));
    borderRow->addStretch();
    auto *borderLayout = new QVBoxLayout(borderFrame);
    borderLayout->addLayout(borderRow);
    borderLayout->addWidget(wrapped(QStringLiteral("Geben Sie hier einen Wert zwischen 0-100 % an, "
                                                   "der die Breite des zus\u00E4tzlichen linken "
                                                   "Randes beim Ausdruck festlegt.")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printFrame);
    layout->addWidget(borderFrame);

    // After the fields, so that the focus starts in the first field and Tab ends at the buttons.
    cmdCancel = addButton(QStringLiteral("&Abbrechen"), QStringLiteral("cmdCancel"));
    cmdOk = addButton(QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    setDefaultButton(cmdOk);
    layout->addLayout(buttonRow({ cmdCancel }, { cmdOk }));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Cancel leaves the members as they were after the constructor, which may include the
    // filled-in defaults.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes only when every check in applyOk passes; on a failed check it stays open
    // with the entered text.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (applyOk())
            accept();
    });
}

SettingsWriter frmSettings::fileWriter(const QString &path)
{
    // The path is captured by value, and each save builds a fresh AppSettingsFile for it, so the
    // writer holds no file state between calls.
    return [path](const OpenLogbook &lb) { return AppSettingsFile(path).saveAppSettings(lb); };
}

void frmSettings::showRangeError(const QString &text)
{
    m_prompter.message(text, QStringLiteral("Fehleingabe"), Prompter::Icon::Information);
}

bool frmSettings::applyOk()
{
    // The numeric checks come before the range checks, so the dereferenced conversions below only
    // run on texts that passed them.
    if (!modTools::checkTextNumeric(m_prompter, txtPercent,
            QStringLiteral("Bitte geben Sie eine g\u00FCltige Zahl im Feld Seitenh\u00F6he ein.")))
        return false;
    if (!modTools::checkTextNumeric(m_prompter, txtLeftBorder,
            QStringLiteral(
                "Bitte geben Sie eine g\u00FCltige Zahl im Feld R\u00E4ndereinstellung ein.")))
        return false;
    // The range is tested on the rounded number, while the logbook later keeps the text exactly as
    // typed. A text that rounds into 10 to 100 therefore passes and is stored unrounded.
    const double percent = NumberText::roundHalfEven(*NumberText::toNumber(txtPercent->text()));
    if (percent < 10 || percent > 100) {
        showRangeError(QStringLiteral("Bitte geben Sie einen Wert zwischen 10 und 100 ein."));
        return false;
    }
    const double border = NumberText::roundHalfEven(*NumberText::toNumber(txtLeftBorder->text()));
    // The border may be 0, unlike the percent, whose lower bound is 10.
    if (border < 0 || border > 100) {
        showRangeError(QStringLiteral("Bitte geben Sie einen Wert zwischen 0 und 100 ein."));
        return false;
    }
    m_logbook.printSetting = txtPercent->text();
    m_logbook.printLeftBorderSetting = txtLeftBorder->text();
    // With an empty writer nothing is saved, yet OK still succeeds and the values apply for this
    // run.
    if (m_writer) {
        const Result written = m_writer(m_logbook);
        // The values stay in use; only the file could not keep them.
        if (!written)
            m_prompter.message(
                written.message(), QStringLiteral("Fehler"), Prompter::Icon::Warning);
    }
    return true;
}
