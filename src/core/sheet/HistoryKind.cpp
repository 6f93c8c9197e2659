/*
 * Gives each kind of history step its menu wording by looking up a fixed text number.
 */
#include "core/sheet/HistoryKind.h"
#include "core/language/Texts.h"

QString historyDescription(HistoryKind kind)
{
    // There is no default label, so compilers that check switches over enums can warn when a new
    // kind has no text.
    switch (kind) {
    case HistoryKind::EmptySheet:
        return Texts::text(435);
    case HistoryKind::WholeRead:
        return Texts::text(446);
    case HistoryKind::PinChange:
        return Texts::text(447);
    case HistoryKind::GlobalCopyLock:
        return Texts::text(448);
    case HistoryKind::AdminCopyLock:
        return Texts::text(449);
    case HistoryKind::ChannelEdit:
        return Texts::text(450);
    case HistoryKind::RemoteEntry:
        return Texts::text(451);
    case HistoryKind::RemoteEdit:
        return Texts::text(452);
    case HistoryKind::RemoteDelete:
        return Texts::text(453);
    case HistoryKind::RemoteRead:
        return Texts::text(454);
    case HistoryKind::RemoteCut:
        return Texts::text(455);
    case HistoryKind::RemotePaste:
        return Texts::text(456);
    case HistoryKind::ClearSheet:
        return Texts::text(457);
    case HistoryKind::Compaction:
        return Texts::text(458);
    case HistoryKind::Rename:
        return Texts::text(459);
    case HistoryKind::FileLoad:
        // The numbers can't be computed from the kind: 1 to 14 map to kind + 445, but FileLoad
        // (15) is 461 and DescriptionSearch (16) is 460.
        return Texts::text(461);
    case HistoryKind::DescriptionSearch:
        return Texts::text(460);
    case HistoryKind::RemoteSwap:
        return Texts::text(513);
    case HistoryKind::CsvImport:
        return Texts::text(547);
    }
    // Reached when a value outside the enumerators was cast to HistoryKind.
    return {};
}
