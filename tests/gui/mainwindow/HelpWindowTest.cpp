/*
 * Checks the help window and the help pages it shows from the source data folder. The window tests
 * build a HelpWindow on that folder and open a topic with showTopic(). They then move between
 * pages through link signals, toolbar buttons and Alt shortcuts, reading currentPage() and the
 * browser's text. The page tests read each .htm file directly as UTF-8 and check three things:
 * that every link target and anchor exists, that no escaped mnemonic ampersand appears, and that
 * the contents page links every other page.
 */
#include "mainwindow/HelpWindow.h"

#include "DialogTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The folder path comes from a build-time macro, so these tests read the pages in the source tree.
const QString sourceHelpDir = QStringLiteral(RUTAVO_SOURCE_DATA_DIR "/hilfe");

// Returns an empty string if the file cannot be opened, so callers' contains() checks fail instead
// of crashing. An invalid UTF-8 sequence fails the test and names the file.
QString readPage(const QString &file)
{
    QFile f(QDir(sourceHelpDir).filePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(f.readAll());
    EXPECT_FALSE(utf8.hasError()) << file.toStdString();
    return text;
}

TEST(HelpWindow, FindsTheHelpFolderWithItsStartPage)
{
    // Whatever folder helpDirectory() settles on must hold the start page.
    const QString dir = HelpWindow::helpDirectory();
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(u"einfuehrung.htm"_s))) << dir.toStdString();
}

TEST(HelpWindow, OpensNonModalAtTheIntroduction)
{
    HelpWindow help(nullptr, sourceHelpDir);
    help.showTopic();
    EXPECT_TRUE(help.isVisible());
    // Non-modal with no active modal widget, so the program's other windows stay usable beside the
    // help.
    EXPECT_EQ(help.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help.currentPage(), u"einfuehrung.htm"_s);
    EXPECT_EQ(help.browser()->documentTitle(), u"Einführung"_s);
    EXPECT_TRUE(help.browser()->toPlainText().contains(u"Willkommen bei Rutavo"_s));
    EXPECT_TRUE(help.contents()->toPlainText().contains(u"Fahrtvorlagen"_s));
}

TEST(HelpWindow, FollowsLinksAndGoesBackAndForward)
{
    HelpWindow help(nullptr, sourceHelpDir);
    help.showTopic();
    auto *back = help.findChild<QToolButton *>(u"cmdBack"_s);
    auto *forward = help.findChild<QToolButton *>(u"cmdForward"_s);
    // Back starts disabled because the start page has no history.
    EXPECT_FALSE(back->isEnabled());

    // Emitting anchorClicked directly stands in for a mouse click on a link, without needing its
    // position.
    Q_EMIT help.browser()->anchorClicked(QUrl(u"modus.htm"_s));
    EXPECT_EQ(help.currentPage(), u"modus.htm"_s);
    EXPECT_TRUE(back->isEnabled());

    // Links in the contents pane change the main browser's page too, so the history is now
    // introduction, modus, export.
    Q_EMIT help.contents()->anchorClicked(QUrl(u"export.htm"_s));
    EXPECT_EQ(help.currentPage(), u"export.htm"_s);

    // One step back lands on modus, which makes Forward available.
    back->click();
    EXPECT_EQ(help.currentPage(), u"modus.htm"_s);
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(help.currentPage(), u"export.htm"_s);

    // Home returns to the introduction whatever the history holds.
    help.findChild<QToolButton *>(u"cmdHome"_s)->click();
    EXPECT_EQ(help.currentPage(), u"einfuehrung.htm"_s);
}

