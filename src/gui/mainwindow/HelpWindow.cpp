/*
 * Builds a help window of two QTextBrowsers side by side: the contents page on the left, the topic
 * on the right. Link following is switched off in both, so every clicked link goes through
 * openUrl. openUrl hands non-local links to the desktop, resolves relative ones against the help
 * folder or the page shown, and shows a note instead of a missing page. Back and forward follow
 * the right-hand browser's history, and showTopic is the way in from outside.
 */
#include "mainwindow/HelpWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HelpWindow::HelpWindow(QWidget *parent, const QString &helpDir)
    : QWidget(parent, Qt::Window)
    , m_dir(helpDir.isEmpty() ? helpDirectory() : helpDir)
{
    setObjectName(u"HelpWindow"_s);
    setWindowTitle(u"Rutavo - Hilfe"_s);
    resize(900, 620);

    // Each button is parented to the window, which owns and deletes it.
    auto toolButton
        = [this](const QString &text, QStyle::StandardPixmap icon, const QString &name) {
              auto *b = new QToolButton(this);
              b->setObjectName(name);
              b->setText(text);
              b->setIcon(style()->standardIcon(icon));
              b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
              b->setAutoRaise(true);
              return b;
          };
    m_back = toolButton(u"&Zurück"_s, QStyle::SP_ArrowBack, u"cmdBack"_s);
    m_forward = toolButton(u"&Vorwärts"_s, QStyle::SP_ArrowForward, u"cmdForward"_s);
    auto *home = toolButton(u"&Startseite"_s, QStyle::SP_DirHomeIcon, u"cmdHome"_s);
    // Both start disabled; backwardAvailable and forwardAvailable enable them once the browser has
    // history.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_contents = new QTextBrowser(this);
    m_contents->setObjectName(u"contents"_s);
    // With link opening off, a click only emits anchorClicked, so openUrl decides how the link is
    // handled.
    m_contents->setOpenLinks(false);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(u"browser"_s);
    m_browser->setOpenLinks(false);
    // Search paths let relative images and resources on the pages load from the help folder.
    m_browser->setSearchPaths({ m_dir });
    m_contents->setSearchPaths({ m_dir });

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { showTopic(startPage); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openUrl);
    connect(m_contents, &QTextBrowser::anchorClicked, this, &HelpWindow::openUrl);

    // The platform's back and forward keys as extra shortcuts: set on the buttons they
    // would replace the Alt+Z and Alt+V of their captions.
    for (QToolButton *button : { m_back, m_forward }) {
        auto *key
            = new QShortcut(button == m_back ? QKeySequence::Back : QKeySequence::Forward, this);
        connect(key, &QShortcut::activated, button, [button] {
            // The enabled check keeps the key from acting at either end of the history, as the
            // disabled button would; click() emits clicked, so the browser moves.
            if (button->isEnabled())
                button->click();
        });
    }

    // A help window is closed like a dialog, and F1 inside it shows the start page.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
        &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
        [this] { showTopic(startPage); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(home);
    bar->addStretch(1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    // The contents pane keeps its width when the window is resized; 230 plus 670 fills the initial
    // width of 900.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 230, 670 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    const QString contentsFile = QDir(m_dir).filePath(contentsPage);
    // Without a contents page, the left pane simply stays empty.
    if (QFileInfo::exists(contentsFile))
        m_contents->setSource(QUrl::fromLocalFile(contentsFile));
}

QString HelpWindow::helpDirectory()
{
    const QStringList candidates = {
        QDir(QCoreApplication::applicationDirPath()).filePath(u"../share/rutavo/hilfe"_s),
        QStringLiteral(RUTAVO_SOURCE_DATA_DIR "/hilfe"),
        QStringLiteral(RUTAVO_DATA_INSTALL_DIR "/hilfe"),
    };
    for (const QString &dir : candidates) {
        // The start page marks a usable folder. If none has it, the first candidate is returned
        // anyway, so a missing page shows the not-found note naming that folder.
        if (QFileInfo::exists(QDir(dir).filePath(startPage)))
            return QDir::cleanPath(dir);
    }
    return QDir::cleanPath(candidates.first());
}

void HelpWindow::showTopic(const QString &page)
{
    // For "bericht.htm#kfz", the file is "bericht.htm" and the anchor "kfz"; without '#', the
    // anchor is empty and no fragment is set.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    QUrl url = QUrl::fromLocalFile(QDir(m_dir).filePath(file));
    const QString anchor = page.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    openUrl(url);
    show();
    raise();
    activateWindow();
}

QString HelpWindow::currentPage() const
{
    // The fragment is stripped first, so a page shown at "x.htm#a" reports "x.htm".
    return m_browser->source().adjusted(QUrl::RemoveFragment).fileName();
}

void HelpWindow::openUrl(const QUrl &url)
{
    // Absolute links that are not local files, such as web addresses, go to the system's handler.
    if (!url.isLocalFile() && !url.isRelative()) {
        QDesktopServices::openUrl(url);
        return;
    }
    // All pages lie in one folder, so a relative link resolves against it.
    QUrl target = url;
    if (url.isRelative()) {
        // The trailing '/' keeps the folder when resolving: with m_dir "/h", "b.htm" becomes
        // /h/b.htm, whereas without the slash it would be /b.htm.
        target = url.path().isEmpty() // an anchor on the page shown
            ? m_browser->source().adjusted(QUrl::RemoveFragment).resolved(url)
            : QUrl::fromLocalFile(m_dir + QLatin1Char('/')).resolved(url);
    }
    // For a bare anchor, the target is the page already shown, so this check passes as long as
    // that file exists.
    if (!QFileInfo::exists(target.toLocalFile())) {
        m_browser->setHtml(
            u"<h2>Seite nicht gefunden</h2><p>Die Hilfeseite <b>%1</b> wurde im Hilfeordner "
            u"<tt>%2</tt> nicht gefunden.</p>"_s.arg(
                target.fileName().toHtmlEscaped(), m_dir.toHtmlEscaped()));
        return;
    }
    // setSource adds the page to the history, which in turn enables the back button.
    m_browser->setSource(target);
}
