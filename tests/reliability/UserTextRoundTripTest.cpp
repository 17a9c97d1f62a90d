/*
 * Writes a filled logbook into an in-memory buffer with modFiles::writeLogbook, reads those bytes
 * back with modFiles::readLogbook and compares the owner, the trip and the template field by
 * field. Several values hold "name=value" text, and the test checks that it stays inside its own
 * field on reading.
 */
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Joins the fields with '|' so that a mismatch shows the whole field list in the failure message.
std::string fields(const QStringList &f)
{
    return f.join(u'|').toStdString();
}

// Whatever the user typed into a field comes back from the file unchanged, also text
// that looks like a field of the record line ("name=value").
TEST(UserTextRoundTrip, FieldLikeTextInAValueChangesNoOtherField)
{
    OpenLogbook lb;
    // The owner, the trip and the template each carry text shaped like other fields of their
    // record line.
    lb.diePerson.setFirma(QStringLiteral("Test tel=0 plz=1"));
    lb.diePerson.setTelefon(QStringLiteral("089 1234"));
    fahrt f;
    f.setFahrtID(QStringLiteral("1"));
    f.setAbfahrtsdatum(QStringLiteral("02.01.2008"));
    f.setAnkunftsdatum(QStringLiteral("02.01.2008"));
    f.setAbfahrtszeit(QStringLiteral("08:00"));
    f.setAnkunftszeit(QStringLiteral("09:00"));
    f.setAbfahrtsort(QStringLiteral("Halle abzeit=23:59"));
    f.setAnkunftsort(QStringLiteral("Leipzig"));
    f.setEntfernung(QStringLiteral("40"));
    f.setZweck(QStringLiteral("Abnahme del=1"));
    f.setSortString(getSortableStringForDate(f.abfahrtsdatum(), f.abfahrtszeit()));
    ASSERT_TRUE(lb.alleFahrten.addNewFahrt(f, f.fahrtID()).ok());
    FahrtVorlage v;
    v.setVorlagenID(QStringLiteral("Messe"));
    v.setAbfahrtsort(QStringLiteral("Halle priv=1"));
    v.setZweck(QStringLiteral("Stand"));
    ASSERT_TRUE(lb.alleVorlagen.addNewVorlage(v).ok());

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(modFiles::writeLogbook(lb, file).ok());
    modFiles::LogbookData back;
    // The buffer was opened write-only, but data() still holds every byte written, so the parse
    // sees exactly the saved file.
    const Result r = modFiles::readLogbook(file.data(), back);
    ASSERT_TRUE(r.ok()) << qPrintable(r.message());

    EXPECT_EQ(fields(back.diePerson.toFileData()), fields(lb.diePerson.toFileData()));
    ASSERT_EQ(back.alleFahrten.Count(), 1);
    EXPECT_EQ(fields(back.alleFahrten.Item(1)->toFileData()),
        fields(lb.alleFahrten.Item(1)->toFileData()));
    // The purpose text "del=1" must not set the deleted flag on reading.
    EXPECT_FALSE(back.alleFahrten.Item(1)->bolIsDeleted());
    ASSERT_EQ(back.alleVorlagen.Count(), 1);
    EXPECT_EQ(fields(back.alleVorlagen.Item(1)->toFileData()),
        fields(lb.alleVorlagen.Item(1)->toFileData()));
}

} // namespace
