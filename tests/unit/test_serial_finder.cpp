// Finding a remote across settings files: which files and slots hold a
// serial number, in the walk's order, what it says of each, and the files
// it could not read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "core/search/SerialFinder.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

// Checks the two halves of a search by serial: text is parsed into a number, with 0 for what is
// not a usable serial, and a finder built with such a number walks a folder tree. The walk test
// first writes three sheets and one broken file to a temporary folder, then runs the finder, and
// only then compares the hits, the errors and the file count.
TEST(SerialFinder, ParsesWhatTheUserTypes)
{
    // The upper bound is exact: 268435455 (2^28 - 1) passes and the next number gives 0. The (M)
    // prefix is taken in either case, but digits must follow it. The last row is a digit in
    // Unicode, yet not an ASCII one, and is refused.
    const struct
    {
        const char* text;
        std::uint32_t serial;
    } cases[] = {{"2311458", 2311458},
                 {" (M) 2311458 ", 2311458},
                 {"(m)7", 7},
                 {"268435455", 268435455},
                 {"268435456", 0},
                 {"", 0},
                 {"12a", 0},
                 {"-5", 0},
                 {"1234567890", 0},
                 {"(M)", 0},
                 {"٣", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SerialFinder::parse(QString::fromUtf8(c.text)), c.serial) << c.text;
}

TEST(SerialFinder, ListsEverySlotHoldingTheSerialInWalkOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QString& identifier,
                     QList<std::pair<int, std::uint32_t>> remotes) {
        auto sheet = std::make_unique<SettingsSheet>();
        sheet->Identifier.assign(identifier);
        for (auto [slot, word] : remotes) {
            sheet->Remotes[std::size_t(slot)].SerialWord = word;
            sheet->Remotes[std::size_t(slot)].Description.assign(QStringLiteral("slot %1").arg(slot + 1));
        }
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        ASSERT_TRUE(QelFileWriter::write(dir.filePath(name), *sheet));
    };
    // Both slots belong to serial 555 and each gives a hit of its own, though the second word is
    // made with the flag set. The hit keeps the word as stored.
    write(QStringLiteral("2024/brama.qel"), QStringLiteral("Brama"),
          {{4, 555}, {9, SerialWord::make(555, true)}});
    write(QStringLiteral("2025/garaz.qel"), QStringLiteral("Garaż"), {{0, 556}});
    write(QStringLiteral("2025/osiedle.QEL"), QStringLiteral("Osiedle"), {{703, 555}});
    QFile broken(dir.filePath(QStringLiteral("2025/zepsuty.qel")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a settings file");
    broken.close();

    SerialFinder finder(555);
    ASSERT_TRUE(finder.run({dir.path()}));
    ASSERT_EQ(finder.hits().size(), 3);
    EXPECT_TRUE(finder.hits()[0].path.endsWith(QLatin1String("2024/brama.qel")));
    EXPECT_EQ(finder.hits()[0].slot, 4);
    EXPECT_EQ(finder.hits()[0].identifier, QStringLiteral("Brama"));
    EXPECT_EQ(finder.hits()[0].description, QStringLiteral("slot 5"));
    EXPECT_TRUE(finder.hits()[0].modified.isValid());
    EXPECT_EQ(finder.hits()[1].serialWord, SerialWord::make(555, true));
    EXPECT_EQ(finder.hits()[2].identifier, QStringLiteral("Osiedle"));
    EXPECT_EQ(finder.hits()[2].slot, 703);
    ASSERT_EQ(finder.errors().size(), 1);
    EXPECT_TRUE(finder.errors()[0].path.endsWith(QLatin1String("zepsuty.qel")));
    // The broken file is counted too: three sheets and one error make 4.
    EXPECT_EQ(finder.filesRead(), 4);

    SerialFinder none(999);
    ASSERT_TRUE(none.run({dir.path()}));
    EXPECT_TRUE(none.hits().isEmpty());
}
