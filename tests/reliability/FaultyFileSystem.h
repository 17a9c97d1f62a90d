#pragma once

#include <QString>
#include <QStringList>

// Fault injection below Qt: this test program defines the C library's file functions
// itself, so QSaveFile and our own code go through them. Faults hit only paths inside
// one folder, so the rest of the program works as usual. Needed because the tests run
// as root, where file permissions do not make a save fail.
namespace faultfs {

enum class Fault {
    None,
    CreateFile, // creating any file in the folder fails (no space for a directory entry)
    ReadOnlyFolder, // creating any file in the folder fails for want of permission
    WriteError, // a write fails with an I/O error once `budget` bytes were written
    DiskFull, // a write fails with "no space left" once `budget` bytes were written
    Rename, // renaming onto a name in the folder fails
    Link, // giving an unnamed temporary file a name in the folder fails
};

// Faults and the record of calls apply to paths inside `folder` from now on.
void arm(const QString &folder, Fault fault, qint64 budget = 0);
void disarm();

// What happened inside the folder since arm(): "rename <name>", "link <name>" (the two
// ways a name comes to a new file), "fsync-dir", "fsync <name>" in call order; names
// are relative to the folder.
QStringList events();

} // namespace faultfs
