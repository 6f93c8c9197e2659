// The settings-file reader on files the writer never makes: older, newer,
// foreign, damaged, truncated and oversized ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "test_qel_bytes.h"

namespace {

// Handed to readData along with the bytes and expected back at the end of its error texts; nothing
// is opened under this name.
const QString Name = QStringLiteral("C:/nastawy/plik.qel");

QString suffix()
{
    return QStringLiteral("\r\nNazwa pliku: ") + Name;
}

// The read's error text, which a successful read leaves empty.
QString readInto(const QByteArray& bytes, SettingsSheet& sheet, QelFileReader* reader = nullptr)
{
    // A caller passes its own reader when it wants to look at the version afterwards; otherwise a
    // fresh one serves for this single read.
    QelFileReader local;
    QelFileReader& r = reader ? *reader : local;
    const bool read = r.readData(bytes, Name, sheet);
    // Checked on every call, so each test using this helper also proves that the returned flag and
    // the error text agree.
    EXPECT_EQ(read, r.errorString().isEmpty());
    return r.errorString();
}

// A sheet whose every part differs from the cleared state, to see what a read touches.
SettingsSheet dirtySheet()
{
    SettingsSheet s;
    for (auto& r : s.Remotes) {
        r.SerialWord = 77;
        r.CopyLock = 0;
        r.Description.assign(u"stary");
    }
    for (auto& c : s.Channels) {
        c.Time = 99;
        c.Transient = 1;
        c.Description.assign(u"stary kanał");
    }
    s.Identifier.assign(u"stary");
    return s;
}

TEST(QelReader, NewerVersionLoadsWithTheFlag)
{
    // The version decides the flag, not whether the file loads: 1 and 2 load without it, 3 and
    // 65535 with it. The last value would come out negative if it were read as a signed word.
    for (const std::uint16_t version :
         {std::uint16_t(1), std::uint16_t(2), std::uint16_t(3), std::uint16_t(65535)}) {
        SettingsSheet s;
        QelFileReader reader;
        EXPECT_EQ(readInto(QelBytes().header(version).remote(5).bytes(), s, &reader), QString());
        EXPECT_EQ(reader.version(), version);
        EXPECT_EQ(reader.newerVersion(), version > 2);
        EXPECT_EQ(s.Remotes[0].SerialWord, 5u);
    }
}

// The six header bytes are three little-endian words: tag, length and version. A wrong tag or
// length rejects the file too, yet the message quotes the third word, so a header of length 3 is
// refused as version 2 although 2 is a known version. In the GIF case '9' and 'a' are 0x39 and
// 0x61, giving 0x6139 = 24889.
TEST(QelReader, ForeignHeaderNamesItsThirdWord)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {QByteArray(6, '\0'), QStringLiteral("Nierozpoznana wersja pliku (0).")},
        {QByteArray("GIF89a...."), QStringLiteral("Nierozpoznana wersja pliku (24889).")}, // "9a"
        {QelBytes().record(0x8000, 3).u16(2).bytes(), QStringLiteral("Nierozpoznana wersja pliku (2).")},
        {QelBytes().record(0x8001, 2).u16(7).bytes(), QStringLiteral("Nierozpoznana wersja pliku (7).")},
    };
    for (const Case& c : cases) {
        SettingsSheet s;
        EXPECT_EQ(readInto(c.bytes, s), c.text + suffix());
    }
}

TEST(QelReader, HeaderOnlyGivesNoRemotesAndLeavesChannels)
{
    SettingsSheet s = dirtySheet();
    // Taken before the read, as the channels are expected to come out exactly as they went in,
    // while the remotes and the identifier are cleared.
    const SettingsSheet before = s;
    ASSERT_EQ(readInto(QelBytes().header().bytes(), s), QString());
    for (const RemoteRecord& r : s.Remotes)
        ASSERT_EQ(r, RemoteRecord());
    EXPECT_EQ(s.Channels, before.Channels); // the caller clears channels when it wants them cleared
    EXPECT_TRUE(s.Identifier.isEmpty());
}

