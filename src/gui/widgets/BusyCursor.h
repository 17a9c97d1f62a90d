#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the wait cursor for its lifetime, so every early return and error path
// restores the normal pointer.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
