#pragma once

class FastestRunsReporter;

// Prints the import's ratios: candidates from a 100 MB GPX file against a bare XML pass, and
// storing 1,000 candidates into 30,000 trips against loading that logbook.
void printImportRatios(const FastestRunsReporter &reporter);
