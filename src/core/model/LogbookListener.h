#pragma once

#include <QString>

class fahrt;

// What the core tells the window about the open logbook. frmMain implements it;
// core tests use a recording fake. Every call may arrive while no window exists,
// so the default implementations do nothing.
class LogbookListener
{
public:
    virtual ~LogbookListener() = default;

    // Show the trip in the trip list; with doUpdateActions also re-sort and refresh the status bar.
    virtual void addNewFahrt2Grid(const fahrt &currFahrt, bool doUpdateActions)
    {
        Q_UNUSED(currFahrt);
        Q_UNUSED(doUpdateActions);
    }
    // The trip with this ID was deleted.
    virtual void RemoveFahrtenGridRowWithKey(const QString &key) { Q_UNUSED(key); }
    virtual void updateStatusBar() { }

    // Hooks of the load: reset the list, suspend/resume drawing, sort once.
    virtual void initFahrtenGrid() { }
    virtual void setFahrtenGridRedraw(bool on) { Q_UNUSED(on); }
    virtual void fahrtenGridSort() { }
    virtual void setTitleCaption() { }
};
