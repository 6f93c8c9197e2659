// Breaking the report's rows into pages, on heights given as a painter
// would measure them: what may end a page, what a continued table repeats.
#include <gtest/gtest.h>

#include "core/report/ReportContent.h"
#include "core/report/ReportPages.h"
#include "core/sheet/SettingsSheet.h"

namespace {

using DataSet = ReportBand::DataSet;
using Kind = ReportBand::Kind;
using Pages = QList<QList<ReportPages::Placed>>;

ReportContent withRemotes(int count)
{
    SettingsSheet sheet;
    for (int slot = 0; slot < count; ++slot)
        sheet.Remotes[std::size_t(slot)].SerialWord = std::uint32_t(1000 + slot);
    return ReportContent::prepare(ReportLayout::sheetReport(), sheet, QDateTime());
}

const ReportBand& bandOf(const ReportContent& content, int row)
{
    return content.layout().bands().at(content.rows().at(row).band);
}

int firstRowOf(const ReportContent& content, DataSet set)
{
    for (int row = 0; row < int(content.rows().size()); ++row)
        if (bandOf(content, row).dataSet == set)
            return row;
    return -1;
}

int pageOf(const Pages& pages, int row)
{
    for (int page = 0; page < int(pages.size()); ++page)
        for (const ReportPages::Placed& placed : pages.at(page))
            if (placed.row == row)
                return page;
    return -1;
}

// Every row once, in order, each page's rows stacked without overlap and
// within the page (unless a row alone overfills it); a page may start with
// its table's header again.
void expectWellFormed(const ReportContent& content, const QList<double>& heights, const Pages& pages,
                      double pageHeight, bool everyRowFits = true)
{
    int next = 0;
    for (const QList<ReportPages::Placed>& page : pages) {
        ASSERT_FALSE(page.isEmpty());
        double y = 0;
        for (const ReportPages::Placed& placed : page) {
            EXPECT_DOUBLE_EQ(placed.top, y);
            y += heights.at(placed.row);
            if (placed.row == next) {
                ++next;
            } else {
                EXPECT_EQ(bandOf(content, placed.row).kind, Kind::Header) << placed.row;
            }
        }
        if (everyRowFits && page.size() > 1) {
            EXPECT_LE(y, pageHeight + 1e-9);
        }
    }
    EXPECT_EQ(next, int(content.rows().size()));
}

TEST(ReportPages, ATablesTitleAndHeaderNeverEndAPage)
{
    // Every count of remotes around the first page's end, rows of one
    // height and of two.
    constexpr double PageHeight = 250;
    for (int remotes = 40; remotes <= 60; ++remotes) {
        for (double rowHeight : {4.8, 9.6}) {
            const ReportContent content = withRemotes(remotes);
            QList<double> heights;
            for (int row = 0; row < int(content.rows().size()); ++row)
                heights.append(bandOf(content, row).kind == Kind::MasterData &&
                                       (bandOf(content, row).dataSet == DataSet::Remotes ||
                                        bandOf(content, row).dataSet == DataSet::Channels)
                                   ? rowHeight
                                   : 8);
            const Pages pages = ReportPages::breakIntoPages(content, heights, PageHeight);
            SCOPED_TRACE(testing::Message() << remotes << " remotes, rows of " << rowHeight << " mm");
            expectWellFormed(content, heights, pages, PageHeight);
            for (const QList<ReportPages::Placed>& page : pages)
                EXPECT_FALSE(bandOf(content, page.last().row).keepWithNext) << page.last().row;
            const int channelTitle = firstRowOf(content, DataSet::ChannelTitle);
            EXPECT_EQ(pageOf(pages, channelTitle), pageOf(pages, firstRowOf(content, DataSet::Channels)));
            const int remoteTitle = firstRowOf(content, DataSet::RemoteTitle);
            EXPECT_EQ(pageOf(pages, remoteTitle), pageOf(pages, firstRowOf(content, DataSet::Remotes)));
            // A remote table continued on the next page starts with its header.
            const int lastRemote = firstRowOf(content, DataSet::ChannelTitle) - 1;
            for (int page = pageOf(pages, remoteTitle) + 1; page <= pageOf(pages, lastRemote); ++page)
                EXPECT_EQ(bandOf(content, pages.at(page).first().row).kind, Kind::Header) << page;
        }
    }
}

TEST(ReportPages, WhatNoPageHoldsStillPrintsEveryRow)
{
    // A page shorter than a title, its header and a row together; one row
    // taller than a page.
    const ReportContent content = withRemotes(3);
    QList<double> heights(content.rows().size(), 5.0);
    heights[firstRowOf(content, DataSet::Remotes) + 1] = 30;
    constexpr double PageHeight = 12;
    const Pages pages = ReportPages::breakIntoPages(content, heights, PageHeight);
    expectWellFormed(content, heights, pages, PageHeight, false);
    EXPECT_GT(pages.size(), 4);

    // No rows at all: one empty page to paint the footer on.
    EXPECT_EQ(ReportPages::breakIntoPages(content, {}, PageHeight).size(), 1);
}

} // namespace
