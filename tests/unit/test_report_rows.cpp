// The sheet report's rows and texts as the sheet fills them: what each band
// prints, in order, before any painting.
#include <gtest/gtest.h>

#include "core/report/ReportContent.h"
#include "core/report/ReportVariables.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

using Kind = ReportBand::Kind;
using DataSet = ReportBand::DataSet;

const QDateTime PrintedAt(QDate(2024, 3, 7), QTime(9, 5, 1));

// Fixes the layout and the print time, so that the sheet is the one thing that differs between
// tests.
ReportContent prepare(const SettingsSheet& sheet)
{
    return ReportContent::prepare(ReportLayout::sheetReport(), sheet, PrintedAt);
}

// A row holds no band of its own, just an index into the layout's bands. The reference returned is
// good while content lives, so don't pass a temporary and keep the result.
const ReportBand& bandOf(const ReportContent& content, const ReportRow& row)
{
    return content.layout().bands().at(row.band);
}

// Collects the rows in the order they print. They are returned as copies, which lets a caller pass
// a temporary content and still use the rows afterwards.
QList<ReportRow> rowsOf(const ReportContent& content, DataSet set)
{
    QList<ReportRow> rows;
    for (const ReportRow& row : content.rows())
        if (bandOf(content, row).kind == Kind::MasterData && bandOf(content, row).dataSet == set)
            rows.append(row);
    return rows;
}

// Sets the serial word and description and leaves the rest at the record's defaults, which print
// as four blank button columns and a copy lock of "tak".
RemoteRecord remote(std::uint32_t serialWord, const QString& description = {})
{
    RemoteRecord r;
    r.SerialWord = serialWord;
    r.Description.assign(description);
    return r;
}

TEST(ReportRows, AnEmptySheetPrintsTitlesHeadersAndTheFourChannels)
{
    const SettingsSheet sheet;
    const ReportContent content = prepare(sheet);

    QList<Kind> kinds;
    for (const ReportRow& row : content.rows())
        kinds.append(bandOf(content, row).kind);
    // Nine rows: the report title, title and header of the remotes, title and header of the
    // channels, then four channels. The remote table keeps its title and header even with no
    // remotes, and the footer is not among the rows.
    const QList<Kind> expected = {Kind::ReportTitle, Kind::MasterData, Kind::Header,
                                  Kind::MasterData,  Kind::Header,     Kind::MasterData,
                                  Kind::MasterData,  Kind::MasterData, Kind::MasterData};
    EXPECT_EQ(kinds, expected);
    const QList<ReportRow>& rows = content.rows();
    // With no identifier the title row still carries two texts, the second one empty, so a text's
    // index matches its place in the band.
    EXPECT_EQ(rows[0].texts, (QStringList{QStringLiteral("Arkusz Nastaw QEL ORV"), QString()}));
    EXPECT_EQ(rows[1].texts, QStringList{QStringLiteral("Ustawienia pilotów")});
    EXPECT_EQ(rows[2].texts, (QStringList{QStringLiteral("Nr p."), QStringLiteral("Id pilota"),
                                          QStringLiteral("Opis pilota"), QStringLiteral("Przyc. 1"),
                                          QStringLiteral("Przyc. 2"), QStringLiteral("Przyc. 3"),
                                          QStringLiteral("Przyc. 4"), QStringLiteral("Blok. kopiow")}));
    EXPECT_EQ(rows[3].texts, QStringList{QStringLiteral("Ustawienia kanałów")});
    EXPECT_EQ(rows[4].texts, (QStringList{QStringLiteral("Nr p."), QStringLiteral("Opis kanału"),
                                          QStringLiteral("Tryb pracy [czas w sek.]")}));
    EXPECT_TRUE(rowsOf(content, DataSet::Remotes).isEmpty());
    const QList<ReportRow> channels = rowsOf(content, DataSet::Channels);
    ASSERT_EQ(channels.size(), 4);
    // Channels are numbered from 1 and an untouched channel has a time of 5, counted in tenths of
    // a second, hence 0.5.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(channels[c].texts,
                  (QStringList{QString::number(c + 1), QString(), QStringLiteral("Monostabilny [0.5]")}));
        EXPECT_EQ(channels[c].headerRow, 4); // the channel table's header
    }
    // Footer texts are built on request from the page number passed in, so 3 works here though
    // nothing has been broken into pages.
    EXPECT_EQ(content.footerTexts(3),
              (QStringList{QStringLiteral("07.03.2024 09:05:01"), QStringLiteral("Strona: 3")}));
}

