#pragma once

#include <QDialog>

// Shown while a print run goes on; it has no buttons and no behaviour of its own.
class frmPrinting : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrinting(QWidget *parent = nullptr);
};
