/*
 * Describes both programs, rutavo and rutavo-cli, as constant tables of commands, operands,
 * options, exit codes, files, environment and examples, and builds the help text and the version
 * line from them. gui() and cli() hand out the two Program tables. helpText lays out each
 * command's synopsis with its wrapped description and options, then the common options and the
 * exit codes. wrapped breaks prose at 80 columns, starting each paragraph separated by "\n\n" on a
 * new line.
 */
#include "CommandLine.h"

#include "common/ProgramVersion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace CommandLine {

namespace {

// ---- rutavo ---------------------------------------------------------------------------------

constexpr Operand guiOperands[] = { { "FAHRTENBUCH.rtq", Complete::File, "rtq", true } };

// The empty name means the GUI has no subcommand, so synopsisParts leaves it out.
constexpr Command guiCommands[] = {
    { "", guiOperands, {},
        "Startet Rutavo. Mit einer Datei wird dieses Fahrtenbuch geöffnet; es tritt an die "
        "Stelle des zuletzt geöffneten. Nach -- gilt auch ein Name, der mit - beginnt, als "
        "Datei." },
};

// Shared by both programs. The name holds the short and long forms separated by ", ", which
// optionForm relies on to pick the long one.
constexpr Option commonOptions[] = {
    { "-h, --help", nullptr, "Zeigt diese Hilfe und endet." },
    { "-v, --version", nullptr, "Zeigt die Version und endet." },
};

constexpr Item guiExitStatus[] = {
    { "0", "Das Programm wurde beendet, oder es hat Hilfe oder Version gezeigt." },
    { "1", "Hilfe oder Version konnten nicht ausgegeben werden." },
    { "2", "Falscher Aufruf: eine unbekannte Option oder mehr als eine Datei." },
    { "sonst", "Das Programm konnte nicht starten, etwa ohne grafische Anzeige." },
};

constexpr Item guiFiles[] = {
    { "~/.config/rutavo/regval_7.dat",
        "Die Einstellungen: zuletzt geöffnetes Fahrtenbuch, Ordner und Druckeinstellungen. Liegt "
        "eine Datei dieses Namens neben dem Programm, gilt diese." },
    { ".NAME.rtq.lock",
        "Die Sperrdatei neben einem geöffneten Fahrtenbuch NAME.rtq. Solange sie besteht, bietet "
        "ein zweites Rutavo das Fahrtenbuch nur schreibgeschützt an. Eine Sperrdatei, deren "
        "Programm nicht mehr läuft, wird übernommen." },
    { "/usr/share/rutavo/hilfe/",
        "Die Hilfeseiten; gesucht werden sie unter ../share/rutavo/hilfe vom Programm aus." },
};

constexpr Item guiEnvironment[] = {
    { "XDG_CONFIG_HOME", "Ordner der Einstellungen statt ~/.config." },
    { "DISPLAY, WAYLAND_DISPLAY", "Die grafische Anzeige, auf der das Fenster erscheint." },
    { "QT_QPA_PLATFORM",
        "Die Anzeige-Schnittstelle von Qt, etwa xcb oder wayland; offscreen zeigt nichts an." },
};

constexpr Item guiExamples[] = {
    { "rutavo Dienstfahrten.rtq", "Öffnet das Fahrtenbuch Dienstfahrten.rtq." },
    { "xvfb-run -a rutavo", "Startet Rutavo auf einer unsichtbaren Anzeige." },
};

// ---- rutavo-cli ----------------------------------------------------------------------------

constexpr Operand logbookOperand[] = { { "DATEI", Complete::File, "rtq" } };
constexpr Operand exportOperands[]
    = { { "DATEI", Complete::File, "rtq" }, { "ZIEL", Complete::Target, "csv" } };

// "--deleted" has no value (nullptr), so its synopsis shows only the name.
constexpr Option exportOptions[] = {
    { "--delimiter", "ZEICHEN", "Trennzeichen der Spalten: ; (voreingestellt), , oder |.",
        Complete::Choice, "; , |" },
    { "--deleted", nullptr, "Nimmt gelöschte Fahrten mit." },
};

constexpr Option verifyOptions[] = {
    { "--fingerprint", "PRÜFSUMME",
        "Die Prüfsumme eines Ausdrucks (16 Zeichen 0–9 und A–F): prüft auch, ob die Fahrten bis "
        "dahin unverändert sind." },
};

constexpr Operand candidatesOperands[]
    = { { "DATEI", Complete::File, "gpx nmea log csv txt", false, true } };

constexpr Option candidatesOptions[] = {
    { "--stop-minutes", "N", "Dauer eines Halts in Minuten, 1 bis 1440 (voreingestellt 5)." },
    { "--stop-metres", "N",
        "Umkreis eines Halts in Metern, 10 bis 100000 (voreingestellt 200): ein Halt ist, wo "
        "für N Minuten kein Punkt weiter entfernt liegt." },
    { "--mapping", "ZUORDNUNG",
        "Die Spalten einer CSV-Fahrtenliste als feld=spalte,…; Felder: abdatum, abzeit, "
        "andatum, anzeit, dauer, von, nach, km, kmstart, kmende, zweck, art; die Spalte als "
        "Name oder Nummer ab 1." },
};

constexpr Option overviewOptions[] = {
    { "--year", "JJJJ",
        "Nur dieses Jahr, vierstellig; ohne die Option jedes Jahr mit Fahrten, das älteste "
        "zuerst." },
};

// The order here is the order of the synopsis blocks in the help text.
constexpr Command cliCommands[] = {
    { "check", logbookOperand, {},
        "Prüft, ob DATEI ein lesbares Fahrtenbuch ist: Ende 0, sonst 1 mit dem Grund auf der "
        "Standardfehlerausgabe." },
    { "export", exportOperands, exportOptions,
        "Exportiert die Fahrten als CSV-Datei, Byte für Byte wie das Programm. Mit ZIEL - "
        "gehen sie auf die Standardausgabe. Das Fahrtenbuch selbst wird nie überschrieben." },
    { "dump", logbookOperand, {}, "Gibt die Zeilen von DATEI lesbar als UTF-8 aus." },
    { "verify", logbookOperand, verifyOptions,
        "Prüft die Prüfkette über die Fahrten und gibt den Prüfbericht aus. Ende 0: nichts "
        "gefunden, 1: Auffälligkeiten, 2: kein lesbares Fahrtenbuch, 3: Kette gebrochen oder "
        "Prüfsumme passt nicht." },
    { "candidates", candidatesOperands, candidatesOptions,
        "Liest GPX-, NMEA- und CSV-Dateien und gibt die Fahrten, die sich daraus ergeben, als "
        "CSV aus (departure, arrival, from, to, km, source); ein Halt teilt eine Spur. Start "
        "und Ziel heißen wie die bekannten Orte in ihrer Nähe. Ende 0, 2 bei einer unlesbaren "
        "Datei." },
    { "overview", logbookOperand, overviewOptions,
        "Gibt die Jahresauswertung als CSV aus, wie der Export sie schreibt (Windows-1252, "
        "Semikolon): je Monat Fahrten, km geschäftlich, privat und gesamt, Privatanteil und "
        "KM-Stand am Anfang und Ende, dazu eine Zeile Summe je Jahr. Ende 0, 2 bei einer "
        "unlesbaren Datei." },
};

constexpr Item cliExitStatus[] = {
    { "0", "Erfolg; bei verify: nichts gefunden." },
    { "1",
        "DATEI war nicht lesbar, ZIEL nicht schreibbar oder die Ausgabe ging verloren; bei "
        "verify: Auffälligkeiten gefunden." },
    { "2",
        "Falscher Aufruf: unbekannter Befehl oder Option, fehlende oder überzählige Argumente; "
        "bei verify und overview auch: DATEI ist kein lesbares Fahrtenbuch, bei candidates: "
        "eine DATEI ist nicht lesbar." },
    { "3", "Nur verify: die Prüfkette ist gebrochen, oder die Prüfsumme passt nicht." },
};

constexpr Item cliFiles[] = {
    { "*.rtq",
        "Fahrtenbuchdateien von Rutavo. rutavo-cli liest sie nur und übergeht deshalb die "
        "Sperrdatei, die Rutavo neben einem geöffneten Fahrtenbuch anlegt." },
    { "~/.local/share/rutavo/orte.tsv",
        "Die bekannten Orte, nach denen candidates Start und Ziel benennt: je Zeile Name, "
        "Breite, Länge und wahlweise Umkreis in Metern, durch Tabulatoren getrennt. Fehlt die "
        "Datei, bleiben die Orte ohne Namen." },
};

constexpr Item cliEnvironment[] = {
    { "XDG_DATA_HOME", "Ordner der bekannten Orte statt ~/.local/share." },
    { "LANG, LC_ALL",
        "Werden nicht ausgewertet: Meldungen sind deutsch, Ausgaben und Dateinamen UTF-8." },
};

constexpr Item cliExamples[] = {
    { "rutavo-cli check Dienstfahrten.rtq && echo lesbar",
        "Meldet, ob das Fahrtenbuch gelesen werden kann." },
    { "rutavo-cli export Dienstfahrten.rtq Fahrten.csv --delimiter ,",
        "Schreibt die Fahrten mit Kommas getrennt nach Fahrten.csv." },
    { "rutavo-cli export Dienstfahrten.rtq - --deleted | less",
        "Zeigt alle Fahrten samt gelöschten seitenweise an." },
    { "rutavo-cli verify Dienstfahrten.rtq --fingerprint 3F9A0C17B2E4D856",
        "Prüft, ob die Fahrten bis zu dieser Prüfsumme eines Ausdrucks unverändert sind." },
    { "rutavo-cli overview Dienstfahrten.rtq --year 2025 > 2025.csv",
        "Schreibt die Monatstabelle des Jahres 2025 nach 2025.csv." },
};

// helpText reads only the name, commands, options and exit codes of a Program; the remaining
// fields are not used by the functions here.
constexpr Program guiProgram {
    "rutavo",
    "Fahrtenbuch: Fahrten erfassen, Fahrtenbuch drucken, als CSV exportieren",
    "Rutavo führt ein Fahrtenbuch für ein Fahrzeug, wie es das Finanzamt verlangt: Fahrten "
    "erfassen, als dienstlich oder privat kennzeichnen, prüfen, drucken und als CSV-Datei "
    "exportieren. Eine Prüfkette über die Fahrten zeigt, ob ein Fahrtenbuch außerhalb des "
    "Programms verändert wurde.\n\n"
    "Ein Fahrtenbuch ist eine Datei mit der Endung .rtq. Ein Doppelklick auf eine solche Datei "
    "öffnet sie in Rutavo; ohne Datei öffnet Rutavo das zuletzt benutzte Fahrtenbuch.",
    guiCommands,
    commonOptions,
    guiExitStatus,
    guiFiles,
    guiEnvironment,
    guiExamples,
    "rutavo-cli(1)",
};

constexpr Program cliProgram {
    "rutavo-cli",
    "Fahrtenbücher von Rutavo prüfen, exportieren und lesbar ausgeben",
    "rutavo-cli liest Fahrtenbuchdateien von Rutavo, ohne sie zu verändern: es prüft, ob eine "
    "Datei lesbar ist, prüft die Prüfkette über die Fahrten, exportiert die Fahrten als CSV "
    "wie das Programm und gibt die Zeilen einer Datei lesbar aus. Es braucht keine grafische "
    "Anzeige und eignet sich für Skripte und die Unterstützung.\n\n"
    "Ausgaben erscheinen als UTF-8 auf der Standardausgabe, Gründe eines Fehlers auf der "
    "Standardfehlerausgabe. Der Befehl help wirkt wie --help.",
    cliCommands,
    commonOptions,
    cliExitStatus,
    cliFiles,
    cliEnvironment,
    cliExamples,
    "rutavo(1)",
};

// `text` broken into lines of at most 80 columns, each starting with `indent` spaces.
QString wrapped(const QString &text, qsizetype indent)
{
    // The width counts the indent as well.
    constexpr qsizetype width = 80;
    const QString pad(indent, u' ');
    QString result;
    for (const QString &paragraph : text.split(u"\n\n"_s)) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // A word moves to a new line when indent, line, a space and the word would pass 80.
            // Example: indent 6, a line of 70 and a word of 5 give 82, so the line is emitted. A
            // word wider than that still stands alone on its line.
            if (!line.isEmpty() && indent + line.size() + 1 + word.size() > width) {
                result += pad + line + u'\n';
                line.clear();
            }
            // Spaces go only between words; runs of spaces were already dropped by SkipEmptyParts.
            line += (line.isEmpty() ? QString() : u" "_s) + word;
        }
        if (!line.isEmpty())
            result += pad + line + u'\n';
    }
    return result;
}

} // namespace