TEST(ReportRows, TheTitleNamesTheReceiversIdentifier)
{
    SettingsSheet sheet;
    // The bracketed part looks like a placeholder of the layout, such as [rem_id]. It must
    // survive, which it would not if filled-in values were expanded a second time.
    sheet.Identifier.assign(QStringLiteral("Osiedle Słoneczne – brama [rem_lp]"));
    const ReportContent content = prepare(sheet);
    const ReportRow& title = content.rows().first();
    ASSERT_EQ(bandOf(content, title).kind, Kind::ReportTitle);
    // Printed as it is, brackets and all, under the report's name.
    EXPECT_EQ(title.texts,
              (QStringList{QStringLiteral("Arkusz Nastaw QEL ORV"),
                           QStringLiteral("Identyfikator odbiornika QEL ORV: Osiedle Słoneczne – "
                                          "brama [rem_lp]")}));
    // The identifier's line must start at or below the bottom of the report name and end within
    // the band's height, or the two would overlap or run out of the band.
    const QList<ReportText>& texts = bandOf(content, title).texts;
    EXPECT_GE(texts.at(1).top, texts.at(0).top + texts.at(0).height);
    EXPECT_LE(texts.at(1).top + texts.at(1).height, bandOf(content, title).height);
}

TEST(ReportRows, TheSerialColumnHoldsNineDigitsOnOneLine)
{
    const ReportLayout layout = ReportLayout::sheetReport();
    // Points into the layout's own band list, so the layout has to stay alive while it is used.
    // The assertion after the loop stops the test before a null pointer is followed.
    const ReportBand* remotes = nullptr;
    for (const ReportBand& band : layout.bands())
        if (band.dataSet == DataSet::Remotes)
            remotes = &band;
    ASSERT_TRUE(remotes);
    const ReportText& serial = remotes->texts.at(1);
    EXPECT_EQ(serial.text, QStringLiteral("[rem_id]"));
    EXPECT_TRUE(serial.singleLine);
    // The columns still fill the page's width, edge to edge.
    const ReportText& last = remotes->texts.last();
    EXPECT_DOUBLE_EQ(last.left + last.width, ReportLayout::ContentWidth);
    // Starts at the second column, since each one is compared with its left neighbour: its left
    // edge must equal the neighbour's left plus width, leaving no gap or overlap.
    for (qsizetype i = 1; i < remotes->texts.size(); ++i)
        EXPECT_DOUBLE_EQ(remotes->texts.at(i).left,
                         remotes->texts.at(i - 1).left + remotes->texts.at(i - 1).width);
}

TEST(ReportRows, RemotesAreListedOnceInSlotOrderNumberedBySlot)
{
    SettingsSheet sheet;
    // Slot 9 is filled before slot 2 to show that the rows follow the slots, not the order of
    // filling. The true flag given to make() shows up in print as the (M) before the number.
    sheet.Remotes[9] = remote(SerialWord::make(1234567, true), QStringLiteral("Brama [rem_lp] wjazdowa"));
    sheet.Remotes[9].CopyLock = 0;
    // Bit 0 stands for channel 1 up to bit 3 for channel 4. After the K every channel has a fixed
    // position, blank when its bit is clear: 0b0101 gives "K1 3 ", 0b1000 gives "K   4", and 0
    // gives five spaces without the K.
    sheet.Remotes[9].ButtonChannels = {0b0101, 0, 0b1111, 0b1000};
    sheet.Remotes[2] = remote(42, QStringLiteral("Garaż"));
    const ReportContent content = prepare(sheet);

    const QList<ReportRow> remotes = rowsOf(content, DataSet::Remotes);
    ASSERT_EQ(remotes.size(), 2);
    EXPECT_EQ(remotes[0].texts,
              (QStringList{QStringLiteral("3"), QStringLiteral("42"), QStringLiteral("Garaż"),
                           QStringLiteral("     "), QStringLiteral("     "), QStringLiteral("     "),
                           QStringLiteral("     "), QStringLiteral("tak")}));
    // A description is printed as it is, brackets and all.
    EXPECT_EQ(remotes[1].texts,
              (QStringList{QStringLiteral("10"), QStringLiteral("(M) 1234567"),
                           QStringLiteral("Brama [rem_lp] wjazdowa"), QStringLiteral("K1 3 "),
                           QStringLiteral("     "), QStringLiteral("K1234"), QStringLiteral("K   4"),
                           QStringLiteral("nie")}));
    // Both rows carry the remote table's header for the pages they continue on.
    const ReportRow& header = content.rows().at(remotes[0].headerRow);
    // headerRow is an index into content.rows(), not into the bands, so the header's finished
    // texts can be fetched through it.
    EXPECT_EQ(bandOf(content, header).kind, Kind::Header);
    EXPECT_EQ(header.texts.value(1), QStringLiteral("Id pilota"));
    EXPECT_EQ(remotes[1].headerRow, remotes[0].headerRow);
}

