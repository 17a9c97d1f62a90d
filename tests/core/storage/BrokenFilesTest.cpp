/*
 * Loads each damaged fixture listed in a table into an OpenLogbook that already holds data.
 * loadFile must refuse it with the expected kind of error, file line and German reason, and every
 * member set beforehand must stay unchanged. Files that fail the validity check count as not a
 * logbook, cause exactly one prompt through ScriptedPrompter and are rejected by isValidFile too.
 * The others pass that check and fail while their records are read. The same files go through the
 * template reader as well, which must fail only for non-logbooks and fixtures with "template" in
 * their name.
 */
#include "ScriptedPrompter.h"
#include "model/OpenLogbook.h"
#include "storage/modFiles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of expectations per fixture; reason is a UTF-8 substring that the error message must
// contain.
struct BrokenFile
{
    const char *file;
    bool notALogbook; // refused by the validity check, which shows its own message
    int line; // file line of the refused record, 0 when none applies
    const char *reason;
};

// The fixtures come from tests/data/logbook/make_fixtures.py.
const BrokenFile kBrokenFiles[] = {
    { "broken_empty.rtq", true, 0, "leer" },
    { "broken_binary.rtq", true, 0, "kein Fahrtenbuch" },
    { "broken_truncated.rtq", true, 0, "[car], [templates], [voyages]" },
    { "broken_half_written.rtq", true, 0, "[voyages]" },
    { "broken_wrong_key.rtq", true, 0, "kein Fahrtenbuch" },
    { "broken_huge_line.rtq", true, 50, "zu lang" },
    { "missing.rtq", true, 0, "existiert nicht" },
    { "broken_missing_field.rtq", false, 50, "Feld \"zweck\"" },
    { "broken_missing_record.rtq", false, 0, "[car] enthält keinen Datensatz" },
    { "broken_bad_date.rtq", false, 50, "\"31.02.2007\" im Feld \"abdat\"" },
    { "broken_empty_date.rtq", false, 50, "Feld \"abdat\"" },
    { "broken_id_range.rtq", false, 51, "\"40000\"" },
    { "broken_id_text.rtq", false, 50, "\"eins\"" },
    { "broken_duplicate_id.rtq", false, 52,
        "Fahrtnummer 2 kommt mehrfach vor (zuerst in Zeile 51)" },
    { "broken_duplicate_template.rtq", false, 40, "\"Büro\" kommt mehrfach vor" },
    { "broken_settings_number.rtq", false, 6, "\"viel\" im Feld \"diaetab\"" },
    { "broken_template_date.rtq", false, 39, "\"gestern\"" },
};

QString fixture(const char *name)
{
    // RUTAVO_TEST_DATA_DIR is a string literal, so it joins the subfolder at compile time.
    return QStringLiteral(RUTAVO_TEST_DATA_DIR "/logbook/") + QString::fromUtf8(name);
}

} // namespace

TEST(BrokenFiles, RefusedWithAReasonAndTheLogbookUnchanged)
{
    for (const BrokenFile &c : kBrokenFiles) {
        SCOPED_TRACE(c.file);
        OpenLogbook lb;
        lb.diePerson.setNachname(u"bleibt"_s);
        lb.alleFahrten.Add(u"01.01.2007"_s, QString(), u"01.01.2007"_s, QString(), u"A"_s, u"B"_s,
            QString(), u"1"_s, false, QString());
        lb.dieEinstellungen.setSpeicherpfad(u"/alt.rtq"_s);
        lb.settingsLastOpenFile = u"/alt.rtq"_s;
        // The changed flag is set too, so a refused load that reset it would be caught below.
        lb.globalHasChanged = true;

        ScriptedPrompter prompter;
        const Result r = modFiles::loadFile(lb, fixture(c.file), false, &prompter);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.isNotALogbook(), c.notALogbook);
        EXPECT_EQ(r.line(), c.line);
        EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.reason))) << r.message().toStdString();
        // Only the validity check prompts, so files that pass it and fail later must not prompt at
        // all.
        EXPECT_EQ(prompter.count(), c.notALogbook ? 1 : 0);
        EXPECT_EQ(modFiles::isValidFile(fixture(c.file), true, nullptr), !c.notALogbook);

        EXPECT_EQ(lb.diePerson.nachname(), u"bleibt"_s);
        EXPECT_EQ(lb.alleFahrten.Count(), 1);
        EXPECT_EQ(lb.dieEinstellungen.speicherpfad(), u"/alt.rtq"_s);
        EXPECT_EQ(lb.settingsLastOpenFile, u"/alt.rtq"_s);
        EXPECT_TRUE(lb.globalHasChanged);

        // The template reader refuses the same files as far as it reads them.
        FahrtVorlagen vorlagen;
        // Chosen by name: fixtures with "template" in their name break the template block itself,
        // so only these and non-logbooks make the template reader fail.
        const bool templatesBroken = c.notALogbook || QByteArray(c.file).contains("template");
        EXPECT_EQ(modFiles::readVorlagenFromFile(fixture(c.file), vorlagen).ok(), !templatesBroken);
    }
}
