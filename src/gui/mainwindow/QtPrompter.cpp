#include "mainwindow/QtPrompter.h"

#include "common/FileNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QWidget *QtPrompter::parentWidget() const
{
    return m_parent ? m_parent : QApplication::activeWindow();
}

Prompter::Answer QtPrompter::message(
    const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    QMessageBox box(parentWidget());
    box.setWindowTitle(title);
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    box.setText(shown);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::Yes;
        break;
    case Buttons::YesNoDefaultNo:
        set = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        defaultButton = QMessageBox::Yes;
        break;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(defaultButton);
    // German captions whether or not Qt's own translation is installed.
    const struct
    {
        QMessageBox::StandardButton button;
        QString caption;
    } captions[] = { { QMessageBox::Ok, u"OK"_s }, { QMessageBox::Cancel, u"Abbrechen"_s },
        { QMessageBox::Yes, u"&Ja"_s }, { QMessageBox::No, u"&Nein"_s } };
    for (const auto &c : captions) {
        if (QAbstractButton *b = box.button(c.button))
            b->setText(c.caption);
    }
    const bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo;
    if (yesNo)
        box.setEscapeButton(QMessageBox::No);

    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return yesNo ? Answer::No : Answer::Cancel;
    }
}

namespace {

// Without a preset the dialogs start in the home folder rather than wherever the
// program happened to be started from.
QString startFolder(const QString &presetName)
{
    return presetName.isEmpty() ? QDir::homePath() : presetName;
}

// An open dialog that takes a typed name without its extension as the file with it,
// before the dialog itself would refuse the name as missing.
class OpenDialog : public QFileDialog
{
public:
    OpenDialog(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
        : QFileDialog(parent, title, dir, filter)
        , m_extension(QtPrompter::filterExtension(filter))
    {
        setObjectName(u"openFileDialog"_s);
        setAcceptMode(QFileDialog::AcceptOpen);
        // With ExistingFile the dialog would keep its button disabled for "Fahrten" and
        // never reach accept(); a name that exists in neither form is left to the reader
        // of the file, which reports it.
        setFileMode(QFileDialog::AnyFile);
        // accept() below works only in Qt's own dialog.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !m_extension.isEmpty() && !QFileInfo::exists(files.first())) {
            const QString withExtension = correctFileName(files.first(), m_extension);
            if (QFileInfo(withExtension).isFile())
                selectFile(withExtension);
        }
        QFileDialog::accept();
    }

private:
    QString m_extension;
};

} // namespace

std::optional<QString> QtPrompter::openFileName(
    const QString &title, const QString &filter, const QString &presetName)
{
    OpenDialog dialog(parentWidget(), title, startFolder(presetName), filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = dialog.selectedFiles().first();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString QtPrompter::filterExtension(const QString &filter)
{
    static const QRegularExpression pattern(u"\\(\\*(\\.[^ ;)*?]+)\\)"_s);
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<QString> QtPrompter::saveFileName(
    const QString &title, const QString &filter, const QString &presetName)
{
    const QString extension = filterExtension(filter);
    QString start = startFolder(presetName);
    for (;;) {
        // Qt's own overwrite question would look at the name before the extension is added.
        QString name = QFileDialog::getSaveFileName(
            parentWidget(), title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty())
            return std::nullopt;
        if (!extension.isEmpty())
            name = correctFileName(name, extension);
        if (!QFileInfo::exists(name))
            return name;
        const Answer a = message(
            u"%1 existiert bereits.\r\nMöchten Sie sie ersetzen?"_s.arg(QFileInfo(name).fileName()),
            title, Icon::Warning, Buttons::YesNo);
        if (a == Answer::Yes)
            return name;
        start = name;
    }
}
