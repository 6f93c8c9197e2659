/*
 * Turns the sheet's channel records into table cells. Nothing is cached: data() reads the sheet at
 * each call, and the document's channelsChanged signal leads to rowsChanged() so that views can
 * follow.
 */
#include "gui/sheet/ChannelGridModel.h"

#include "core/language/Texts.h"
#include "core/sheet/SheetDocument.h"

namespace {

constexpr int Widths[ChannelGridModel::ColumnCount] = {30, 180, 160, 120};

// Transient wins over Time. Time counts tenths, so 25 is shown as 2.5; zero or less gives the
// third text.
QString modeText(const ChannelRecord& c)
{
    if (c.Transient != 0)
        return Texts::text(76);
    if (c.Time > 0)
        return Texts::format(77, c.Time / 10.0);
    return Texts::text(78);
}

} // namespace

ChannelGridModel::ChannelGridModel(const SheetDocument& document, QObject* parent)
    : SheetGridModel(document, SettingsSheet::ChannelCount, defaultHeaders(), parent)
{
    connect(&document, &SheetDocument::channelsChanged, this, &ChannelGridModel::rowsChanged);
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const
{
    if (!inRange(index))
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The inRange() test above has to come first, since this array access is not checked.
    const ChannelRecord& c = m_document.sheet().Channels[std::size_t(index.row())];
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return c.Description.toString();
    case 2:
        return modeText(c);
    default:
        // DoublePress counts only while Transient is 0; otherwise the cell reads as if it were not
        // set.
        return (c.Transient == 0 && c.DoublePress != 0) ? Texts::text(79) : Texts::text(80);
    }
}

QStringList ChannelGridModel::defaultHeaders()
{
    return {Texts::text(36), Texts::text(37), Texts::text(38), Texts::text(39)};
}

const int* ChannelGridModel::defaultWidths()
{
    return Widths;
}
