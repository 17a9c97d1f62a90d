/*
 * Keeps the trip templates in order, each found by its ID or by its 1-based position. Add
 * overwrites a template with the same ID, addNewVorlage refuses such a duplicate with an error,
 * and importVorlagen skips it. None of the three leaves a second template with an ID that is
 * already present.
 */
#include "model/FahrtVorlagen.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const FahrtVorlage &FahrtVorlagen::Add(const QString &newID, const QString &abfahrtsort,
    const QString &ankunftsort, const QString &zweck, const QString &entfernung, bool bolPrivat)
{
    FahrtVorlage v;
    v.setVorlagenID(newID);
    v.setAbfahrtsort(abfahrtsort);
    v.setAnkunftsort(ankunftsort);
    v.setZweck(zweck);
    v.setEntfernung(entfernung);
    v.setBolPrivat(bolPrivat);
    // Because the old entry is removed first, a replaced template moves to the end: with A, B, C,
    // adding B again gives A, C, B.
    Remove(newID);
    m_col.push_back(std::move(v));
    return m_col.back();
}

bool FahrtVorlagen::vorlageExists(const QString &theName) const
{
    return Item(theName) != nullptr;
}

QStringList FahrtVorlagen::getVorlagenNamen() const
{
    QStringList names;
    names.reserve(Count());
    for (const FahrtVorlage &v : m_col)
        names.append(v.vorlagenID());
    return names;
}

Result FahrtVorlagen::addNewVorlage(const FahrtVorlage &newVorlage)
{
    // The error names the duplicate ID, and the collection stays as it was.
    if (vorlageExists(newVorlage.vorlagenID()))
        return Result::failure(
            u"Die Vorlage \"%1\" ist doppelt vorhanden."_s.arg(newVorlage.vorlagenID()));
    m_col.push_back(newVorlage);
    return Result::success();
}

bool FahrtVorlagen::Remove(const QString &name)
{
    const auto it = std::find_if(
        m_col.begin(), m_col.end(), [&](const FahrtVorlage &v) { return v.vorlagenID() == name; });
    if (it == m_col.end())
        return false;
    m_col.erase(it);
    return true;
}

bool FahrtVorlagen::Remove(int position)
{
    if (position < 1 || position > Count())
        return false;
    m_col.erase(m_col.begin() + (position - 1));
    return true;
}

int FahrtVorlagen::importVorlagen(const FahrtVorlagen &newFV)
{
    int count = 0;
    // Templates already present keep their values; the return counts only the ones taken over.
    for (const FahrtVorlage &v : newFV) {
        if (vorlageExists(v.vorlagenID()))
            continue;
        Add(v.vorlagenID(), v.abfahrtsort(), v.ankunftsort(), v.zweck(), v.entfernung(),
            v.bolPrivat());
        ++count;
    }
    return count;
}

const FahrtVorlage *FahrtVorlagen::Item(const QString &name) const
{
    const auto it = std::find_if(
        m_col.begin(), m_col.end(), [&](const FahrtVorlage &v) { return v.vorlagenID() == name; });
    return it == m_col.end() ? nullptr : &*it;
}

const FahrtVorlage *FahrtVorlagen::Item(int position) const
{
    // Positions start at 1, so 0 and anything past Count give null.
    if (position < 1 || position > Count())
        return nullptr;
    return &m_col[static_cast<size_t>(position - 1)];
}
