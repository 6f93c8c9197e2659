// Settings files: the writer's bytes, round trips through the disk, and the
// save that must not destroy the previous file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include "core/sheet/QelFileReader.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SettingsSheet.h"
#include "test_qel_bytes.h"

namespace {

// A failed open gives an empty array, just as an empty file does, so callers compare the result
// with content they know is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros return from the function they stand in, so this one has to return void; a
// failure here is recorded but does not by itself end the calling test. The file is flushed and
// closed when f goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A sheet with every field away from its default, texts at their limits.
SettingsSheet busySheet()
{
    SettingsSheet s;
    for (int i = 0; i < SettingsSheet::RemoteCount; ++i) {
        RemoteRecord& r = s.Remotes[std::size_t(i)];
        // The product binds before the XOR. Slot 3 gets 314187 with bit 30 set on top; the largest
        // product, 703 * 104729 = 73624487, stays below bit 30, so the XOR can only set that bit.
        // Slots divisible by 7 hold a zero word.
        r.SerialWord = i % 7 == 0 ? 0u : std::uint32_t(i) * 104729u ^ (i % 3 == 0 ? 0x40000000u : 0u);
        r.Counter = std::uint16_t(65535 - i);
        // Each channel number must fit four bits, since the file packs all four into one word.
        // Slot 35 gets {3, 2, 15, 0}.
        r.ButtonChannels = {std::uint16_t(i % 16), std::uint16_t((i / 16) % 16), 15, 0};
        r.CopyLock = i % 2;
        r.Marked = 1; // never written
        if (i % 5 == 1)
            r.Description.assign(QString(255, QChar(u'ż')));
        else if (i % 5 == 2)
            r.Description.assign(QStringLiteral("Pilot nr %1 – Łódź, ul. Świętokrzyska").arg(i));
    }
    for (int c = 0; c < SettingsSheet::ChannelCount; ++c) {
        ChannelRecord& ch = s.Channels[std::size_t(c)];
        // Gives 0, 65535, 32767 and 21845, so both ends of the 16-bit range are covered; the check
        // for c == 0 also avoids a division by zero.
        ch.Time = std::uint16_t(c == 0 ? 0 : 65535 / c);
        ch.Transient = c == 1;
        ch.DoublePress = c >= 2;
        ch.Description.assign(QString(200, QChar(u'Ą' + c)));
    }
    s.Identifier.assign(QString(255, QChar(u'Ś')));
    return s;
}

TEST(QelFile, EmptySheetIs26170BytesAndLoadsBackEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pusty.qel"));
    SettingsSheet empty;
    ASSERT_TRUE(QelFileWriter::write(path, empty));
    // 6 bytes of header, 704 remotes of 33, 4 channels of 24, then a bare 4-byte record header for
    // each of the 709 empty texts: 6 + 23232 + 96 + 2836 = 26170.
    EXPECT_EQ(QFile(path).size(), 26170);
    EXPECT_EQ(QelFileWriter::EmptySheetSize, 26170);

    // Starts from a full sheet, so a field that the load failed to reset would show up below.
    SettingsSheet loaded = busySheet();
    QelFileReader reader;
    ASSERT_TRUE(reader.read(path, loaded));
    EXPECT_EQ(reader.version(), 2);
    EXPECT_FALSE(reader.newerVersion());
    for (const RemoteRecord& r : loaded.Remotes)
        ASSERT_EQ(r, RemoteRecord()); // cleared: CopyLock 1, not marked
    for (const ChannelRecord& c : loaded.Channels)
        EXPECT_EQ(c, ChannelRecord()); // Time 5
    EXPECT_TRUE(loaded.Identifier.isEmpty());
}

TEST(QelFile, EveryFieldSurvivesASaveAndALoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nastawy.qel"));
    const SettingsSheet saved = busySheet();
    ASSERT_TRUE(QelFileWriter::write(path, saved));

    SettingsSheet loaded;
    QelFileReader reader;
    ASSERT_TRUE(reader.read(path, loaded));
    for (std::size_t i = 0; i < saved.Remotes.size(); ++i) {
        RemoteRecord expected = saved.Remotes[i];
        expected.Marked = 0;
        ASSERT_EQ(loaded.Remotes[i], expected) << "slot " << i;
    }
    EXPECT_EQ(loaded.Channels, saved.Channels);
    EXPECT_EQ(loaded.Identifier.length(), 255u);
    EXPECT_EQ(loaded.Identifier, saved.Identifier);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(QelFileWriter::toBytes(loaded), fileBytes(path));
}

TEST(QelFile, WriterLaysOutRecordsAsTheFormatSays)
{
    SettingsSheet s;
    s.Remotes[0].SerialWord = 0x40000005;
    s.Remotes[0].Counter = 0x1234;
    // The first button takes the lowest four bits, so {1, 2, 4, 8} is expected below as 0x8421.
    s.Remotes[0].ButtonChannels = {1, 2, 4, 8};
    s.Remotes[0].CopyLock = 0;
    s.Channels[3].Time = 0;
    s.Channels[3].Transient = 1;
    s.Channels[3].DoublePress = 7; // any non-zero is written as 1
    // The last slot's description is the last one before the channels' texts, which lets the tail
    // check below begin with it.
    s.Remotes[703].Description.assign(u"Ala");
    s.Identifier.assign(u"ID");
    const QByteArray bytes = QelFileWriter::toBytes(s);
    ASSERT_EQ(bytes.size(), 26170 + 3 + 2);

    QelBytes firstRemote;
    firstRemote.header().remote(0x40000005, 0x1234, 0x8421, 0, 0);
    EXPECT_EQ(bytes.left(firstRemote.bytes().size()), firstRemote.bytes());

    QelBytes lastChannel;
    lastChannel.record(0x8005, 4).u32(3).record(0, 2).u16(0).record(2, 1).u8(1).record(3, 1).u8(1);
    // The entries end at 6 + 23232 + 96 = 23334, so the last channel starts at 23310. Its 24 bytes
    // are 8 for the record header and index, then 6, 5 and 5 for the sub-records.
    const qsizetype channelsEnd = 6 + 704 * 33 + 4 * 24;
    EXPECT_EQ(bytes.mid(channelsEnd - 24, 24), lastChannel.bytes());

    QelBytes tail;
    tail.text(0x8003, "Ala").text(1, {}).text(1, {}).text(1, {}).text(1, {}).text(0x8004, "ID");
    EXPECT_TRUE(bytes.endsWith(tail.bytes()));
}

TEST(QelFile, FailedOpenForWritingLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plik"));
    // With a plain file standing where a folder is needed, the open fails whatever rights the test
    // runs with.
    writeBytes(blocker, "not a folder");
    const QString path = blocker + QStringLiteral("/nastawy.qel");
    QString error;
    EXPECT_FALSE(QelFileWriter::write(path, SettingsSheet(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: ")))
        << qPrintable(error);
    EXPECT_TRUE(error.endsWith(QStringLiteral(".\r\nNazwa pliku: ") + path)) << qPrintable(error);
    EXPECT_EQ(fileBytes(blocker), QByteArray("not a folder"));
}

#ifdef Q_OS_UNIX
// A write that fails half-way (here: the file-size limit) keeps the old file.
TEST(QelFile, FailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nastawy.qel"));
    writeBytes(path, "previous content");

    // The signal's default action would end the process; when it is ignored, the write past the
    // limit fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again. An empty sheet needs 26170 bytes, well over 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = QelFileWriter::write(path, SettingsSheet(), &error);
    // The limit holds for the whole process, so it is restored before any check can leave the
    // test.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("Nastąpił błąd podczas zapisywania pliku nastaw.\r\nOpis błędu: File too large.")))
        << qPrintable(error);
    EXPECT_TRUE(error.endsWith(QStringLiteral("\r\nNazwa pliku: ") + path)) << qPrintable(error);
    EXPECT_EQ(fileBytes(path), QByteArray("previous content"));
    // Hidden files are listed too, so a leftover temporary file would be noticed under any name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("nastawy.qel")});
}
#endif

TEST(QelFile, ReaderOverBytesMatchesReaderOverFile)
{
    const QByteArray bytes = QelFileWriter::toBytes(busySheet());
    SettingsSheet fromBytes;
    QelFileReader reader;
    // The name serves only as a label here; no such file exists on the disk.
    ASSERT_TRUE(reader.readData(bytes, QStringLiteral("x.qel"), fromBytes));
    EXPECT_EQ(QelFileWriter::toBytes(fromBytes), bytes);
}

} // namespace
