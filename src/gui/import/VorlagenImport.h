#pragma once

#include <QString>

class OpenLogbook;
class Prompter;

namespace modFiles {

// Takes the templates of the logbook file `path` whose names are new into the open
// logbook and tells the user the outcome. The other file is read completely before
// anything of the open logbook changes. Returns false when the file passed the validity
// check but could not be read; the caller reports that with its own message.
bool importVorlagenFromFile(OpenLogbook &logbook, Prompter &prompter, const QString &path);

} // namespace modFiles
