/*
 * Keeps templates in a vector in insertion order, with a hash from exact name to vector index for
 * lookup by name. Every change to the vector also updates the hash: an append records the new
 * index, and an erase shifts later indexes down. Add replaces a template of the same name by
 * removing it first, while addNewVorlage refuses a duplicate. Positions count from 1 and map to
 * index position - 1.
 */
#include "model/FahrtVorlagen.h"

#include "common/FileCharacters.h"

using namespace Qt::StringLiterals;

const FahrtVorlage &FahrtVorlagen::Add(const QString &newID, const QString &abfahrtsort,
    const QString &ankunftsort, const QString &zweck, const QString &entfernung, bool bolPrivat)
{
    // Held as the file will hold it: two names that the file would make one are one name here.
    using FileCharacters::asStored;
    FahrtVorlage v;
    v.setVorlagenID(asStored(newID));
    v.setAbfahrtsort(asStored(abfahrtsort));
    v.setAnkunftsort(asStored(ankunftsort));
    v.setZweck(asStored(zweck));
    v.setEntfernung(asStored(entfernung));
    v.setBolPrivat(bolPrivat);
    // Removing first keeps names unique, so the new entry always lands at the end with index
    // size().
    Remove(v.vorlagenID());
    m_index.insert(v.vorlagenID(), m_col.size());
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
    if (vorlageExists(newVorlage.vorlagenID()))
        return Result::failure(
            u"Die Vorlage \"%1\" ist doppelt vorhanden."_s.arg(newVorlage.vorlagenID()));
    m_index.insert(newVorlage.vorlagenID(), m_col.size());
    m_col.push_back(newVorlage);
    return Result::success();
}

void FahrtVorlagen::eraseAt(std::size_t index)
{
    m_index.remove(m_col[index].vorlagenID());
    m_col.erase(m_col.begin() + static_cast<std::ptrdiff_t>(index));
    // Every index past the erased one moves down by one. For example, erasing index 1 of three
    // turns index 2 into 1.
    for (auto it = m_index.begin(); it != m_index.end(); ++it) {
        if (it.value() > index)
            --it.value();
    }
}

bool FahrtVorlagen::Remove(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        return false;
    eraseAt(it.value());
    return true;
}

bool FahrtVorlagen::Remove(int position)
{
    if (position < 1 || position > Count())
        return false;
    eraseAt(static_cast<std::size_t>(position - 1));
    return true;
}

int FahrtVorlagen::importVorlagen(const FahrtVorlagen &newFV)
{
    int count = 0;
    for (const FahrtVorlage &v : newFV) {
        // A name already present keeps its own template. Through Add, only the ID, places,
        // purpose, distance and flag are taken over, so dates and times stay at their defaults.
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
    const auto it = m_index.constFind(name);
    // The pointer refers into m_col, so it is valid only until the next Add or Remove moves or
    // reallocates the vector.
    return it == m_index.constEnd() ? nullptr : &m_col[it.value()];
}

const FahrtVorlage *FahrtVorlagen::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return &m_col[static_cast<size_t>(position - 1)];
}
