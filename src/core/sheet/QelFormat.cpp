#include "core/sheet/QelFormat.h"

// Texts are joined rather than filled with arg(), so a path or a system text
// holding "%1" cannot change them.
namespace QelFormat {

QString noErrorText()
{
    return QStringLiteral("No error");
}

QString withFileName(const QString& text, const QString& path)
{
    return text + QStringLiteral("\r\nNazwa pliku: ") + path;
}

QString openFailed(const QString& detail)
{
    return QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: :") + detail + u'.';
}

QString openFailedForWriting(const QString& detail)
{
    return QStringLiteral("Błąd otwierania pliku.\r\nOpis błędu: ") + detail + u'.';
}

QString formatUnreadable(const QString& detail)
{
    return QStringLiteral("Błąd wczytywania formatu pliku.\r\nOpis błędu: :") + detail + u'.';
}

QString unknownVersion(std::uint16_t version)
{
    return QStringLiteral("Nierozpoznana wersja pliku (") + QString::number(version) + QStringLiteral(").");
}

QString unexpectedError(const QString& detail)
{
    return QStringLiteral("Niespodziewany błąd.\r\nOpis błędu: ") + detail + u'.';
}

QString unexpectedEnd(const QString& detail)
{
    return QStringLiteral("Niespodziewany koniec pliku.\r\nOpis błędu: ") + detail + u'.';
}

QString unexpectedData()
{
    return QStringLiteral("Niespodziewane dane.");
}

QString readWriteFailed(const QString& detail)
{
    return QStringLiteral("Nastąpił błąd podczas czytania pliku nastaw.\r\nOpis błędu: ") + detail + u'.';
}

QString descriptionTooLong()
{
    return QStringLiteral("Zbyt długi opis arkusza");
}

QString channelDescriptionTooLong()
{
    return QStringLiteral("Zbyt długi opis kanału");
}

QString identifierTooLong()
{
    return QStringLiteral("Zbyt długa nazwa kanału");
}

QString identifierReadFailed(const QString& detail)
{
    return QStringLiteral("Wystąpił błąd\nPrzybliżony opis: ") + detail;
}

QString skippedRecordCut(std::uint16_t tag, const QString& detail)
{
    return QStringLiteral("Niespodziewany koniec pliku w pomijanej pozycji: ") + QString::number(tag) +
           QStringLiteral(".\r\nOpis błędu: ") + detail + u'.';
}

QString closeFailed(const QString& detail)
{
    return QStringLiteral("Błąd zamykania pliku.\r\nOpis błędu: ") + detail + u'.';
}

} // namespace QelFormat
