#pragma once

#include "print/PrintRun.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Shown while a print run goes on: page n of N of the current copy, and a button
// that stops the run after the page being printed.
class frmPrinting : public QDialog, public PrintProgress
{
    Q_OBJECT

public:
    explicit frmPrinting(QWidget *parent = nullptr);

    // Shows the window and paints it before the run keeps the event loop busy.
    void showPainted();

    void copyStarting(int copy, int copies, int pages) override;
    bool pagePrinted(int page) override;
    bool cancelRequested() const { return m_cancel; }

    // Escape and the button both stop the run; the window stays until it ends.
    void reject() override;

private:
    // objectNames as the member names.
    QLabel *lblCopy = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *cmdCancel = nullptr;

    void showPage(int page);
    void keepPainted();

    int m_pages = 0;
    bool m_cancel = false;
};
