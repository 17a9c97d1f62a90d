#pragma once

#include <QStatusBar>

class QLabel;

// The status bar `StatusBar1`: trip summary, mode and date. A click on the mode
// panel is announced; the other panels take no clicks.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit MainStatusBar(QWidget *parent = nullptr);

    // Panel 1 to 3; panel 1's full text, also when it is shown elided.
    QString panelText(int panel) const;
    void setPanelTexts(const QString &summary, const QString &mode, const QString &date);
    QLabel *panel(int panel) const;
    // A warning panel before the others ("Prüfkette gebrochen bei Fahrt 3"); hidden when empty.
    void setChainWarning(const QString &text);
    QString chainWarning() const;

Q_SIGNALS:
    void modePanelClicked();
    void chainPanelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elideSummary();

    QLabel *m_panels[3] = {};
    QLabel *m_chain = nullptr;
    QString m_summary;
};
