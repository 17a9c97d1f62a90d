#pragma once

#include <QString>
#include <QStringList>
#include <span>

// The command lines of rutavo and rutavo-cli as data: `--help` prints them, and the manual
// pages and the shell completions are generated from the same tables at build time, so the
// three never differ. A new command or option is one more line in CommandLine.cpp.
namespace CommandLine {

// What a shell may complete for an argument.
enum class Complete {
    Nothing, // free text
    File, // a file with one of Operand::extensions
    Target, // a file to write (with one of the extensions), or "-" for standard output
    Choice, // one of Option::choices
};

struct Option
{
    const char *name; // "--delimiter"; a short form follows after ", " ("-h, --help")
    const char *value; // name of its value ("ZEICHEN"), nullptr for a switch
    const char *text;
    Complete complete = Complete::Nothing;
    const char *choices = nullptr; // candidates separated by spaces
};

struct Operand
{
    const char *name; // "DATEI"
    Complete complete;
    const char *extensions = nullptr; // "rtq", "gpx nmea csv"; nullptr: any file
    bool optional = false;
    bool repeats = false; // one or more, the last operand only
};

struct Command
{
    const char *name; // empty for a program without commands
    std::span<const Operand> operands;
    std::span<const Option> options;
    const char *text;
};

// An item of a list in the manual page: an exit status, a file, a variable, an example.
struct Item
{
    const char *term;
    const char *text;
};

struct Program
{
    const char *name; // "rutavo-cli"
    const char *summary; // the line under NAME, after "rutavo-cli \- "
    const char *description; // paragraphs separated by "\n\n"
    std::span<const Command> commands;
    std::span<const Option> options; // apart from the commands: --help, --version
    std::span<const Item> exitStatus;
    std::span<const Item> files;
    std::span<const Item> environment;
    std::span<const Item> examples;
    const char *seeAlso;
};

const Program &gui();
const Program &cli();

QString text(const char *utf8);
// "export", "DATEI", "ZIEL", "[--delimiter ZEICHEN]", "[--deleted]"
QStringList synopsisParts(const Command &c);
// "DATEI", "[DATEI.rtq]", "DATEI…"
QString operandForm(const Operand &o);
// The options as written in a synopsis: "--delimiter ZEICHEN"
QString optionForm(const Option &o);

// What `--help` prints: the synopsis of every command with its text and options, the other
// options and the exit statuses, wrapped to 80 columns.
QString helpText(const Program &p);
// What `--version` prints: "<Name> <major.minor.revision>".
QString versionLine(const Program &p);

} // namespace CommandLine
