#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The help viewer: a non-modal window with the table of contents on the left and
// the help page on the right; links, Zurück/Vorwärts and Startseite navigate.
// The main window keeps one instance and calls showTopic() on F1.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString startPage = QStringLiteral("einfuehrung.htm");
    static inline const QString contentsPage = QStringLiteral("inhalt.htm");

    // `helpDir` empty: helpDirectory().
    explicit HelpWindow(QWidget *parent = nullptr, const QString &helpDir = QString());

    // The help folder: <exe dir>/../share/rutavo/hilfe, else the source tree's data/hilfe,
    // else the installation's data folder; the first that holds the start page.
    static QString helpDirectory();

    // Shows the window at the page (a file name inside the help folder, optionally with
    // "#anchor"), raises and activates it. A missing page shows a note in the window.
    void showTopic(const QString &page = startPage);

    QString helpDir() const { return m_dir; }
    // The file name of the page shown, without anchor.
    QString currentPage() const;
    QTextBrowser *browser() const { return m_browser; }
    QTextBrowser *contents() const { return m_contents; }

private:
    void openUrl(const QUrl &url);

    QString m_dir;
    QTextBrowser *m_browser = nullptr;
    QTextBrowser *m_contents = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
};
