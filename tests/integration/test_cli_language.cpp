// corvald-cli language: the template is the generated Polski.lng and the
// built-in table; the check names what a translator got wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "core/language/LanguageFile.h"
#include "core/language/LanguageTable.h"
#include "support/SimProcess.h"

namespace {

// Runs the language commands and holds their output against LanguageFile and LanguageTable, the
// built-in lines. The check tests with faults take the template's lines, cut or replace some,
// write the result to a temporary directory and compare the reported problems. Exit code 0 stands
// for a file with nothing wrong or with only optional lines missing, 2 for a problem or an
// unreadable file, 64 for wrong usage. Reported line numbers count from 1 and the lists here from
// 0, so line n is at index n - 1.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The file closes when it goes out of scope, so a command started after the return reads the
    // complete content.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(CliLanguage, TemplateIsTheShippedPolishFileAndChecksClean)
{
    const CliRun run = runCli({QStringLiteral("language"), QStringLiteral("template")});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, LanguageFile().toBytes());
    const QString polish = QStringLiteral(CORVALD_BIN_DIR "/Polski.lng");
    // Both comparisons are byte for byte, so a change to the built-in lines also needs a newly
    // generated Polski.lng.
    EXPECT_EQ(contents(polish), run.out);

    const CliRun check = runCli({QStringLiteral("language"), QStringLiteral("check"), polish});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    EXPECT_TRUE(check.out.isEmpty());
}

// The shipped translation keeps every line where the template has it (the
// keys agree), is plain ASCII in CR LF lines, and passes the check.
TEST(CliLanguage, EnglishKeepsTheTemplateLinesAndChecksClean)
{
    const QString english = QStringLiteral(CORVALD_BIN_DIR "/English.lng");
    const QByteArray bytes = contents(english);
    // contents() gives an empty array for a file it cannot open; stopping here names the path
    // instead of reporting a mismatch of line counts.
    ASSERT_FALSE(bytes.isEmpty()) << "no " << english.toStdString();
    // Splitting at LF leaves the CR on each line and, after the final LF, one empty element. That
    // element is why the loop below stops one short of the size.
    const QList<QByteArray> lines = bytes.split('\n');
    const QList<QByteArray> keys = LanguageFile().toBytes().split('\n');
    ASSERT_EQ(lines.size(), keys.size());
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[61],
              "062 message, connection, at most 62|Could not disconnect from the selected COM port.\r");
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        EXPECT_TRUE(line.endsWith('\r')) << "line " << i + 1;
        // The key is everything before the first bar, such as "062 message, connection, at most
        // 62". Number, place and limit must agree, while the text after the bar is free.
        EXPECT_EQ(line.left(line.indexOf('|')), keys[i].left(keys[i].indexOf('|'))) << "line " << i + 1;
        EXPECT_TRUE(
            std::all_of(line.begin(), line.end(), [](char c) { return c == '\r' || (c >= ' ' && c < 127); }))
            << "line " << i + 1;
    }

    const CliRun check = runCli({QStringLiteral("language"), QStringLiteral("check"), english});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    EXPECT_TRUE(check.out.isEmpty());
}

