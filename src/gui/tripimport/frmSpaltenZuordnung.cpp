/*
 * Lets the user pick, for each trip field, which column of a trip list holds it. The constructor
 * builds one combo per field and a read-only preview table, and mapping() reads the combos back
 * once the dialog was accepted. Combo item 0 is "(keine)" and item i+1 is header column i, so a
 * mapping column and its combo index always differ by one.
 */
#include "tripimport/frmSpaltenZuordnung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmSpaltenZuordnung::frmSpaltenZuordnung(const QString &fileName, const QStringList &header,
    const QList<QStringList> &preview, const TripListMapping::Mapping &mapping, QWidget *parent)
    : PlainDialog(parent)
{
    setWindowTitle(u"Spalten zuordnen: %1"_s.arg(fileName));
    auto *form = new QFormLayout;
    for (int f = 0; f < TripListMapping::FieldCount; ++f) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(u"cboFeld_"_s + TripListMapping::fieldKey(TripListMapping::Field(f)));
        combo->addItem(u"(keine)"_s);
        combo->addItems(header);
        // Column c of the mapping selects item c+1, and -1 (no column) selects "(keine)"; for
        // example, column 2 shows the third header name.
        combo->setCurrentIndex(mapping.column[size_t(f)] + 1);
        form->addRow(TripListMapping::fieldLabel(TripListMapping::Field(f)) + u':', combo);
        m_fields[size_t(f)] = combo;
    }
    auto *table = new QTableWidget(int(preview.size()), int(header.size()), this);
    table->setObjectName(u"tblVorschau"_s);
    table->setHorizontalHeaderLabels(header);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cells beyond the header's width are dropped, and short rows leave their remaining cells
    // empty.
    for (int r = 0; r < preview.size(); ++r)
        for (int c = 0; c < preview[r].size() && c < header.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(preview[r][c]));
    table->resizeColumnsToContents();

    auto *ok = addButton(u"OK"_s, u"cmdOk"_s);
    auto *cancel = addButton(u"Abbrechen"_s, u"cmdCancel"_s);
    setDefaultButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Die ersten Zeilen der Datei:"_s, this));
    right->addWidget(table, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttonRow({}, { ok, cancel }));
    resize(900, 450);
}

TripListMapping::Mapping frmSpaltenZuordnung::mapping() const
{
    TripListMapping::Mapping m;
    for (size_t f = 0; f < m_fields.size(); ++f)
        m.column[f] = m_fields[f]->currentIndex() - 1;
    return m;
}
