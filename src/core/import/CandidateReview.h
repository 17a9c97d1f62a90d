#pragma once

#include "common/Result.h"
#include "import/Candidate.h"

#include <QList>
#include <vector>

class Fahrten;
class OpenLogbook;
class LogbookListener;

// The candidates as the review shows them, and what the user can do with them before any
// trip reaches the logbook.
namespace CandidateReview {

struct Row
{
    Candidate trip;
    bool ticked = true;
    QStringList marks; // why the row was unticked, German
};

struct Limits
{
    int minMetres = 1000; // shorter candidates are marked
    int minMinutes = 2;
};

// Rows from the candidates of all files, by departure.
std::vector<Row> rowsOf(std::vector<Candidate> candidates);

// Marks and unticks rows that overlap a trip of the logbook or another row, and rows shorter
// than the limits; the notes of the reading (time going backwards) mark too. Marks from a
// former call are replaced; a row no longer marked is ticked again, the others keep their tick.
void mark(std::vector<Row> &rows, const Fahrten &fahrten, const Limits &limits);

// Row `i` and the row after it become one trip (a stop at a petrol station). False when there
// is no row after it or the two come from different files.
bool merge(std::vector<Row> &rows, size_t i);
// Row `i` becomes two at `at`, strictly between departure and arrival; the distance is shared
// by the time driven. False when `at` is not inside the trip.
bool split(std::vector<Row> &rows, size_t i, const QDateTime &at);

// The first reason the entry dialog would refuse the trip, in its words; empty when none.
QString refusal(const Candidate &c);

struct Stored
{
    int count = 0;
    int refusedRow = -1; // the row that stopped the storing, -1 when none
    QString message;
};
// Checks every ticked row first and stores nothing when one is refused; otherwise adds the
// ticked rows in order of departure through Fahrten::Add (new IDs, entry times) with their
// source. The listener hears of the new trips without a sort each, then one sort and one
// status update.
Stored store(const std::vector<Row> &rows, OpenLogbook &logbook);

} // namespace CandidateReview