const Program &gui()
{
    return guiProgram;
}

const Program &cli()
{
    return cliProgram;
}

// The tables hold UTF-8 string literals.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A repeating operand gets "…" and an optional one gets brackets, so an optional repeating DATEI
// gives [DATEI…].
QString operandForm(const Operand &o)
{
    const QString name = text(o.name) + (o.repeats ? u"…"_s : QString());
    return o.optional ? u'[' + name + u']' : name;
}

// "-h, --help" gives "--help"; a name without ", " stays whole.
QString optionForm(const Option &o)
{
    // The long form is the last of the names.
    const QString name = text(o.name).split(u", "_s).last();
    return o.value ? name + u' ' + text(o.value) : name;
}

QStringList synopsisParts(const Command &c)
{
    QStringList parts;
    // False for the empty name of the GUI command.
    if (*c.name)
        parts << text(c.name);
    for (const Operand &operand : c.operands)
        parts << operandForm(operand);
    for (const Option &option : c.options)
        parts << u"[%1]"_s.arg(optionForm(option));
    return parts;
}

QString helpText(const Program &p)
{
    const QString name = text(p.name);
    QString out = u"Aufruf:\n"_s;
    for (const Command &c : p.commands) {
        // A long synopsis goes on under the command, never breaking inside "[--option WERT]".
        const QString pad(3 + name.size(), u' ');
        QString line = u"  "_s + name;
        for (const QString &part : synopsisParts(c)) {
            if (line.size() + 1 + part.size() > 80) {
                out += line + u'\n';
                line = pad + part;
            } else {
                line += u' ' + part;
            }
        }
        // The command text is indented by 6, each option's form by 6 and its text by 10.
        out += line + u'\n' + wrapped(text(c.text), 6);
        for (const Option &o : c.options)
            out += u"      "_s + optionForm(o) + u'\n' + wrapped(text(o.text), 10);
    }
    out += u"Optionen:\n"_s;
    for (const Option &o : p.options) {
        // Common options show every name, such as "-h, --help", not only the long form used in
        // synopses.
        const QString form = text(o.name) + (o.value ? u' ' + text(o.value) : QString());
        out += u"  "_s + form + u'\n' + wrapped(text(o.text), 6);
    }
    out += u"Ende-Status:\n"_s;
    for (const Item &status : p.exitStatus) {
        // The term and its text start on one line: wrapped indents every line by the term's width,
        // and mid cuts that padding from the first line. Example: "  0  " is 5 wide, so the
        // following lines start 5 columns in.
        const QString term = u"  "_s + text(status.term) + u"  "_s;
        out += term + wrapped(text(status.text), term.size()).mid(term.size());
    }
    return out;
}

QString versionLine(const Program &p)
{
    const QString version = QString::fromUtf16(ProgramInfo::versionText);
    const QString name = text(p.name);
    // The GUI gives "Rutavo <version>", and any other program gives "<name> (Rutavo) <version>".
    return name == u"rutavo"_s ? u"Rutavo "_s + version : name + u" (Rutavo) "_s + version;
}

} // namespace CommandLine
