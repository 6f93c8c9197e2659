#pragma once

#include <QAbstractTableModel>

class EventsLog;
class SheetDocument;

// The events list as the grid "StringGridLogs" shows it, one event per row,
// oldest first, read straight from the events log. The newest row is bold,
// and red while it flashes. The four channel columns show a picture of the
// button that drove the channel; the titles of those columns carry the
// sheet's channel descriptions.
class EventsGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 9;
    static constexpr int FirstChannelColumn = 4;
    static constexpr int SerialColumn = 8;
    static constexpr int DescriptionColumn = 3;

    enum Role
    {
        // The picture of a channel cell: 4 to 7 for buttons 1 to 4, 8 for
        // the letter R; 0 when the channel was not driven.
        PictureRole = Qt::UserRole + 1,
    };

    EventsGridModel(const EventsLog& log, const SheetDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Around every change of the log's list: an event appended, or the list
    // rebuilt.
    void beginAppend();
    void endAppend();
    void beginRebuild();
    void endRebuild();

    bool flashOn() const { return m_flashOn; }
    void setFlashOn(bool on);

    static const int* defaultWidths(); // ColumnCount entries

private:
    bool isNewest(int row) const;

    const EventsLog& m_log;
    const SheetDocument& m_document;
    bool m_flashOn = false;
};
