#include "sheet/ChannelGridModel.h"

#include "sheet/SettingsSheet.h"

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

ChannelGridModel::ChannelGridModel(const SettingsSheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet), m_headers(defaultHeaders())
{
}

int ChannelGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SettingsSheet::ChannelCount;
}

int ChannelGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= SettingsSheet::ChannelCount || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const ChannelRecord& c = m_sheet.Channels[std::size_t(index.row())];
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

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ChannelGridModel::setHeaders(const QStringList& headers)
{
    if (headers.size() != ColumnCount)
        return;
    m_headers = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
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

void ChannelGridModel::refresh()
{
    Q_EMIT dataChanged(index(0, 0), index(SettingsSheet::ChannelCount - 1, ColumnCount - 1));
}
