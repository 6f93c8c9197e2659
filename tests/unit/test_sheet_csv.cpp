// Spreadsheet lists of remotes: the CSV reader, the export and the import
// planned against a sheet.
#include <gtest/gtest.h>

#include "core/sheet/CsvReader.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "core/sheet/SheetCsvExport.h"
#include "core/sheet/SheetCsvImport.h"
#include "core/shell/Cp1250.h"

namespace {

// Takes the whole serial word, so a caller can pass one with the Multi flag set.
RemoteRecord remote(std::uint32_t word, const char* description, std::array<std::uint16_t, 4> buttons,
                    int lock, std::uint16_t counter)
{
    RemoteRecord r;
    r.SerialWord = word;
    r.Description.assign(QString::fromUtf8(description));
    r.ButtonChannels = buttons;
    r.CopyLock = lock;
    r.Counter = counter;
    return r;
}

// The first and last slots and one between are used, with gaps. The descriptions hold a separator,
// quotes, Polish letters and a line break, so the lists need quoting and proper encoding; 65535 is
// the largest counter 16 bits can hold.
SettingsSheet sampleSheet()
{
    SettingsSheet sheet;
    sheet.Remotes[0] =
        remote(SerialWord::make(2311458, true), "Kowalski; m. 12 \"parter\"", {1, 5, 0, 15}, 1, 17);
    sheet.Remotes[3] = remote(230771902, "Żółć gęślą jaźń", {2, 0, 0, 0}, 0, 65535);
    sheet.Remotes[703] = remote(7, "wiele\nlinii", {8, 8, 8, 8}, 0, 0);
    return sheet;
}

QList<QStringList> fieldsOf(const QByteArray& csv)
{
    CsvReader reader;
    EXPECT_TRUE(reader.read(csv)) << reader.errorString().toStdString();
    QList<QStringList> out;
    for (const CsvReader::Record& r : reader.records())
        out << r.fields;
    return out;
}

} // namespace

