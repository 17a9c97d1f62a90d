#pragma once

#include <QString>

class OpenLogbook;
class Prompter;

namespace modFiles {

// Takes the templates of the logbook file `path` whose names are new into the open
// logbook and tells the user the outcome, also a file that does not read and why. The
// other file is read completely before anything of the open logbook changes.
void importVorlagenFromFile(OpenLogbook &logbook, Prompter &prompter, const QString &path);

} // namespace modFiles
