/*
 * Presents the events log as table rows without keeping a copy: the row count and each cell are
 * read from the log at the moment the view asks. Whoever changes the log must therefore bracket
 * the change with beginAppend and endAppend, or with beginRebuild and endRebuild, so that the view
 * learns of it in time. Which row is the newest follows from the log's count alone, and the flash
 * flag colours whichever row that is.
 */
#include "gui/events/EventsGridModel.h"

#include <QColor>
#include <QFont>

#include "core/events/EventsLog.h"
#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"

namespace {

// Starting widths in column order. EventsPage passes them on as a bare pointer, so the array must
// keep ColumnCount entries.
constexpr int Widths[EventsGridModel::ColumnCount] = {60, 52, 30, 220, 100, 100, 100, 100, 70};
constexpr int FirstPicture = 4;
constexpr int LetterRPicture = 8;

} // namespace

EventsGridModel::EventsGridModel(const EventsLog& log, const SheetDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_log(log), m_document(document)
{
    // Only the titles of columns 4 to 7 carry channel descriptions, so only these are announced as
    // changed.
    connect(&document, &SheetDocument::channelsChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, FirstChannelColumn, FirstChannelColumn + 3); });
}

int EventsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_log.Count();
}

int EventsGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool EventsGridModel::isNewest(int row) const
{
    return row == m_log.Count() - 1;
}

QVariant EventsGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_log.Count() || index.column() >= ColumnCount)
        return {};
    const EventRecord& e = m_log.Item(index.row());
    const int column = index.column();
    const bool channel = column >= FirstChannelColumn && column < SerialColumn;
    // Bit 0 of the mask belongs to column 4: with mask 5 (bits 0 and 2) columns 4 and 6 are
    // driven. The channel test comes first, so the shift stays within 0 to 3.
    const bool driven = channel && (e.ChannelMask & (1u << (column - FirstChannelColumn))) != 0;
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return e.dateText();
        case 1:
            return e.timeText();
        case 2:
            // The virtual remote (-2) and the like have no position.
            return e.Slot == -1 || e.Slot == -2 ? QString() : QString::number(e.Slot);
        case DescriptionColumn:
            return e.descriptionText();
        case SerialColumn:
            // Read as signed, so zero and values with the top bit set leave the cell empty.
            return static_cast<std::int32_t>(e.Serial) > 0 ? FormatSerial(e.Serial) : QString();
        default:
            return QString();
        }
    case PictureRole:
        if (!driven)
            return 0;
        // Button 2 gives 2 + 4 - 1 = 5; slot -1 gets the letter R whatever its button.
        return e.Slot == -1 ? LetterRPicture : e.Button + FirstPicture - 1;
    case Qt::AccessibleTextRole:
        // What the picture says: the button that drove the channel.
        if (driven)
            return QStringLiteral("P%1").arg(e.Button);
        return data(index, Qt::DisplayRole);
    case Qt::FontRole:
        if (isNewest(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (isNewest(index.row()) && m_flashOn)
            return QColor(255, 0, 0);
        return {};
    default:
        return {};
    }
}

QVariant EventsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (section) {
    case 0:
        return Texts::text(40);
    case 1:
        return Texts::text(41);
    case 2:
        return Texts::text(42);
    case DescriptionColumn:
        return Texts::text(43);
    case SerialColumn:
        return Texts::text(44);
    default: {
        // Column 4 is channel 0 and takes text 115; column 7 is channel 3 and takes text 118.
        const int channel = section - FirstChannelColumn;
        // One entry per channel: "Kanał 1\n%s" ... "Kanał 4\n%s".
        return Texts::format(115 + channel,
                             qUtf8Printable(m_document.channel(channel).Description.toString()));
    }
    }
}

// Must run before the log grows: with 10 events listed, the new row is announced as row 10.
void EventsGridModel::beginAppend()
{
    const int row = m_log.Count();
    beginInsertRows({}, row, row);
}

// Must run once the event is in the log. With 11 events the row that loses its bold is 11 - 2 = 9;
// after the very first event there is no such row.
void EventsGridModel::endAppend()
{
    endInsertRows();
    // The row that was newest is drawn plainly now.
    const int previous = m_log.Count() - 2;
    if (previous >= 0)
        Q_EMIT dataChanged(index(previous, 0), index(previous, ColumnCount - 1));
}

// A reset drops the view's selection, so EventsCommands selects the newest row again after
// endRebuild.
void EventsGridModel::beginRebuild()
{
    beginResetModel();
}

void EventsGridModel::endRebuild()
{
    endResetModel();
}

// The flag is stored even when the log is empty, and then applies to the next newest row. Only the
// text colour is named as changed, since the bold font does not depend on the flash.
void EventsGridModel::setFlashOn(bool on)
{
    m_flashOn = on;
    const int last = m_log.Count() - 1;
    if (last >= 0)
        Q_EMIT dataChanged(index(last, 0), index(last, ColumnCount - 1), {Qt::ForegroundRole});
}

const int* EventsGridModel::defaultWidths()
{
    return Widths;
}