TEST(CliLanguage, CheckListsFormatsLongLinesAndMissingLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("English.lng"));
    QList<QByteArray> lines = LanguageFile().toBytes().split('\n').mid(0, 300);
    lines[2] = "003 message|Channel %s\r";
    lines[29] = "030 message|A header far too long for its cell\r";
    ASSERT_TRUE(writeFile(path, lines.join('\n') + '\n'));

    const CliRun run = runCli({QStringLiteral("language"), QStringLiteral("check"), path});
    EXPECT_EQ(run.exitCode, 2);
    const QList<QByteArray> out = run.out.trimmed().split('\n');
    // Two faulty lines come first, then the missing ones: 301 to 476 are required, which makes
    // 176, and those past the fixed list are optional. Trimming removes the last newline, which
    // would otherwise add an empty element to the count.
    ASSERT_EQ(out.size(), 2 + 176 + LanguageTable::Count - LanguageTable::FixedCount) << run.out.constData();
    const QByteArray prefix = path.toUtf8() + ':';
    EXPECT_EQ(out[0], prefix + "3: 003 message, channel editor, at most 33: conversions %s differ from the "
                               "built-in %i");
    // The 34 characters are those after the bar; the CR is not counted.
    EXPECT_EQ(
        out[1],
        prefix +
            "30: 030 message, main window, at most 22: 34 characters, more than the 22 its text can hold");
    // From here line n is at index n - 299, so 476 is at 177 and 477 at 178, either side of the
    // border between required and optional.
    EXPECT_EQ(out[2], prefix + "301: 301 TEditChannelForm: missing");
    EXPECT_EQ(out[177], prefix + "476: 476 TMainForm.ButtonScrollEvents: missing");
    EXPECT_EQ(out[178], prefix + "477: 477 TMainForm.MainMenuUpdate: missing (optional)");
}

// A file that ends with the fixed list, as every translation made before the
// added texts does, is clean: the added lines are listed, as optional. A
// problem on an added line that is there counts as any other.
TEST(CliLanguage, AddedLinesAreOptionalButCheckedWhenThere)
{
    QTemporaryDir dir;
    const QList<QByteArray> all = LanguageFile().toBytes().split('\n');
    const struct
    {
        const char* name;
        int lines;
        // Keyed by line number from 1; the text has no CR because the loop adds it.
        QMap<int, QByteArray> replaced;
        int exitCode;
        QByteArray firstProblem;
        // Lines of output, which include the missing optional ones even where the exit code is 0.
        int problems;
    } cases[] = {
        {"fixed",
         476,
         {},
         0,
         "477: 477 TMainForm.MainMenuUpdate: missing (optional)",
         LanguageTable::Count - 476},
        {"some added",
         500,
         {},
         0,
         "501: 501 TRaportForm.frxPreview name: missing (optional)",
         LanguageTable::Count - 500},
        {"added format",
         LanguageTable::Count,
         {{518, "518 message|%s files"}},
         2,
         "518: 518 message, search windows, at most 40: conversions %s differ from the built-in %i",
         1},
        {"added too long",
         520,
         {{513, "513|" + QByteArray(40, 'x')}},
         2,
         "513: 513 message, history, at most 39: 40 characters, more than the 39 its text can hold",
         1 + LanguageTable::Count - 520},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name) + QStringLiteral(".lng"));
        QByteArray bytes;
        for (int n = 1; n <= c.lines; ++n)
            bytes += (c.replaced.contains(n) ? c.replaced[n] + '\r' : all[n - 1]) + '\n';
        ASSERT_TRUE(writeFile(path, bytes));
        const CliRun run = runCli({QStringLiteral("language"), QStringLiteral("check"), path});
        const QList<QByteArray> out = run.out.trimmed().split('\n');
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.out.constData();
        EXPECT_EQ(out.size(), c.problems) << c.name << run.out.constData();
        EXPECT_EQ(out.first(), path.toUtf8() + ':' + c.firstProblem) << c.name;
    }
}

TEST(CliLanguage, UnreadableFileAndBadArguments)
{
    const CliRun missing =
        runCli({QStringLiteral("language"), QStringLiteral("check"), QStringLiteral("/nonexistent/x.lng")});
    // The same code as for a file with problems, so only the message on stderr tells the two
    // apart.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.startsWith("corvald-cli: language check: cannot open"))
        << missing.err.constData();
    // An endless input is refused at once, naming the file.
    const CliRun endless =
        runCli({QStringLiteral("language"), QStringLiteral("check"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_EQ(endless.err, "corvald-cli: language check: /dev/zero: file too large (more than 4 MB)\n");
    EXPECT_EQ(runCli({QStringLiteral("language"), QStringLiteral("check")}).exitCode, 64);
    EXPECT_EQ(runCli({QStringLiteral("language"), QStringLiteral("translate")}).exitCode, 64);
}

} // namespace