TEST(CsvReader, QuotesSeparatorsAndLineNumbers)
{
    CsvReader reader;
    // The byte order mark stands in its own literal because a hex escape would take in the a that
    // follows it as another digit. The reader drops the mark, or the first field would not be a
    // plain a.
    ASSERT_TRUE(reader.read("\xEF\xBB\xBF"
                            "a;b;c\r\n"
                            "\"x;y\";\"say \"\"hi\"\"\";\"two\nlines\"\r\n"
                            "\r\n"
                            ";;\n"
                            "last;;"));
    EXPECT_EQ(reader.separator(), u';');
    ASSERT_EQ(reader.records().size(), 3);
    EXPECT_EQ(reader.records()[0].fields, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(reader.records()[1].fields, (QStringList{"x;y", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(reader.records()[1].line, 2);
    // The empty line and the line of empty fields are no records.
    EXPECT_EQ(reader.records()[2].fields, (QStringList{"last", "", ""}));
    EXPECT_EQ(reader.records()[2].line, 6);
}

TEST(CsvReader, GuessesTheSeparatorAndReadsCodePage1250)
{
    CsvReader reader;
    // Without a semicolon in the text the comma is taken. In code page 1250 Ł is the byte 0xA3,
    // which cannot start a UTF-8 character, so the bytes are not valid UTF-8 and must be read as
    // the code page.
    ASSERT_TRUE(reader.read(Cp1250::encode(u"Numer seryjny,Opis\n5,Łódź")));
    EXPECT_EQ(reader.separator(), u',');
    EXPECT_EQ(reader.records()[1].fields, (QStringList{"5", QString::fromUtf8("Łódź")}));
}

TEST(CsvReader, RefusesWhatNoListIs)
{
    CsvReader reader;
    EXPECT_FALSE(reader.read("a;\"open\nb"));
    EXPECT_TRUE(reader.errorString().contains("not closed"));
    EXPECT_FALSE(reader.read(QByteArray(CsvReader::MaxBytes + 1, 'x')));
    EXPECT_TRUE(reader.errorString().contains("too large"));
    EXPECT_FALSE(reader.read(QByteArray(CsvReader::MaxFields + 1, ';')));
    // Each line gets an x because empty lines are not records and would not reach the limit.
    EXPECT_FALSE(reader.read(QByteArray(CsvReader::MaxRecords + 1, '\n').replace("\n", "x\n")));
    EXPECT_TRUE(reader.records().isEmpty());
}

TEST(SheetCsvExport, WritesTheGridsFormsWithAHeader)
{
    const QByteArray csv = SheetCsvExport::write(sampleSheet(), SheetCsvColumns::polish());
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = fieldsOf(csv);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].front(), "Nr p.");
    EXPECT_EQ(rows[0][1], "Numer seryjny");
    // Slots are written from 1 and button masks as channel numbers: 1 gives 1, 5 gives 1 3, 0 an
    // empty field and 15 gives 1 2 3 4.
    EXPECT_EQ(rows[1], (QStringList{"1", "(M) 2311458", "Kowalski; m. 12 \"parter\"", "1", "1 3", "",
                                    "1 2 3 4", "tak", "17"}));
    EXPECT_EQ(rows[2][2], QString::fromUtf8("Żółć gęślą jaźń"));
    EXPECT_EQ(rows[3][0], "704");
    EXPECT_EQ(rows[3][2], "wiele\nlinii");
    // Every slot, and another separator.
    const QByteArray all = SheetCsvExport::write(sampleSheet(), SheetCsvColumns::english(), u',', true);
    const QList<QStringList> allRows = fieldsOf(all);
    // An empty slot's line must have some filled field, or the reader would have dropped it and
    // the count would fall short.
    EXPECT_EQ(allRows.size(), 1 + SettingsSheet::RemoteCount);
    EXPECT_EQ(allRows[0][1], "Serial number");
    EXPECT_TRUE(all.contains("\"Kowalski; m. 12 \"\"parter\"\"\",1,1 3,"));
}

TEST(SheetCsvImport, ExportThenImportGivesTheSameRemotes)
{
    const SettingsSheet source = sampleSheet();
    for (auto names : {SheetCsvColumns::polish(), SheetCsvColumns::english()})
        for (bool all : {false, true}) {
            // A new import and an empty target for each of the four combinations, so no slot or
            // serial is taken beforehand. With all slots written, the lines of empty ones must be
            // neither refused nor change the target.
            SheetCsvImport import;
            SettingsSheet target;
            ASSERT_TRUE(import.plan(target, SheetCsvExport::write(source, names, u';', all),
                                    SheetCsvImport::Placement::Slots));
            EXPECT_TRUE(import.refused().isEmpty());
            import.apply(target);
            EXPECT_EQ(target.Remotes, source.Remotes);
        }
}

TEST(SheetCsvImport, EachRefusedRowHasItsLineAndReason)
{
    SettingsSheet sheet;
    sheet.Remotes[1] = remote(500, "", {1, 0, 0, 0}, 0, 0);
    const QByteArray csv = "Licznik;Serial number;Nr p.;Przycisk 2\n" // any order, either language
                           "3;1000;1;1 4\n"                           // fine: missing buttons are none
                           "0;12x;3;\n"                               // bad serial
                           "0;1001;705;\n"                            // slot out of range
                           "0;500;4;\n"                               // serial already in the sheet
                           "0;1002;2;\n"                              // slot taken by the sheet
                           "0;1003;1;\n"                              // slot taken by an earlier row
                           "0;1000;5;\n"                              // serial of an earlier row
                           "0;1004;6;5\n"                             // bad buttons
                           "70000;1005;7;\n"                          // bad counter
                           "0;(M) 268435455;8;2\n";                   // the largest serial, Multi
    SheetCsvImport import;
    ASSERT_TRUE(import.plan(sheet, csv, SheetCsvImport::Placement::Slots));
    using R = SheetCsvImport::Refusal;
    const QList<std::pair<int, R>> expected{{3, R::BadSerial},  {4, R::SlotOutOfRange}, {5, R::SerialInSheet},
                                            {6, R::SlotTaken},  {7, R::SlotTaken},      {8, R::SerialInSheet},
                                            {9, R::BadButtons}, {10, R::BadCounter}};
    ASSERT_EQ(import.refused().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(import.refused()[i].line, expected[i].first);
        EXPECT_EQ(import.refused()[i].reason, expected[i].second) << i;
    }
    ASSERT_EQ(import.rows().size(), 2);
    EXPECT_EQ(import.rows()[0].slot, 0);
    EXPECT_EQ(import.rows()[0].record.Counter, 3);
    // Channels 1 and 4 are bits 0 and 3, so 1 + 8 = 9, in the second button; the file has no
    // columns for the others.
    EXPECT_EQ(import.rows()[0].record.ButtonChannels, (std::array<std::uint16_t, 4>{0, 9, 0, 0}));
    EXPECT_EQ(import.rows()[0].record.CopyLock, 0);
    EXPECT_EQ(import.rows()[1].record.SerialWord, SerialWord::make(268435455, true));
    // Nothing changes until applied.
    EXPECT_TRUE(sheet.Remotes[0].isEmpty());
}

TEST(SheetCsvImport, FreePlacementFillsTheFirstFreeSlotsInOrder)
{
    SettingsSheet sheet;
    sheet.Remotes[0] = remote(1, "", {}, 0, 0);
    sheet.Remotes[2] = remote(2, "", {}, 0, 0);
    SheetCsvImport import;
    ASSERT_TRUE(
        import.plan(sheet, "Numer seryjny;Opis\n10;a\n11;b\n12;c\n", SheetCsvImport::Placement::Free));
    ASSERT_EQ(import.rows().size(), 3);
    EXPECT_EQ(import.rows()[0].slot, 1);
    EXPECT_EQ(import.rows()[1].slot, 3);
    EXPECT_EQ(import.rows()[2].slot, 4);

    // Fills the sheet with distinct serials, 100000 plus the slot index, none of them 10.
    for (auto& r : sheet.Remotes)
        if (r.isEmpty())
            r.SerialWord = 100000 + std::uint32_t(&r - sheet.Remotes.data());
    // The same object plans again and its earlier result is replaced. The first plan was not
    // applied, so serial 10 is not in the sheet and the refusal is for want of a slot.
    ASSERT_TRUE(import.plan(sheet, "Numer seryjny\n10\n", SheetCsvImport::Placement::Free));
    ASSERT_EQ(import.refused().size(), 1);
    EXPECT_EQ(import.refused()[0].reason, SheetCsvImport::Refusal::NoFreeSlot);
}

TEST(SheetCsvImport, AFileWithoutASerialColumnIsNoList)
{
    SheetCsvImport import;
    // The columns are known ones, but without serials no remote can be made, so the whole file is
    // refused rather than row by row.
    EXPECT_FALSE(import.plan(SettingsSheet(), "Opis;Licznik\nx;1\n", SheetCsvImport::Placement::Free));
    EXPECT_TRUE(import.errorString().contains("serial"));
    EXPECT_FALSE(import.plan(SettingsSheet(), "", SheetCsvImport::Placement::Free));
}
