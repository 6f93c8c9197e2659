// The report as painted on a PDF page: texts measured in the real font,
// the rows broken into pages, the pages a print range chooses.
#include <QBuffer>
#include <QPdfWriter>
#include <QTest>

#include "core/report/ReportContent.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SettingsSheet.h"
#include "paint/ReportRenderer.h"

namespace {

using DataSet = ReportBand::DataSet;

// Fills slots from 0 up with consecutive serials, so withRemotes(4, 1) gives serials 1, 2, 3 and
// 4. The count must not exceed the size of Remotes, as the loop indexes it directly.
SettingsSheet withRemotes(int count, std::uint32_t firstSerial)
{
    SettingsSheet sheet;
    for (int slot = 0; slot < count; ++slot) {
        RemoteRecord& r = sheet.Remotes[std::size_t(slot)];
        r.SerialWord = SerialWord::make(firstSerial + std::uint32_t(slot), false);
        r.ButtonChannels = {1, 2, 4, 8};
        r.Description.assign(QStringLiteral("Mieszkanie %1").arg(slot + 1));
    }
    return sheet;
}

// Looks up each row's band in the layout and compares that band's data set; -1 when no row
// matches. Callers add offsets to the result to reach the rows that follow.
int firstRowOf(const ReportContent& content, DataSet set)
{
    for (int row = 0; row < int(content.rows().size()); ++row)
        if (content.layout().bands().at(content.rows().at(row).band).dataSet == set)
            return row;
    return -1;
}

// The renderer after painting content on an A4 PDF page.
struct Painted
{
    explicit Painted(const SettingsSheet& sheet)
        : content(ReportContent::prepare(ReportLayout::sheetReport(), sheet, QDateTime())), renderer(content)
    {
        // The buffer has to be open before the writer paints into it. The writer ends with this
        // constructor, while renderer stays, so tests can ask it for row heights and pages
        // afterwards.
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        painted = renderer.render(writer);
    }

    // Must stay declared before renderer: members are initialised in declaration order, and
    // renderer is built from content.
    ReportContent content;
    ReportRenderer renderer;
    QBuffer buffer;
    bool painted = false;
};

} // namespace

class TestReportPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nineDigitSerialsTakeOneLine();
    void aTablesTitleStaysWithItsFirstRows();
};

void TestReportPaint::nineDigitSerialsTakeOneLine()
{
    // Slot 0 keeps serial 1 as the one-line reference; the other three serials are replaced by
    // longer ones.
    SettingsSheet sheet = withRemotes(4, 1);
    sheet.Remotes[1].SerialWord = SerialWord::make(230771902, false);
    sheet.Remotes[2].SerialWord = SerialWord::make(SerialWord::SerialMask, true); // "(M) 268435455"
    sheet.Remotes[3].SerialWord = SerialWord::make(999999, true);
    const Painted p(sheet);
    QVERIFY(p.painted);
    const int first = firstRowOf(p.content, DataSet::Remotes);
    // Slot 2 is the third remote row, hence first + 2. This proves the long marked text really is
    // in the row measured below.
    QCOMPARE(p.content.rows().at(first + 2).texts.at(1), QStringLiteral("(M) 268435455"));
    // Every remote row as tall as the one with a one-digit serial.
    const double oneLine = p.renderer.rowHeight(first);
    for (int row = first + 1; row < first + 4; ++row)
        QVERIFY2(qAbs(p.renderer.rowHeight(row) - oneLine) < 0.01,
                 qPrintable(QStringLiteral("%1: %2 mm, one line %3 mm")
                                .arg(p.content.rows().at(row).texts.at(1))
                                .arg(p.renderer.rowHeight(row))
                                .arg(oneLine)));
}

void TestReportPaint::aTablesTitleStaysWithItsFirstRows()
{
    // Every count around the end of the first page (47 and 48 remotes left
    // the channels' title alone at its foot).
    for (int remotes = 40; remotes <= 60; ++remotes) {
        const Painted p(withRemotes(remotes, 230771902));
        QVERIFY(p.painted);
        const int title = firstRowOf(p.content, DataSet::ChannelTitle);
        const int firstChannel = firstRowOf(p.content, DataSet::Channels);
        const QString where = QStringLiteral("%1 remotes").arg(remotes);
        // Checked before the comparisons, because two rows with the same negative page would count
        // as equal.
        QVERIFY2(p.renderer.pageOfRow(title) >= 0, qPrintable(where));
        QVERIFY2(p.renderer.pageOfRow(title) == p.renderer.pageOfRow(title + 1), qPrintable(where));
        QVERIFY2(p.renderer.pageOfRow(title) == p.renderer.pageOfRow(firstChannel), qPrintable(where));
        const int remoteTitle = firstRowOf(p.content, DataSet::RemoteTitle);
        QVERIFY2(p.renderer.pageOfRow(remoteTitle) ==
                     p.renderer.pageOfRow(firstRowOf(p.content, DataSet::Remotes)),
                 qPrintable(where));
    }
}

// Supplies main() with the application object that font measuring needs. The moc include follows
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestReportPaint)
#include "test_report_paint.moc"
