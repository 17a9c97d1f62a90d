#pragma once

#include <QStringList>
#include <cstdio>

// rutavo-cli: checks, exports and dumps logbook files for scripts and support.
namespace cli {

enum ExitCode { Ok = 0, Failed = 1, BadArguments = 2 };

QString usageText();

// `args` without the program name. Output goes to `out` (UTF-8), reasons to `err`.
int run(const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace cli
