#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: a small frameless box centred on the screen.
// Usage: frmInfo box(window); box.exec(); it closes on "&Ok", Escape and any other key.
class frmInfo : public QDialog
{
    Q_OBJECT

public:
    static constexpr int versionMajor = 3;
    static constexpr int versionMinor = 0;
    static constexpr int versionRevision = 0;
    // The maker's web address shown at the top of the box.
    static constexpr const char16_t *makerWebAddress = u"www.rutavo.example";

    explicit frmInfo(QWidget *parent = nullptr);

    // "Version " followed by major.minor.revision.
    static QString versionText();

    QLabel *lblWeb = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *cmdOk = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
