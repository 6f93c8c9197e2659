#pragma once

#include <QString>

// The receiver's firmware version, as its version answer tells it.
struct FirmwareVersion
{
    int Major = 0; // 0 = not known yet
    int Minor = 0;
    bool known() const { return Major != 0; }
};

// "2.7", "2.7-MULTI" for a MULTI receiver; empty while the version is not known.
inline QString versionText(FirmwareVersion version, bool multi)
{
    if (!version.known())
        return {};
    return QStringLiteral("%1.%2%3")
        .arg(version.Major)
        .arg(version.Minor)
        .arg(multi ? QStringLiteral("-MULTI") : QString());
}
