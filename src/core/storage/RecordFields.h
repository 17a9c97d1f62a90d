#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <array>
#include <cstddef>

// Finding the fields of one record line, in the file's Windows-1252 bytes.
//
// A record line is "name=value|name=value|...": a value runs from the "=" after its name to
// the next "|". Field `name` is where "name=" starts a field (at the line start or after a
// "|"); failing that, where "name=" first occurs anywhere. A value the user typed may hold
// "del=1" or "abzeit=23:59": preferring the field start keeps such text from overriding the
// real field, while lines that have the name only inside a longer one (abort= for ort,
// xprint= for print) still give a value. For abdat and andat a two-digit-year date followed
// by a time ("01.02.07 12:00") gives the date only.
//
// Every function here gives the same values; findFields only gets there faster for the lines
// the program writes itself (the record's fields in order), which a load reads 32,767 times.
// How it does that is in RecordFieldScan.h; nothing here needs reading it.

// One field of a record line; `value` points into the line.
struct FieldHit
{
    QByteArrayView value;
    bool found = false;
};

// The field `name` of `line`.
FieldHit findField(QByteArrayView line, QLatin1StringView name);

// All fields of a record at once: element k is the field `names[k]`. `names` is a record's
// Field::names (model/FileFields.h).
template <const auto &names> auto findFields(QByteArrayView line);

// The same for a record that more fields may follow. `rest` is set to the part of the line
// that can hold them: what follows the record's own fields when those stand in order, else
// the whole line.
template <const auto &names> auto findFields(QByteArrayView line, QByteArrayView &rest);

#include "storage/RecordFieldScan.h"
