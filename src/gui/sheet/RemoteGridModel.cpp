#include "gui/sheet/RemoteGridModel.h"

#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"

namespace {

constexpr int Widths[RemoteGridModel::ColumnCount] = {30, 74, 320, 64, 64, 64, 64, 100};

// The channels a button switches, as their numbers ("1 3"); the grid's own
// pictures replace this text once the grid draws its cells itself.
QString channelList(std::uint16_t mask)
{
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
    if (!inRange(index))
        return {};
    const RemoteRecord& r = m_document.sheet().Remotes[std::size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1:
        return r.isEmpty() ? QString() : FormatSerial(r.SerialWord);
    case 2:
        return r.Description.toString();
    case 7:
        return r.isCopyLocked() ? QStringLiteral("Tak") : QString();
    default:
        return r.isEmpty() ? QString() : channelList(r.ButtonChannels[std::size_t(index.column() - 3)]);
    }
}

QStringList RemoteGridModel::defaultHeaders()
{
    return {QStringLiteral("Nr p."),      QStringLiteral("Numer seryjny"),     QStringLiteral("Opis"),
            QStringLiteral("Przycisk 1"), QStringLiteral("Przycisk 2"),        QStringLiteral("Przycisk 3"),
            QStringLiteral("Przycisk 4"), QStringLiteral("Blokada kopiowania")};
}

const int* RemoteGridModel::defaultWidths()
{
    return Widths;
}
