#pragma once

#include "model/Einstellungen.h"
#include "model/FahrtVorlagen.h"
#include "model/Fahrten.h"
#include "model/KFZ.h"
#include "model/Person.h"

// A logbook file read completely, not yet handed to the open logbook.
struct LogbookData
{
    Einstellungen dieEinstellungen;
    Person diePerson;
    KFZ dasKFZ;
    Fahrten alleFahrten;
    FahrtVorlagen alleVorlagen;
    // The file's trip IDs were not 1..n in file order; the trips got those IDs.
    bool renumbered = false;
};
