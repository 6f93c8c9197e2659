#pragma once

#include <QList>
#include <QString>
#include <Qt>

// One text object of a band: its place in millimetres from the band's top
// left, its font and alignment, the cell lines it draws and its text. The
// bracketed names of an expression text are replaced by their values.
struct ReportText
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int fontSize = 10; // points
    QString text;
    bool expression = false;
    bool lineTop = false;
    bool lineRight = false;
    // Kept on one line: a serial number broken in two reads as two numbers.
    // The painter makes the font smaller where the cell is too narrow.
    bool singleLine = false;
};

// A horizontal strip of the page. Title bands print once at the start;
// a data band prints once per row of its data set, after the header band
// that precedes it (repeated at the top of each page the table continues
// on); the page footer sits at the bottom of every page. Every band grows
// to fit its tallest text. A band kept with the next one (a table's title,
// its header) never ends a page: it moves to the next page with the band
// that follows it.
struct ReportBand
{
    enum class Kind
    {
        ReportTitle,
        Header,
        MasterData,
        PageFooter
    };
    enum class DataSet
    {
        None,
        RemoteTitle,
        Remotes,
        ChannelTitle,
        Channels
    };

    Kind kind = Kind::ReportTitle;
    double top = 0; // in the designed page, before any row is filled
    double height = 0;
    DataSet dataSet = DataSet::None;
    bool keepWithNext = false;
    QList<ReportText> texts;
};
