#pragma once

#include "model/LogbookListener.h"
#include "model/fahrt.h"

#include <QStringList>

// Records every call the core makes on the window, in order, as short texts
// such as "add:3:1", "remove:3", "status", "init", "redraw:0", "sort", "title".
class RecordingListener : public LogbookListener
{
public:
    void addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions) override
    {
        calls << QStringLiteral("add:%1:%2").arg(currFahrt.fahrtID()).arg(doUpdateActions ? 1 : 0);
    }
    void RemoveFahrtenGridRowWithKey(const QString &key) override
    {
        calls << QStringLiteral("remove:") + key;
    }
    void updateStatusBar() override { calls << QStringLiteral("status"); }
    void initFahrtenGrid() override { calls << QStringLiteral("init"); }
    void setFahrtenGridRedraw(bool on) override
    {
        calls << QStringLiteral("redraw:%1").arg(on ? 1 : 0);
    }
    void fahrtenGridSort() override { calls << QStringLiteral("sort"); }
    void setTitleCaption() override { calls << QStringLiteral("title"); }

    QStringList calls;
};
