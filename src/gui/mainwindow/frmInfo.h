#pragma once

#include "common/ProgramInfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: a small frameless box centred on the screen.
// Usage: frmInfo box(window); box.exec(); it closes on "&Ok", Escape and any other key.
class frmInfo : public QDialog
{
    Q_OBJECT

public:
    static constexpr int versionMajor = ProgramInfo::versionMajor;
    static constexpr int versionMinor = ProgramInfo::versionMinor;
    static constexpr int versionRevision = ProgramInfo::versionRevision;
    static constexpr const char16_t *makerWebAddress = ProgramInfo::makerWebAddress;

    explicit frmInfo(QWidget *parent = nullptr);

    // "Version " followed by major.minor.revision.
    static QString versionText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // objectNames as the member names.
    QLabel *lblWeb = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QPushButton *cmdOk = nullptr;
};
