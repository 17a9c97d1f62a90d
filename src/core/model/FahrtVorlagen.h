#pragma once

#include "common/Result.h"
#include "model/FahrtVorlage.h"

#include <QHash>
#include <QStringList>
#include <vector>

// The logbook's templates in insertion order, keyed by exact name.
class FahrtVorlagen
{
public:
    // Stores the texts as the file gives them back (FileCharacters::asStored) and replaces a
    // template of that name, which then moves to the end.
    const FahrtVorlage &Add(const QString &newID, const QString &abfahrtsort,
        const QString &ankunftsort, const QString &zweck, const QString &entfernung,
        bool bolPrivat);
    bool vorlageExists(const QString &theName) const;
    QStringList getVorlagenNamen() const;
    // Fails when the name is already present.
    Result addNewVorlage(const FahrtVorlage &newVorlage);
    // Returns false when the name or position (from 1) names no template.
    bool Remove(const QString &name);
    bool Remove(int position);
    // Number of templates taken over; existing names are skipped.
    int importVorlagen(const FahrtVorlagen &newFV);

    const FahrtVorlage *Item(const QString &name) const; // nullptr when missing
    const FahrtVorlage *Item(int position) const; // from 1; nullptr when out of range
    int Count() const { return static_cast<int>(m_col.size()); }
    bool hasValues() const { return Count() > 0; }

    std::vector<FahrtVorlage>::const_iterator begin() const { return m_col.begin(); }
    std::vector<FahrtVorlage>::const_iterator end() const { return m_col.end(); }

private:
    void eraseAt(std::size_t index);

    std::vector<FahrtVorlage> m_col;
    // Name -> index in m_col, so that loading n templates checks names in O(n).
    QHash<QString, std::size_t> m_index;
};
