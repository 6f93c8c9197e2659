#pragma once

#include <QString>

#include <cstring>

// The C library's text for an errno value. Qt's own error text takes the
// number as the system's error code, which on Windows is another table
// (errno 28, no space left, would read "Out of paper").
inline QString errnoText(int code)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(std::strerror(code));
#else
    return qt_error_string(code);
#endif
}
