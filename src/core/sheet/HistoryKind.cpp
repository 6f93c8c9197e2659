#include "core/sheet/HistoryKind.h"

QString historyDescription(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::EmptySheet:
        return QStringLiteral("Pusty arkusz");
    case HistoryKind::WholeRead:
        return QStringLiteral("Odczytanie całej pamięci odbiornika");
    case HistoryKind::PinChange:
        return QStringLiteral("Zmiana kodu PIN odbiornika");
    case HistoryKind::GlobalCopyLock:
        return QStringLiteral("Globalna blokada kopiowania");
    case HistoryKind::AdminCopyLock:
        return QStringLiteral("Administracyjna blokada kopiowania");
    case HistoryKind::ChannelEdit:
        return QStringLiteral("Edycja kanału");
    case HistoryKind::RemoteEntry:
        return QStringLiteral("Wpisanie pilota");
    case HistoryKind::RemoteEdit:
        return QStringLiteral("Edycja pilota");
    case HistoryKind::RemoteDelete:
        return QStringLiteral("Usunięcie pilota");
    case HistoryKind::RemoteRead:
        return QStringLiteral("Odczytanie pilota z EEPROM");
    case HistoryKind::RemoteCut:
        return QStringLiteral("Wycięty pilot z arkusza");
    case HistoryKind::RemotePaste:
        return QStringLiteral("Wklejony pilot do arkusza");
    case HistoryKind::ClearSheet:
        return QStringLiteral("Wymazanie arkusza");
    case HistoryKind::Compaction:
        return QStringLiteral("Kompaktowanie arkusza pilotów");
    case HistoryKind::Rename:
        return QStringLiteral("Zmiana nazwy odbiornika");
    case HistoryKind::FileLoad:
        return QStringLiteral("Ładowanie arkusza z pliku");
    case HistoryKind::DescriptionSearch:
        return QStringLiteral("Wyszukiwanie opisu do nastaw");
    case HistoryKind::RemoteSwap:
        return QStringLiteral("Zmiana pilotów miejscami");
    }
    return {};
}
