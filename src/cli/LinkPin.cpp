#include "cli/LinkPin.h"

#include <QFile>

namespace LinkPin {

namespace {

bool fiveDigits(const QString& text)
{
    if (text.size() != 5)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool load(const QString& pinFile, std::optional<QString>* pin, QString* error)
{
    pin->reset();
    QString text;
    QString source;
    if (!pinFile.isEmpty()) {
        QFile file(pinFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the PIN file %1: %2").arg(pinFile, file.errorString());
            return false;
        }
        // The first line; a PIN file needs no more than a few bytes.
        text = QString::fromUtf8(file.readLine(64)).trimmed();
        source = QStringLiteral("the PIN file %1").arg(pinFile);
    } else if (qEnvironmentVariableIsSet("CORVALD_PIN")) {
        text = qEnvironmentVariable("CORVALD_PIN").trimmed();
        source = QStringLiteral("CORVALD_PIN");
    } else {
        return true;
    }
    if (!fiveDigits(text)) {
        *error = QStringLiteral("the PIN in %1 is not five digits").arg(source);
        return false;
    }
    *pin = text;
    return true;
}

} // namespace LinkPin
