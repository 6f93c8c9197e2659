/*
 * Answers the view's requests for the remote grid by reading the record of the asked row straight
 * from the sheet. data() first rejects indexes outside the grid, then serves the delegate's roles,
 * and lets display requests alone go on to the texts by column. Changes announced by the document
 * reach the views through rowsChanged() in the base class.
 */
#include "gui/sheet/RemoteGridModel.h"

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"

namespace {

constexpr int Widths[RemoteGridModel::ColumnCount] = {30, 74, 320, 64, 64, 64, 64, 100};

// The channels a button switches, as their numbers ("1 3"): what a screen
// reader says for the pictures the grid draws.
QString channelList(std::uint16_t mask)
{
    // Bit c stands for channel c + 1, so mask 5 gives "1 3" and mask 0 an empty text. Bits above
    // the fourth are ignored.
    QStringList numbers;
    for (int c = 0; c < 4; ++c)
        if (mask & (1u << c))
            numbers << QString::number(c + 1);
    return numbers.join(u' ');
}

} // namespace

RemoteGridModel::RemoteGridModel(const SheetDocument& document, QObject* parent)
    : SheetGridModel(document, SettingsSheet::RemoteCount, defaultHeaders(), parent)
{
    connect(&document, &SheetDocument::remotesChanged, this, &RemoteGridModel::rowsChanged);
}

QVariant RemoteGridModel::data(const QModelIndex& index, int role) const
{
    // This check guards the array accesses below, for the row and for the button number.
    if (!inRange(index))
        return {};
    const RemoteRecord& r = m_document.sheet().Remotes[std::size_t(index.row())];
    const int column = index.column();
    const bool button = column >= FirstButtonColumn && column < CopyLockColumn;
    switch (role) {
    case MarkedRole:
        return r.Marked != 0;
    case OccupiedRole:
        return !r.isEmpty();
    case ChannelsRole:
        // The mask keeps the value within 0 to 15. Columns without buttons answer with an invalid
        // QVariant.
        return button ? QVariant(int(r.ButtonChannels[std::size_t(column - FirstButtonColumn)] & 0x0F))
                      : QVariant();
    case CopyLockRole:
        return column == CopyLockColumn ? QVariant(r.isCopyLocked()) : QVariant();
    case Qt::TextAlignmentRole:
        return column == 0 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (column) {
    case 0:
        return index.row() + 1;
    case 1:
        return r.isEmpty() ? QString() : FormatSerial(r.SerialWord);
    case 2:
        return r.Description.toString();
    case CopyLockColumn:
        return r.isCopyLocked() ? QStringLiteral("Tak") : QString();
    default:
        // Columns 3 to 6 are what remains here, since the others have their own case and inRange()
        // stops the rest; the button index is therefore 0 to 3.
        return r.isEmpty() ? QString()
                           : channelList(r.ButtonChannels[std::size_t(column - FirstButtonColumn)]);
    }
}

QStringList RemoteGridModel::defaultHeaders()
{
    // The base class takes its column count from this list, so it must keep ColumnCount titles, in
    // column order.
    return {Texts::text(30), Texts::text(391), Texts::text(31), Texts::text(32),
            Texts::text(33), Texts::text(34),  Texts::text(35), Texts::text(474)};
}

const int* RemoteGridModel::defaultWidths()
{
    return Widths;
}