TEST(ReportRows, AFullSheetListsEverySlot)
{
    SettingsSheet sheet;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot)
        sheet.Remotes[std::size_t(slot)] = remote(std::uint32_t(1000 + slot));
    // The last slot is 703, printed as number 704, and its serial is 1000 + 703 = 1703.
    const QList<ReportRow> remotes = rowsOf(prepare(sheet), DataSet::Remotes);
    ASSERT_EQ(remotes.size(), SettingsSheet::RemoteCount);
    EXPECT_EQ(remotes.first().texts.value(0), QStringLiteral("1"));
    EXPECT_EQ(remotes.last().texts.value(0), QStringLiteral("704"));
    EXPECT_EQ(remotes.last().texts.value(1), QStringLiteral("1703"));
}

TEST(ReportRows, ChannelModes)
{
    // The cases show the precedence. Transient wins over both time and double press; next, a time
    // of 0 means bistable and drops the double press; any other time is monostable, with the
    // double press added after it.
    struct Case
    {
        // Tenths of a second: 123 prints as 12.3.
        std::uint16_t time;
        int transient;
        int doublePress;
        const char16_t* text;
    };
    const Case cases[] = {
        {5, 0, 1, u"Monostabilny [0.5] Podwójne przyciśnięcie"},
        {123, 0, 0, u"Monostabilny [12.3]"},
        {0, 0, 1, u"Bistabilny"},
        {0, 0, 0, u"Bistabilny"},
        {30, 1, 1, u"Tryb chwilowy"},
    };
    for (const Case& c : cases) {
        ChannelRecord channel;
        channel.Time = c.time;
        channel.Transient = c.transient;
        channel.DoublePress = c.doublePress;
        EXPECT_EQ(ReportVariables::ModeText(channel), QString::fromUtf16(c.text)) << c.time;
    }
}

TEST(ReportRows, UnknownNamesAndEmptyCursorsLeaveTheValueUntouched)
{
    const SettingsSheet sheet;
    ReportVariables variables(sheet);
    variables.ResetReportCursors();
    EXPECT_EQ(variables.RemoteCursor(), -1);
    // rem_id is a name the layout itself uses; it fails here because the sheet is empty and the
    // cursor, at -1, is on no remote. A failed lookup returns false and must not clear the
    // caller's value.
    for (const char* name : {"rem_id", "rem_p5", "Page#", "chn_x"}) {
        QVariant value = QStringLiteral("kept");
        EXPECT_FALSE(variables.GetValue(QLatin1String(name), value)) << name;
        EXPECT_EQ(value.toString(), QStringLiteral("kept")) << name;
    }
    // The remote cursor stays on the last occupied slot.
    SettingsSheet one;
    one.Remotes[5] = remote(7);
    ReportVariables cursor(one);
    cursor.ResetReportCursors();
    // One step from -1 passes over the empty slots 0 to 4 and lands on 5. The cursor is therefore
    // a slot index, while OccupiedCount() counts remotes.
    cursor.NextRemote();
    EXPECT_EQ(cursor.RemoteCursor(), 5);
    EXPECT_EQ(cursor.OccupiedCount(), 1);
}

} // namespace
