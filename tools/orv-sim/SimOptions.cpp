#include "SimOptions.h"

#include <QRegularExpression>

namespace {

bool parseProbability(const QString& text, double* out)
{
    bool ok = false;
    const double p = text.toDouble(&ok);
    if (!ok || !(p >= 0.0 && p <= 1.0))
        return false;
    *out = p;
    return true;
}

bool parseUnsigned(const QString& text, std::uint32_t* out)
{
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 0);
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    *out = std::uint32_t(v);
    return true;
}

} // namespace

QString SimOptions::usage()
{
    return QStringLiteral("usage: orv-sim [OPTIONS]\n"
                          "Simulates the QEL ORV programmer and receiver on a pseudo-terminal.\n"
                          "\n"
                          "  --link PATH        a symlink to the pty (replaced atomically)\n"
                          "  --memory FILE      the receiver's memory (7072 bytes)\n"
                          "  --qel FILE         the receiver's memory from a settings file\n"
                          "  --random SEED      random remotes and settings\n"
                          "  --version M.m      firmware version (default 2.7)\n"
                          "  --multi            a MULTI receiver\n"
                          "  --pin DDDDD        the receiver's PIN\n"
                          "  --pin-required     the receiver requires its PIN\n"
                          "  --wire-timing      each request and answer takes its time at 9600 baud\n"
                          "  --drop P           leave an E or S request unanswered with probability P\n"
                          "  --corrupt P        flip one bit of an answer with probability P\n"
                          "  --busy P           answer B with probability P\n"
                          "  --seed N           seed of the faults\n"
                          "  --save FILE        write the memory to FILE on exit\n"
                          "\n"
                          "Commands on stdin: press SERIAL BUTTON | unplug SECONDS | dump | status | quit\n"
                          "(the end of stdin quits too)\n");
}

bool SimOptions::parse(const QStringList& arguments, QString* error)
{
    auto need = [&](int& i, QString* value) {
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(arguments[i]);
            return false;
        }
        *value = arguments[++i];
        return true;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString value;
        if (arg == QLatin1String("--multi")) {
            multi = true;
        } else if (arg == QLatin1String("--pin-required")) {
            pinRequired = true;
        } else if (arg == QLatin1String("--wire-timing")) {
            wireTiming = true;
        } else if (arg == QLatin1String("--link")) {
            if (!need(i, &linkPath))
                return false;
        } else if (arg == QLatin1String("--memory")) {
            if (!need(i, &memoryFile))
                return false;
        } else if (arg == QLatin1String("--qel")) {
            if (!need(i, &qelFile))
                return false;
        } else if (arg == QLatin1String("--save")) {
            if (!need(i, &saveFile))
                return false;
        } else if (arg == QLatin1String("--random")) {
            std::uint32_t seed = 0;
            if (!need(i, &value))
                return false;
            if (!parseUnsigned(value, &seed)) {
                *error = QStringLiteral("--random needs a number, not '%1'").arg(value);
                return false;
            }
            randomSeed = seed;
        } else if (arg == QLatin1String("--seed")) {
            if (!need(i, &value))
                return false;
            if (!parseUnsigned(value, &faultSeed)) {
                *error = QStringLiteral("--seed needs a number, not '%1'").arg(value);
                return false;
            }
        } else if (arg == QLatin1String("--version")) {
            if (!need(i, &value))
                return false;
            static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
            const auto m = form.match(value);
            const int major = m.hasMatch() ? m.captured(1).toInt() : 0;
            const int minor = m.hasMatch() ? m.captured(2).toInt() : 0;
            // One nibble each on the wire; major 0 would mean "unknown".
            if (!m.hasMatch() || major < 1 || major > 15 || minor > 15) {
                *error = QStringLiteral("--version needs M.m with M 1..15 and m 0..15, not '%1'").arg(value);
                return false;
            }
            versionMajor = major;
            versionMinor = minor;
        } else if (arg == QLatin1String("--pin")) {
            if (!need(i, &value))
                return false;
            static const QRegularExpression digits(QStringLiteral("^\\d{5}$"));
            if (!digits.match(value).hasMatch()) {
                *error = QStringLiteral("--pin needs five digits");
                return false;
            }
            pin = value;
        } else if (arg == QLatin1String("--drop") || arg == QLatin1String("--corrupt") ||
                   arg == QLatin1String("--busy")) {
            if (!need(i, &value))
                return false;
            double* target = arg == QLatin1String("--drop")      ? &dropProbability
                             : arg == QLatin1String("--corrupt") ? &corruptProbability
                                                                 : &busyProbability;
            if (!parseProbability(value, target)) {
                *error = QStringLiteral("%1 needs a probability 0..1, not '%2'").arg(arg, value);
                return false;
            }
        } else {
            *error = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        }
    }
    const int sources = int(!memoryFile.isEmpty()) + int(!qelFile.isEmpty()) + int(randomSeed.has_value());
    if (sources > 1) {
        *error = QStringLiteral("give at most one of --memory, --qel and --random");
        return false;
    }
    return true;
}