TEST(QelReader, UnknownRecordsAreSkipped)
{
    // The unknown records carry 5, 2 and 0 bytes, so the reader has to step over exactly the
    // announced length, even an odd or zero one, to find the next record. They use up no slot: the
    // remotes 11 and 22 land in slots 0 and 1.
    const QByteArray bytes = QelBytes()
                                 .header()
                                 .remote(11, 1, 0x0001, 1)
                                 .record(0x1234, 5)
                                 .raw("abcde")
                                 .record(0x8000, 2) // a second header is just another record
                                 .u16(9)
                                 .record(0x7777, 0)
                                 .remote(22, 2, 0xF000, 0)
                                 .text(0x8003, "pierwszy")
                                 .text(0x8004, "ident")
                                 .bytes();
    SettingsSheet s;
    ASSERT_EQ(readInto(bytes, s), QString());
    EXPECT_EQ(s.Remotes[0].SerialWord, 11u);
    EXPECT_EQ(s.Remotes[0].ButtonChannels, (std::array<std::uint16_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(s.Remotes[1].SerialWord, 22u);
    // The top four bits of 0xF000 belong to the last button, the reverse of the packing the writer
    // uses.
    EXPECT_EQ(s.Remotes[1].ButtonChannels, (std::array<std::uint16_t, 4>{0, 0, 0, 15}));
    EXPECT_EQ(s.Remotes[1].CopyLock, 0);
    EXPECT_EQ(s.Remotes[0].Description.toString(), QStringLiteral("pierwszy"));
    EXPECT_EQ(s.Identifier.toString(), QStringLiteral("ident"));
}

TEST(QelReader, OlderChannelEntryFillsOnlyTheTimeAndSharesTheCount)
{
    // The dirty values show what each form writes. Both forms advance one channel index, so the
    // times 30, 7 and 0 go to channels 0, 1 and 2, and channel 3 keeps its 99. Descriptions are
    // counted apart from entries: the first one belongs to channel 0 although three entries
    // precede it.
    SettingsSheet s = dirtySheet();
    const QByteArray bytes =
        QelBytes().header().olderChannel(30).channel(7, 1, 1).olderChannel(0).text(1, "Brama").bytes();
    ASSERT_EQ(readInto(bytes, s), QString());
    EXPECT_EQ(s.Channels[0].Time, 30);
    EXPECT_EQ(s.Channels[0].Transient, 1); // untouched by the older form
    EXPECT_EQ(s.Channels[0].Description.toString(), QStringLiteral("Brama"));
    EXPECT_EQ(s.Channels[1].Time, 7);
    EXPECT_EQ(s.Channels[1].DoublePress, 1);
    EXPECT_EQ(s.Channels[2].Time, 0);
    EXPECT_EQ(s.Channels[3].Time, 99);
}

TEST(QelReader, RecordsBeyondTheSheetAreSkippedNeverStored)
{
    // Every kind of record overruns its array: 705 remotes and 706 descriptions for 704 slots, 12
    // channel entries and 5 channel texts for 4 channels. The surplus must be consumed without an
    // error, or the identifier at the very end would not be found.
    QelBytes file;
    file.header();
    for (int i = 0; i < 705; ++i)
        file.remote(i == 704 ? 999999u : std::uint32_t(i + 1));
    for (int c = 0; c < 6; ++c)
        file.channel(std::uint16_t(c + 1)).olderChannel(50);
    for (int i = 0; i < 706; ++i)
        file.text(0x8003, QByteArray::number(i));
    for (int c = 0; c < 5; ++c)
        file.text(1, "K" + QByteArray::number(c));
    file.text(0x8004, "koniec");

    SettingsSheet s;
    ASSERT_EQ(readInto(file.bytes(), s), QString());
    // The 704th remote, with i = 703, fills the last slot; the one after it carries 999999 and
    // must not replace it.
    EXPECT_EQ(s.Remotes[703].SerialWord, 704u);
    EXPECT_EQ(s.Remotes[0].SerialWord, 1u);
    EXPECT_EQ(s.Remotes[703].Description.toString(), QStringLiteral("703"));
    EXPECT_EQ(s.Channels[0].Time, 1); // entries: 1, 50, 2, 50, ...
    // The fourth entry is the second older one, so the last channel gets 50; the eight entries
    // after it are dropped.
    EXPECT_EQ(s.Channels[3].Time, 50);
    EXPECT_EQ(s.Channels[3].Description.toString(), QStringLiteral("K3"));
    EXPECT_EQ(s.Identifier.toString(), QStringLiteral("koniec"));
}

TEST(QelReader, TextLimits)
{
    struct Case
    {
        std::uint16_t tag;
        int length;
        QString error; // empty: accepted
    };
    // Each limit is tried at the longest accepted length and one character above it: 255 for a
    // remote's description, 200 for a channel's and 255 for the identifier.
    const Case cases[] = {
        {0x8003, 255, {}}, {0x8003, 256, QStringLiteral("Zbyt długi opis arkusza")},
        {0x0001, 200, {}}, {0x0001, 201, QStringLiteral("Zbyt długi opis kanału")},
        {0x8004, 255, {}}, {0x8004, 256, QStringLiteral("Zbyt długa nazwa kanału")},
    };
    for (const Case& c : cases) {
        SettingsSheet s;
        const QString error = readInto(QelBytes().header().text(c.tag, QByteArray(c.length, 'x')).bytes(), s);
        EXPECT_EQ(error, c.error.isEmpty() ? QString() : c.error + suffix()) << c.tag << " " << c.length;
    }
}

TEST(QelReader, DamagedEntriesGiveUnexpectedData)
{
    // Unlike an unknown record, a known one must have exactly the expected shape. The first two
    // cases break the length of the entry itself, which is 4; the others have a sound index but a
    // first sub-record with the wrong tag or size.
    const QByteArray cases[] = {
        QelBytes().header().record(0x8001, 5).u32(0).u8(0).bytes(),               // entry length
        QelBytes().header().record(0x8005, 2).u16(0).bytes(),                     // entry length
        QelBytes().header().record(0x8001, 4).u32(0).record(1, 4).u32(5).bytes(), // sub-record tag
        QelBytes().header().record(0x8001, 4).u32(0).record(0, 2).u16(5).bytes(), // sub-record length
        QelBytes().header().record(0x8002, 4).u32(0).record(2, 1).u8(1).bytes(),
    };
    for (const QByteArray& bytes : cases) {
        SettingsSheet s;
        EXPECT_EQ(readInto(bytes, s), QStringLiteral("Niespodziewane dane.") + suffix());
    }
}

TEST(QelReader, TruncatedFileStopsWithTheTextOfWhereItEnds)
{
    SettingsSheet full;
    full.Remotes[0].Description.assign(u"opis");
    full.Identifier.assign(u"identyfikator");
    // Two non-empty texts give the cuts below something to land in. The file has 26170 + 4 + 13 =
    // 26187 bytes.
    const QByteArray file = QelFileWriter::toBytes(full);
    // The expected text depends on how far the reader got: this one for a file shorter than its
    // 6-byte header, the next for a cut inside a record header, and the third for a cut inside an
    // entry or a description.
    const QString format = QStringLiteral("Błąd wczytywania formatu pliku.\r\nOpis błędu: :No error.");
    const QString end = QStringLiteral("Niespodziewany koniec pliku.\r\nOpis błędu: No error.");
    const QString read =
        QStringLiteral("Nastąpił błąd podczas czytania pliku nastaw.\r\nOpis błędu: No error.");
    // Where the entries end and the texts begin: 6 + 23232 + 96 = 23334.
    const qsizetype descriptions = 6 + 704 * 33 + 4 * 24;
    struct Case
    {
        qsizetype size;
        QString text;
    };
    // The offsets add up whole parts and then a few bytes of the next. For example, 6 + 8 + 3
    // passes the file header and the first entry's header and index, then stops 3 bytes into a
    // 4-byte sub-record header. Counted from the end, 17 is the identifier with its header and 16
    // the four empty channel texts. A cut in the identifier itself has a message of its own.
    const Case cases[] = {
        {0, format},
        {5, format},
        {8, end},                         // inside a record header
        {6 + 4 + 2, read},                // inside an entry's index
        {6 + 8 + 3, read},                // inside a sub-record header
        {6 + 8 + 4 + 2, read},            // inside a sub-record payload
        {6 + 33 * 704 + 10, read},        // inside a channel entry
        {descriptions + 4 + 2, read},     // inside a remote description
        {file.size() - 17 - 16 + 2, end}, // inside a channel description's header
        {file.size() - 1, QStringLiteral("Wystąpił błąd\nPrzybliżony opis: No error")},
    };
    for (const Case& c : cases) {
        SettingsSheet s;
        const QString error = readInto(file.left(c.size), s);
        EXPECT_EQ(error, c.text + suffix()) << c.size;
    }
    QelBytes skipped;
    // Announces 10 bytes but holds 3, so the file ends while the record is being skipped. The
    // message gives the tag in decimal: 0x1234 is 4660.
    skipped.header().record(0x1234, 10).raw("abc");
    SettingsSheet s;
    EXPECT_EQ(
        readInto(skipped.bytes(), s),
        QStringLiteral("Niespodziewany koniec pliku w pomijanej pozycji: 4660.\r\nOpis błędu: No error.") +
            suffix());
}

TEST(QelReader, ErrorKeepsWhatWasReadBeforeIt)
{
    SettingsSheet s = dirtySheet();
    // The third remote stops after its index. The two complete ones before it stay in the sheet,
    // as nothing is rolled back, and its own slot is left in the cleared state.
    const QByteArray bytes = QelBytes().header().remote(5).remote(6).record(0x8001, 4).u32(0).bytes();
    EXPECT_FALSE(readInto(bytes, s).isEmpty());
    EXPECT_EQ(s.Remotes[0].SerialWord, 5u);
    EXPECT_EQ(s.Remotes[1].SerialWord, 6u);
    EXPECT_EQ(s.Remotes[2], RemoteRecord());
}

TEST(QelReader, FilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("brak.qel"));
    SettingsSheet s = dirtySheet();
    QelFileReader reader;
    EXPECT_FALSE(reader.read(missing, s));
#ifdef Q_OS_WIN
    // The system's own text for the error, whatever its language.
    QFile probe(missing);
    // Opening the same missing path here fetches the wording that the reader's message has to
    // contain.
    probe.open(QIODevice::ReadOnly);
    EXPECT_EQ(reader.errorString(), QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: :") +
                                        probe.errorString() + QStringLiteral(".\r\nNazwa pliku: ") + missing);
#else
    EXPECT_EQ(reader.errorString(), QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: :No such file or "
                                                   "directory.\r\nNazwa pliku: ") +
                                        missing);
#endif
    EXPECT_EQ(s.Remotes[0], RemoteRecord()); // remotes are cleared before the open
    // The identifier is cleared only once a file has been opened, so after a failed open the sheet
    // has empty remotes but its old identifier.
    EXPECT_EQ(s.Identifier.toString(), QStringLiteral("stary"));

    // A folder exists but cannot be read as a file. The wording of the cause differs between
    // systems, so only the fixed beginning is compared, and the cause must be a real one.
    EXPECT_FALSE(reader.read(dir.path(), s));
    const QString error = reader.errorString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: :")))
        << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << qPrintable(error);
}

} // namespace
