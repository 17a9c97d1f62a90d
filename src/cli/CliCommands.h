#pragma once

#include <QStringList>
#include <cstdio>

// rutavo-cli: checks, verifies, exports and dumps logbook files for scripts and support.
namespace cli {

enum ExitCode { Ok = 0, Failed = 1, BadArguments = 2 };
// verify: 1 plausibility findings, 2 not a logbook or unreadable, 3 the history was changed
// outside the program (a broken chain or a fingerprint that does not match).
enum VerifyCode { Findings = 1, Unreadable = 2, ChainBroken = 3 };

QString usageText();

// `args` without the program name. Output goes to `out` (UTF-8), reasons to `err`.
int run(const QStringList &args, std::FILE *out, std::FILE *err);

} // namespace cli
