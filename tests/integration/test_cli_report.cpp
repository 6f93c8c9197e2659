// corvald-cli sheet report, run as a process with no display: the PDF of a
// full sheet page by page, and the files it cannot read or write.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"

namespace {

// Checks the sheet report command from outside: writes .qel files into a temporary folder, runs
// corvald-cli on them as a separate process and reads the PDF back with poppler's pdfinfo and
// pdftotext. Each process goes through run, which hands back the exit code and both output streams
// as one value. The tests compare the page texts with what fullSheet, or the test itself, put in
// the sheet, so a change to those values has to be followed in the expected strings and counts.
struct CliRun
{
    // Stays at -1 when the program did not start, and run also puts -1 here after a crash, so
    // neither can pass for exit code 0.
    int code = -1;
    QString out;
    QString err;
};

// Runs a program as a user's shell would, with no display and no platform
// chosen for Qt.
CliRun run(const QString& program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit these from the test runner, and a display present on a
    // desktop would hide a command that fails without one.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(60000))
        return {};
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

CliRun cli(const QStringList& args)
{
    // CORVALD_BIN_DIR has to expand to a string literal: the compiler joins it with the program
    // name that follows.
    return run(QStringLiteral(CORVALD_BIN_DIR "/corvald-cli"), args);
}

class CliReport : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

// Every slot occupied, a few descriptions long enough to wrap.
SettingsSheet fullSheet()
{
    SettingsSheet sheet;
    for (int slot = 0; slot < SettingsSheet::RemoteCount; ++slot) {
        RemoteRecord& r = sheet.Remotes[std::size_t(slot)];
        // The flag is set for slots 0, 100, up to 700, and the report prints it as (M); slot 0
        // puts it on the first page.
        r.SerialWord = SerialWord::make(std::uint32_t(500000 + slot), slot % 100 == 0);
        r.ButtonChannels = {std::uint16_t(slot % 16), 0, 5, 15};
        r.CopyLock = slot % 2;
        // The remainder 7 picks slots 7, 57, up to 657, which makes 14 long descriptions. Slots 1
        // and 703 must stay among the short ones, because the first-page and last-page checks look
        // for "Mieszkanie 2" and "Mieszkanie 704", counted from 1.
        r.Description.assign(slot % 50 == 7
                                 ? QStringLiteral("Pilot %1: opis długi na tyle, że w kolumnie opisu "
                                                  "zajmuje kilka wierszy tabeli raportu")
                                       .arg(slot + 1)
                                 : QStringLiteral("Mieszkanie %1 – Zażółć gęślą jaźń").arg(slot + 1));
    }
    sheet.Channels[1].DoublePress = 1;
    sheet.Channels[2].Transient = 1;
    sheet.Channels[3].Time = 0;
    sheet.Channels[0].Description.assign(QStringLiteral("Brama wjazdowa"));
    return sheet;
}

TEST_F(CliReport, AFullSheetGivesPagesWithTheirFootersAndTheTableHeaderOnEach)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils (scripts/setup installs them) are missing";
    QString error;
    ASSERT_TRUE(QelFileWriter::write(path("full.qel"), fullSheet(), &error)) << qPrintable(error);

    const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("report"), path("full.qel"),
                          QStringLiteral("--pdf"), path("full.pdf")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.isEmpty());

    const CliRun info = run(pdfinfo, {path("full.pdf")});
    ASSERT_EQ(info.code, 0) << qPrintable(info.err);
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title:\\s+Wydruk arkusza nastaw ORV"))))
        << qPrintable(info.out);
    // A4 in points: 210 mm is 595.28 and 297 mm is 841.89. The width may carry a fraction, the
    // height has to read 842.
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842"))))
        << qPrintable(info.out);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    ASSERT_TRUE(pages.hasMatch());
    const int pageCount = pages.captured(1).toInt();
    EXPECT_GE(pageCount, 10); // 704 rows of at least 4 mm on 277-mm pages

