#include "gui/sheet/ChannelGridModel.h"

#include "core/sheet/SheetDocument.h"

namespace {

constexpr int Widths[ChannelGridModel::ColumnCount] = {30, 180, 160, 120};

QString modeText(const ChannelRecord& c)
{
    if (c.Transient != 0)
        return QStringLiteral("Chwilowy");
    if (c.Time > 0)
        return QString::asprintf("Monostabilny [%.1f]", c.Time / 10.0);
    return QStringLiteral("Bistabilny");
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
    const ChannelRecord& c = m_document.sheet().Channels[std::size_t(index.row())];
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return c.Description.toString();
    case 2:
        return modeText(c);
    default:
        return (c.Transient == 0 && c.DoublePress != 0) ? QStringLiteral("Tak") : QStringLiteral("Nie");
    }
}

QStringList ChannelGridModel::defaultHeaders()
{
    return {QStringLiteral("Nr p."), QStringLiteral("Opis kanału"), QStringLiteral("Tryb pracy"),
            QStringLiteral("Podwójne przyciśnięcie")};
}

const int* ChannelGridModel::defaultWidths()
{
    return Widths;
}
