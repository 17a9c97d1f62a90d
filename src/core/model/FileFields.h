#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>

// Every record hands out its stored fields through forEachFileField(fn), calling
// fn(QLatin1StringView name, QStringView value) in file order. Writers can put them
// straight into their buffer; toFileData builds the "name=value" texts from the same list.
//
// Each record names its fields once, as Field::names in file order beside an enum of their
// positions; forEachFileField writes by that list and the logbook reader looks fields up by it.
template <std::size_t N> using FieldNames = std::array<QLatin1StringView, N>;

// One "name=value" field of a record line. Entry and deletion times and check values are
// handed out as numbers, which a writer writes straight into its line (ProofText's forms).
struct FileField
{
    enum class Kind : unsigned char { Text, Stamp, Check };

    QLatin1StringView name;
    QStringView value; // Kind::Text
    Kind kind = Kind::Text;
    quint64 number = 0; // Kind::Stamp (yyyymmddhhmmss) or Kind::Check
};

// Flags in logbook files.
inline QStringView flagText(bool on)
{
    return on ? QStringView(u"1") : QStringView(u"0");
}

template <typename Record> QStringList fileDataOf(const Record &record)
{
    QStringList fields;
    record.forEachFileField([&](QLatin1StringView name, QStringView value) {
        QString field;
        field.reserve(name.size() + 1 + value.size());
        field.append(name).append(QLatin1Char('=')).append(value);
        fields.append(std::move(field));
    });
    return fields;
}