    const CliRun text = run(pdftotext, {QStringLiteral("-layout"), path("full.pdf"), QStringLiteral("-")});
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // page. If it stayed, the size would be one more than pdfinfo's count.
    QStringList pageTexts = text.out.split(u'\f');
    if (pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    ASSERT_EQ(pageTexts.size(), pageCount);
    const QRegularExpression footer(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    for (int page = 0; page < pageCount; ++page) {
        const QString& t = pageTexts.at(page);
        EXPECT_TRUE(t.contains(QStringLiteral("Strona: %1").arg(page + 1))) << page + 1;
        EXPECT_TRUE(t.contains(footer)) << page + 1;
        // The remote table goes on over the pages, its header at the top of each.
        if (t.contains(QStringLiteral("Mieszkanie"))) {
            // "Mieszkanie" marks a page with remote rows; a page that has just the channel table
            // need not repeat the remote table's header.
            EXPECT_TRUE(t.contains(QStringLiteral("Opis pilota")) && t.contains(QStringLiteral("Blok.")))
                << page + 1;
        }
    }
    const QString& first = pageTexts.first();
    EXPECT_TRUE(first.contains(QStringLiteral("Arkusz Nastaw QEL ORV")));
    EXPECT_TRUE(first.contains(QStringLiteral("Ustawienia pilotów")));
    EXPECT_TRUE(first.contains(QStringLiteral("(M)")) && first.contains(QStringLiteral("500000")));
    EXPECT_TRUE(first.contains(QStringLiteral("Mieszkanie 2 – Zażółć gęślą jaźń")));
    const QString all = pageTexts.join(QString());
    // A short description has to come out on one text line: if the column were narrow enough to
    // wrap this phrase, it would be broken and the count would fall below 690.
    EXPECT_EQ(all.count(QStringLiteral("Zażółć gęślą jaźń")), 704 - 14); // 14 long descriptions
    const QString& last = pageTexts.last();
    EXPECT_TRUE(last.contains(QStringLiteral("Mieszkanie 704")));
    EXPECT_TRUE(last.contains(QStringLiteral("Ustawienia kanałów")));
    EXPECT_TRUE(last.contains(QStringLiteral("Brama wjazdowa")));
    EXPECT_TRUE(last.contains(QStringLiteral("Tryb chwilowy")));
    EXPECT_TRUE(last.contains(QStringLiteral("Bistabilny")));
}

TEST_F(CliReport, TheFirstPageNamesTheReceiverAndPrintsLongSerialsWhole)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils (scripts/setup installs them) are missing";
    SettingsSheet sheet;
    sheet.Identifier.assign(QStringLiteral("Osiedle Słoneczne, brama B"));
    sheet.Remotes[0].SerialWord = SerialWord::make(230771902, false);
    // The largest serial together with the flag gives a wide cell, (M) 268435455, where the number
    // is 2^28 - 1.
    sheet.Remotes[1].SerialWord = SerialWord::make(SerialWord::SerialMask, true);
    ASSERT_TRUE(QelFileWriter::write(path("long.qel"), sheet, nullptr));
    const CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("report"), path("long.qel"),
                          QStringLiteral("--pdf"), path("long.pdf")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);

    const CliRun text = run(pdftotext, {QStringLiteral("-layout"), path("long.pdf"), QStringLiteral("-")});
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    const QStringList lines = text.out.split(u'\n');
    // Gives the index of the first line holding the text, or -1. Comparing two indexes checks the
    // order down the page; -1 must be ruled out before indexing lines with the result.
    auto lineWith = [&lines](const QString& needle) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(needle))
                return int(i);
        return -1;
    };
    // (From after the "fi" that the font draws as one glyph.)
    const int identifier = lineWith(QStringLiteral("kator odbiornika QEL ORV: Osiedle Słoneczne, brama B"));
    EXPECT_GE(identifier, 0) << qPrintable(text.out);
    EXPECT_LT(lineWith(QStringLiteral("Arkusz Nastaw QEL ORV")), identifier);
    // MultilineOption lets ^ match at the start of a line, so slot number 1 must open the row. The
    // space required after the last digit shows that the serial was not run into the next column.
    EXPECT_TRUE(text.out.contains(
        QRegularExpression(QStringLiteral("^\\s*1\\s+230771902\\s"), QRegularExpression::MultilineOption)))
        << qPrintable(text.out);
    EXPECT_GE(lineWith(QStringLiteral("(M) 268435455")), 0) << qPrintable(text.out);
    // The button columns are told apart, on the header's one line.
    const int header = lineWith(QStringLiteral("Przyc. 1"));
    ASSERT_GE(header, 0) << qPrintable(text.out);
    EXPECT_TRUE(lines.at(header).contains(
        QRegularExpression(QStringLiteral("Przyc\\. 1\\s+Przyc\\. 2\\s+Przyc\\. 3\\s+Przyc\\. 4"))))
        << qPrintable(lines.at(header));
}

TEST_F(CliReport, FilesItCannotReadOrWrite)
{
    // A settings file that cannot be read: the reader's text, and no PDF.
    CliRun r = cli({QStringLiteral("sheet"), QStringLiteral("report"), path("missing.qel"),
                    QStringLiteral("--pdf"), path("out.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(path("missing.qel"))) << qPrintable(r.err);
    EXPECT_FALSE(QFile::exists(path("out.pdf")));

    // An OUT that cannot be written is named, and nothing is left of it.
    ASSERT_TRUE(QelFileWriter::write(path("sheet.qel"), SettingsSheet(), nullptr));
    // Two ways for OUT to be impossible: its folder does not exist, or the path is itself an
    // existing folder.
    for (const QString& out : {path("no-such-folder/out.pdf"), m_dir.path()}) {
        r = cli({QStringLiteral("sheet"), QStringLiteral("report"), path("sheet.qel"),
                 QStringLiteral("--pdf"), out});
        EXPECT_EQ(r.code, 1) << qPrintable(out);
        EXPECT_TRUE(r.err.contains(QStringLiteral("corvald-cli: cannot write %1").arg(out)))
            << qPrintable(r.err);
    }
    EXPECT_FALSE(QDir(path("no-such-folder")).exists());
    // The list covers the first run as well: neither out.pdf nor a half-written file may lie
    // beside the one input.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.qel")});

    // Without --pdf the command says how to use it.
    r = cli({QStringLiteral("sheet"), QStringLiteral("report"), path("sheet.qel")});
    EXPECT_EQ(r.code, 64);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--pdf"))) << qPrintable(r.err);
}

} // namespace