// The underlined letters of Zurück and Vorwärts work as Alt shortcuts.
TEST(HelpWindow, AltZAndAltVGoBackAndForward)
{
    HelpWindow help(nullptr, sourceHelpDir);
    help.showTopic();
    // The window must be active for the Alt key events to reach the button mnemonics.
    QApplication::setActiveWindow(&help);
    Q_EMIT help.browser()->anchorClicked(QUrl(u"modus.htm"_s));
    ASSERT_EQ(help.currentPage(), u"modus.htm"_s);

    // A button's mnemonic clicks it a moment later, as it shows the button pressed.
    const auto reaches = [&help](const QString &page) {
        // Polls for up to 2000 ms, because the mnemonic fires after the delay described above.
        return QTest::qWaitFor([&] { return help.currentPage() == page; }, 2000);
    };
    QTest::keyClick(&help, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(reaches(u"einfuehrung.htm"_s));
    QTest::keyClick(&help, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(reaches(u"modus.htm"_s));
    // Alt+Left is a second back shortcut: from modus it returns to the introduction.
    QTest::keyClick(&help, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(reaches(u"einfuehrung.htm"_s));
}

TEST(HelpWindow, OpensATopicWithAnchorAndReportsAMissingPageInItsWindow)
{
    HelpWindow help(nullptr, sourceHelpDir);
    // The page is the part before '#'; the fragment stays on the browser's source URL.
    help.showTopic(u"fahrten.htm#loeschen"_s);
    EXPECT_EQ(help.currentPage(), u"fahrten.htm"_s);
    EXPECT_EQ(help.browser()->source().fragment(), u"loeschen"_s);

    // A missing page is reported inside the help window itself, which stays visible.
    help.showTopic(u"gibtsnicht.htm"_s);
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.browser()->toPlainText().contains(u"gibtsnicht.htm wurde im Hilfeordner"_s));
}

TEST(HelpPages, EveryLinkTargetAndAnchorExists)
{
    const QStringList pages = QDir(sourceHelpDir).entryList({ u"*.htm"_s }, QDir::Files);
    // At least 10 pages, so a wrong or empty folder cannot let the loop pass without checking
    // anything.
    ASSERT_GE(pages.size(), 10);
    // Captures the href value without its quotes.
    static const QRegularExpression href(u"href=\"([^\"]*)\""_s);
    for (const QString &page : pages) {
        const QString html = readPage(page);
        EXPECT_TRUE(html.contains(u"<meta charset=\"utf-8\">"_s)) << page.toStdString();
        EXPECT_TRUE(html.contains(u"<title>"_s)) << page.toStdString();
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString link = it.next().captured(1);
            // "x.htm#a" splits into the file "x.htm" and the anchor "a"; "#a" has an empty file
            // part and so targets the page itself.
            const QString file = link.section(u'#', 0, 0);
            const QString anchor = link.section(u'#', 1);
            const QString target = file.isEmpty() ? page : file;
            // ASSERT stops the test at the first link to a missing page.
            ASSERT_TRUE(pages.contains(target))
                << page.toStdString() << " -> " << link.toStdString();
            if (!anchor.isEmpty()) {
                // Anchors count only as name="..." attributes in the target page.
                EXPECT_TRUE(readPage(target).contains(u"name=\"%1\""_s.arg(anchor)))
                    << page.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

// Mnemonic markers belong to the program's captions, not to the help text.
TEST(HelpPages, ShowNoMnemonicMarkers)
{
    // "&amp;" followed by a letter, umlauts included, is how a caption's mnemonic ampersand would
    // appear in the HTML.
    static const QRegularExpression marker(u"&amp;[A-Za-zÄÖÜäöü]"_s);
    for (const QString &page : QDir(sourceHelpDir).entryList({ u"*.htm"_s }, QDir::Files)) {
        const QRegularExpressionMatch m = marker.match(readPage(page));
        EXPECT_FALSE(m.hasMatch()) << page.toStdString() << ": " << m.captured().toStdString();
    }
}

TEST(HelpPages, TheContentsListEveryPage)
{
    const QString contents = readPage(HelpWindow::contentsPage);
    for (const QString &page : QDir(sourceHelpDir).entryList({ u"*.htm"_s }, QDir::Files)) {
        // The contents page itself is exempt from having to link to itself.
        if (page != HelpWindow::contentsPage) {
            EXPECT_TRUE(contents.contains(u"href=\"%1\""_s.arg(page))) << page.toStdString();
        }
    }
}

} // namespace
