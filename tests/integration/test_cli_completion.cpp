// The bash completion of corvald-cli (resources/completion/corvald-cli),
// sourced alone into a bash as bash-completion would load it: commands,
// each command's options, values and the files where a file is expected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Bash is started in another working directory, so a relative CORVALD_TEST_DATA would not lead to
// the script.
const QString Script = QStringLiteral(CORVALD_TEST_DATA "/../../resources/completion/corvald-cli");

// The completions of the last word of words, sorted; run in folder with the
// given CORVALD_PORTS.
QStringList complete(const QStringList& words, const QString& folder, const QString& ports = {})
{
    QProcess bash;
    bash.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set even when ports is empty, so that a CORVALD_PORTS in the developer's own environment
    // does not reach the script.
    env.insert(QStringLiteral("CORVALD_PORTS"), ports);
    bash.setProcessEnvironment(env);
    // After -c and its command, bash takes the next argument as $0, here the script to source, and
    // the rest as "$@". The words corvald-cli and sh thus give COMP_WORDS two entries and
    // COMP_CWORD 1, the index of the last. The quotes around $@ keep an empty last word, which
    // asks for everything that fits there.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"),
                           QStringLiteral("source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && "
                                          "_corvald_cli && printf '%s\\n' \"${COMPREPLY[@]}\""),
                           Script} +
                   words);
    // A failure comes back as a single odd entry, so the caller's comparison fails and shows what
    // bash wrote to stderr.
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed: %1)").arg(QString::fromUtf8(bash.readAllStandardError()))};
    // printf writes one empty line when COMPREPLY has no entries; skipping empty parts turns that
    // into an empty list. Duplicates stay in, so a completion offered twice fails the comparison.
    QStringList got = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order is case-sensitive with capitals first, so an expected list must put B.QEL before
    // a.qel.
    got.sort();
    return got;
}

} // namespace

TEST(CliCompletion, CompletesCommandsOptionsValuesAndFiles)
{
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        GTEST_SKIP() << "no bash";
    ASSERT_TRUE(QFile::exists(Script)) << qPrintable(Script);
    QTemporaryDir dir;
    // The files stay empty, as the cases turn on names alone. B.QEL checks that the case of an
    // extension does not matter, notes.txt must not appear among settings files, and link later
    // stands for a port.
    for (const char* name : {"a.qel", "B.QEL", "x.json", "l.lng", "r.pdf", "notes.txt", "link", "l.csv"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    // An option already on the line is not offered again, as --verify after receiver write shows.
    // In a comma list only the last item is completed and the text before it is kept: serials,co
    // gives serials,counters.
    const struct
    {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{"corvald-cli", "sh"}, {"sheet"}},
        {{"corvald-cli", "receiver", "s"}, {"security"}},
        {{"corvald-cli", "sheet", "d"}, {"diff"}},
        {{"corvald-cli", "sheet", "diff", "a.qel", ""}, {"B.QEL", "a.qel", "sub"}},
        {{"corvald-cli", "receiver", "diff", "a.qel", "--j"}, {"--json"}},
        {{"corvald-cli", "sheet", "diff", "a.qel", "--i"}, {"--ignore-counters"}},
        {{"corvald-cli", "sheet", "show", ""}, {"B.QEL", "a.qel", "sub"}},
        {{"corvald-cli", "sheet", "show", "a.qel", "--"}, {"--help", "--json", "--version"}},
        {{"corvald-cli", "sheet", "import", ""}, {"-", "sub", "x.json"}},
        {{"corvald-cli", "sheet", "import", "x.json", ""}, {"B.QEL", "a.qel", "sub"}},
        {{"corvald-cli", "receiver", "write", "a.qel", "--verify", "--"},
         {"--backup", "--help", "--pin-file", "--port", "--version"}},
        {{"corvald-cli", "receiver", "security", "--admin-lock", ""}, {"off", "on"}},
        {{"corvald-cli", "receiver", "read", "--pin-file", "n"}, {"notes.txt"}},
        {{"corvald-cli", "search", "--criteria", "serials,co"}, {"serials,copy-locks", "serials,counters"}},
        {{"corvald-cli", "language", "check", ""}, {"l.lng", "sub"}},
        {{"corvald-cli", "sheet", "report", "a.qel", "--pdf", ""}, {"r.pdf", "sub"}},
        {{"corvald-cli", "sheet", "import-csv", "a.qel", ""}, {"l.csv", "sub"}},
        {{"corvald-cli", "sheet", "import-csv", "a.qel", "l.csv", "--into", ""}, {"free", "slots"}},
        {{"corvald-cli", "sheet", "export", "a.qel", "--separator", ""}, {",", ";", "tab"}},
        {{"corvald-cli", "jo"}, {"journal"}},
        {{"corvald-cli", "journal", "--"},
         {"--file", "--help", "--identifier", "--json", "--since", "--version"}},
        {{"corvald-cli", "ports", "--port", "/dev/x", "--port", dir.filePath("li")}, {dir.filePath("link")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.words.join(u' ')));
        EXPECT_EQ(complete(c.words, dir.path()), c.expected);
    }
    // A port named in CORVALD_PORTS that exists is offered, once.
    const QStringList ports =
        complete({"corvald-cli", "receiver", "info", "--port", ""}, dir.path(),
                 dir.filePath(QStringLiteral("link")) + u':' + dir.filePath(QStringLiteral("gone")));
    // Counting one entry leaves room for other ports the machine may offer.
    EXPECT_EQ(ports.count(dir.filePath(QStringLiteral("link"))), 1) << qPrintable(ports.join(u' '));
    EXPECT_FALSE(ports.join(u' ').contains(QStringLiteral("gone")));
}
