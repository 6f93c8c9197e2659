#include "cli/LinkPin.h"

#include <QFile>

#include "core/edit/ReceiverLimits.h"

namespace LinkPin {

namespace {

// The first line of a PIN file; a PIN file needs no more than a few bytes.
bool readFirstLine(const QString& path, QString* line, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *line = QString::fromUtf8(file.readLine(64)).trimmed();
    return true;
}

} // namespace

bool load(const QString& pinFile, std::optional<QString>* pin, QString* error)
{
    pin->reset();
    QString text;
    QString source;
    if (!pinFile.isEmpty()) {
        QString why;
        if (!readFirstLine(pinFile, &text, &why)) {
            *error = QStringLiteral("cannot read the PIN file %1: %2").arg(pinFile, why);
            return false;
        }
        source = QStringLiteral("the PIN file %1").arg(pinFile);
    } else if (qEnvironmentVariableIsSet("CORVALD_PIN")) {
        text = qEnvironmentVariable("CORVALD_PIN").trimmed();
        source = QStringLiteral("CORVALD_PIN");
    } else {
        return true;
    }
    if (!ReceiverLimits::isPin(text)) {
        *error = QStringLiteral("the PIN in %1 is not five digits").arg(source);
        return false;
    }
    *pin = text;
    return true;
}

bool loadNew(const QString& newPinFile, QString* pin, QString* error)
{
    QString text;
    QString why;
    if (!readFirstLine(newPinFile, &text, &why)) {
        *error = QStringLiteral("cannot read the new PIN file %1: %2").arg(newPinFile, why);
        return false;
    }
    // The receiver keeps five digits: anything else would be cut or refused.
    if (!ReceiverLimits::isPin(text)) {
        *error = QStringLiteral("the new PIN in %1 is not five digits").arg(newPinFile);
        return false;
    }
    // Five digits leave only the all-zeros rule of a new PIN to break.
    if (ReceiverLimits::checkNewPin(text, text) == ReceiverLimits::PinProblem::AllZeros) {
        *error =
            QStringLiteral("the new PIN in %1 is all zeros, which the receiver cannot use").arg(newPinFile);
        return false;
    }
    *pin = text;
    return true;
}

} // namespace LinkPin
