#pragma once

#include "common/Result.h"
#include "storage/FieldValues.h"
#include "storage/TextPool.h"

#include <QByteArrayView>

class Einstellungen;
class FahrtVorlage;
class KFZ;
class Person;
class fahrt;

// Each fills `out` from one unscrambled, trimmed record line in the file's bytes. A record
// missing one of its fields, or with a value that does not read, fails with a German reason
// and leaves `out` in an unspecified state. Texts come through `strings`, so that equal
// values of a file share their memory.
namespace RecordParsers {

Result readEinstellungen(QByteArrayView line, Einstellungen &out, TextPool::Access &strings);
Result readPerson(QByteArrayView line, Person &out, TextPool::Access &strings);
Result readKFZ(QByteArrayView line, KFZ &out, TextPool::Access &strings);
Result readVorlage(QByteArrayView line, FahrtVorlage &out, TextPool::Access &strings);
// Everything but fahrtID, which the caller sets from `id` (the number in the file) or from
// the trip's position.
Result readFahrt(QByteArrayView line, fahrt &out, qint16 &id, TextPool::Access &strings,
    FieldValues::TripDates &dates);

} // namespace RecordParsers
