// Every window the program creates, shown at its default size, shows each of
// its captions whole, and every control has a name a screen reader can say.
// Windows join the check by being created in the start-up registry; the
// program's own message box is checked with each of its button sets.
//
// With "--screenshots FOLDER" the same windows are shown one by one on the
// real display and saved as PNG files instead (scripts/screenshots).

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "core/events/WriteJournal.h"
#include "core/language/LanguageFile.h"
#include "core/language/Texts.h"
#include "core/search/SearchTexts.h"
#include "core/sheet/QelFileWriter.h"
#include "core/sheet/SheetCsvImport.h"
#include "gui/app/Application.h"
#include "gui/app/LanguageCommands.h"
#include "gui/app/MainLayout.h"
#include "gui/compare/TCompareForm.h"
#include "gui/dialogs/ChoiceForm.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/help/THelpForm.h"
#include "gui/lists/TCsvImportForm.h"
#include "gui/lists/TFindRemoteForm.h"
#include "gui/lists/TJournalForm.h"
#include "gui/search/TReplaceForm.h"
#include "gui/search/TScanResultsForm.h"
#include "gui/sheet/RemoteFindBar.h"
#include "gui/sheet/RemoteGridModel.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/SyncStateBar.h"
#include "gui/test_main_form_harness.h"
#include "gui/widgets/DialogLayout.h"
#include "platform/desktop/ProgramFiles.h"

namespace {

// A doubled ampersand stands for one real ampersand, so it is parked as character 1 while the
// single ones, which only mark shortcut keys, are removed: "&Zapisz && wyjdź" becomes "Zapisz &
// wyjdź". Removing the single ones first would lose the real ampersand too.
QString stripMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Measures each line by itself, because horizontalAdvance would treat a text with line breaks as
// one long line. "Numer\nseryjny" is as wide as its wider line; an empty text gives 0.
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The common start of each fault line, for example: QPushButton ToolBtn "Zapisz" (60 x 25). The
// caption stands in quotes, and theCheckFindsCutCaptions relies on them to look for a whole
// caption.
QString describe(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\" (%4 x %5)")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
        .arg(w->width())
        .arg(w->height());
}

// Qt's own parts of a widget (scroll bars' buttons, a table's corner, a tool
// bar's overflow arrow) are not the program's controls.
bool isQtInternal(const QWidget* w)
{
    // Qt gives its inner parts names with this prefix, such as qt_scrollarea_viewport, so the name
    // alone is enough to leave them out.
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // A table's corner button is a direct child of the table, while widgets placed in its cells
    // are children of the viewport and are still checked. The cast of a null parent gives null, so
    // a widget without a parent is not taken as Qt's own.
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QAbstractButton*>(w) && qobject_cast<const QAbstractScrollArea*>(parent);
}

// The part of the window's area the widget may show: its rectangle must lie
// inside every ancestor's, up to the window or to a scrolled viewport.
bool cutByAncestor(const QWidget* w)
{
    QRect rect = w->rect();
    QPoint offset(0, 0);
    // Each turn moves the offset one parent up, so the rectangle is compared in that parent's
    // coordinates. A widget 60 wide at x 10 in a panel 50 wide reaches to 70 and is cut, even if
    // the window itself has room for it.
    for (const QWidget* child = w; child && !child->isWindow(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        offset += child->pos();
        if (!parent)
            break;
        // Reaching a viewport ends the walk, but the containers between the widget and the
        // viewport have been compared by then, so a caption cut inside scrolled contents is still
        // found.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return false; // scrolled contents are out of view, not cut
        if (!parent->rect().contains(rect.translated(offset)))
            return true;
    }
    return false;
}

// Compares the caption's size with the room the style leaves for contents, not with the button's
// outer size, because frame and indicator take a part of it.
void checkButton(const QAbstractButton* b, QStringList& faults)
{
    const QString text = stripMnemonic(b->text());
    // Tool buttons are left out here, and buttons without text have nothing to measure. Both still
    // have to pass unnamedControls, which asks for a name.
    if (text.isEmpty() || qobject_cast<const QToolButton*>(b))
        return;
    // initFrom copies only what every widget has, such as rectangle, state and font metrics. The
    // text and the icon belong to the button and are set by hand, so that the style sees them.
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    // The element must match the kind of button: for check boxes and radio buttons the style takes
    // the indicator's width off the room, and the push button's element would not do so.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(contents, &option, b);
    // Measured without the shortcut marks, which are not drawn as characters. A text 80 wide with
    // an icon 16 wide needs 80 + 16 + 4 = 100, where 4 is the gap between the two.
    int need = b->fontMetrics().horizontalAdvance(text);
    if (!b->icon().isNull())
        need += b->iconSize().width() + 4;
    if (need > room.width() || b->fontMetrics().height() > room.height())
        faults << describe(b, text) + QStringLiteral(" needs %1 x %2, has %3 x %4")
                                          .arg(need)
                                          .arg(b->fontMetrics().height())
                                          .arg(room.width())
                                          .arg(room.height());
}

// Labels that hold only a picture have an empty text and are passed over, as are those set to rich
// text. A label left at automatic format is measured.
void checkLabel(const QLabel* label, QStringList& faults)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const QSize size = label->size();
    // A wrapped label can trade width for height, so its size hint says little about the size it
    // has now. What counts is the height its text takes at the present width.
    if (label->wordWrap()) {
        if (label->heightForWidth(size.width()) > size.height())
            faults << describe(label, label->text()) +
                          QStringLiteral(" needs height %1").arg(label->heightForWidth(size.width()));
        return;
    }
    // Without wrapping, the size hint is the size of the whole text, line breaks included. A fixed
    // width does not lower it, so a label held at 40 with a hint of 180 is reported.
    const QSize need = label->sizeHint();
    if (need.width() > size.width() || need.height() > size.height())
        faults << describe(label, label->text()) +
                      QStringLiteral(" needs %1 x %2").arg(need.width()).arg(need.height());
}

// The size hint does not follow a fixed height set from outside, so a group squeezed to 40 pixels
// around five check boxes still asks for its full height and is reported under its title.
void checkGroupBox(const QGroupBox* box, QStringList& faults)
{
    // The group's least size covers its title and its contents' least sizes.
    const QSize need = box->minimumSizeHint();
    if (need.width() > box->width() || need.height() > box->height())
        faults << describe(box, box->title()) +
                      QStringLiteral(" needs %1 x %2").arg(need.width()).arg(need.height());
}

void checkTabBar(const QTabBar* bar, QStringList& faults)
{
    // The style adds this space to the width of a tab's contents. A text 70 wide with a space of
    // 24 and an icon 16 wide needs 70 + 24 + 16 + 4 = 114.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = stripMnemonic(bar->tabText(i));
        int need = bar->fontMetrics().horizontalAdvance(text) + space;
        if (!bar->tabIcon(i).isNull())
            need += bar->iconSize().width() + 4;
        if (need > bar->tabRect(i).width())
            faults << describe(bar, text) +
                          QStringLiteral(" tab needs %1, has %2").arg(need).arg(bar->tabRect(i).width());
    }
}

void checkHeader(const QHeaderView* header, QStringList& faults)
{
    // Only column titles are checked. A header without a model has no titles to ask for, and the
    // model is used below without another test.
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    for (int section = 0; section < header->count(); ++section) {
        // A hidden section has the size 0, so its title would be reported although nobody can see
        // it.
        if (header->isSectionHidden(section))
            continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        const int need = widestLine(metrics, text) + 2 * margin;
        // Titles may be broken into lines: "Przycisk\n1" needs the width of its widest line and
        // the height of two.
        const int lines = int(text.count(u'\n')) + 1;
        // The report quotes only widths. When the needed width is not above the one the section
        // has, it was the header's height that fell short.
        if (need > header->sectionSize(section) || lines * metrics.height() > header->height())
            faults << describe(header, text) + QStringLiteral(" section %1 needs %2, has %3")
                                                   .arg(section)
                                                   .arg(need)
                                                   .arg(header->sectionSize(section));
    }
}

// Every visible caption of the window that does not show whole.
QStringList clippedTexts(QWidget* window)
{
    // The window is measured first, then its visible widgets. An empty list means that no fault
    // was found, and the callers use it as their verdict.
    QStringList faults;
    // A window can be made smaller than its layout asks, by a fixed size for instance. That is
    // reported once for the window, beside the faults of the widgets that suffer from it.
    const QSize least = window->minimumSizeHint();
    if (least.width() > window->width() || least.height() > window->height())
        faults << describe(window, window->windowTitle()) +
                      QStringLiteral(" is smaller than its layout's %1 x %2")
                          .arg(least.width())
                          .arg(least.height());
    // A frameless window has no title bar, so its caption cannot be cut there.
    if (!(window->windowFlags() & Qt::FramelessWindowHint) && window->width() < TitleBarWidth(window))
        faults << describe(window, window->windowTitle()) +
                      QStringLiteral(" is narrower than its caption in the title bar (%1 < %2)")
                          .arg(window->width())
                          .arg(TitleBarWidth(window));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets on tab pages that are not in front are invisible and are skipped, which is why
        // views() lists each page separately. findChildren also returns dialogs whose parent is
        // this window, with their contents; these belong to another window and are checked as
        // their own view.
        if (!w->isVisible() || w->window() != window || isQtInternal(w))
            continue;
        // Remembers the count, so that a widget already reported by its own check is not reported
        // again as cut by its container.
        const int before = int(faults.size());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(b, faults);
        else if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, faults);
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabBar(bar, faults);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            checkHeader(header, faults);
        if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroupBox(box, faults);
        // Only widgets that carry a caption are tested against their ancestors. Plain panels,
        // fields and headers may reach past their parent without being reported.
        const bool hasText = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<QTabBar*>(w);
        if (faults.size() == before && hasText && cutByAncestor(w))
            faults << describe(w, w->objectName()) + QStringLiteral(" is cut by its container");
    }
    return faults;
}

// Asks Qt's accessibility layer, so the name may come from the widget's own accessible name, a
// button's text or a label's buddy. A widget without an interface counts as unnamed. Qt keeps the
// interface in its cache, so it is not deleted here.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// Controls without a name, and fields whose name another field has too.
QStringList unnamedControls(QWidget* window)
{
    QStringList faults;
    QStringList fieldNames;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || isQtInternal(w))
            continue;
        // Fields are compared with each other as well, since their own captions do not tell them
        // apart. Buttons need a name too but may repeat one, as two lists can each have an "Add".
        const bool field =
            qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        if (!field && !qobject_cast<QAbstractButton*>(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
            continue; // an editable list's own edit
        if (qobject_cast<QHeaderView*>(w) && qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue; // a grid's titles belong to the grid
        // Trimmed, so that a name made of spaces counts as none.
        const QString name = accessibleName(w).trimmed();
        if (name.isEmpty())
            faults << describe(w, QString()) + QStringLiteral(" has no accessible name");
        else if (field && fieldNames.contains(name))
            faults << describe(w, name) + QStringLiteral(" has the name of another field");
        // The name is stored after the comparison, so the first field with a name passes and each
        // later one with the same name is reported.
        if (field)
            fieldNames << name;
    }
    return faults;
}

// One way a window is shown: its name in reports and file names, and what to
// do before showing it.
struct View
{
    QString name;
    // Borrowed from the harness's registry. The functions in prepare hold plain pointers too, and
    // some a reference to the harness, so a list of views must not outlive it.
    QWidget* window;
    // May be empty, which showView tests for: the window is then shown as it stands.
    std::function<void()> prepare;
};

// The program's windows at their default sizes, as the registry creates them,
// with each page of the main window and each button set of the message box.
QList<View> views(MainFormHarness& h)
{
    // Several views can share one window, and what a prepare function changes stays for those
    // after it. The order of the list therefore matters: callers go through it from the start, and
    // a view undoes what an earlier one left if it would disturb it.
    QList<View> list;
    for (QWidget* window : h.forms->windows()) {
        const QString className = QString::fromLatin1(window->metaObject()->className());
        if (auto* main = qobject_cast<TMainForm*>(window)) {
            auto* pages = main->findChild<QTabWidget*>(QStringLiteral("PageControl"));
            // One view for each page, because the checks see only the page in front.
            for (int page = 0; page < pages->count(); ++page)
                list.append({className + QStringLiteral("-page%1").arg(page), window,
                             [pages, page] { pages->setCurrentIndex(page); }});
            // The sheet with marked rows and the remote grid's find bar open.
            list.append({className + QStringLiteral("-page0-find"), window, [&h, main, pages] {
                             // The views before this one left the last page in front, so the first
                             // has to be chosen again.
                             pages->setCurrentIndex(0);
                             // Marks the slots 2, 3 and 4, while the current cell is put in row 6,
                             // so that marked rows and the current row can be seen apart.
                             h.document().setMarks([](int slot, bool) { return slot >= 2 && slot <= 4; });
                             SheetPage* sheet = main->ui()->sheetPage;
                             sheet->StringGridRemote->setCurrentIndex(sheet->remoteModel->index(6, 1));
                             sheet->findBar->openBar();
                         }});
            // The sheet with the bar that says it is not in step with the receiver.
            for (const SyncState state : {SyncState::Differs, SyncState::Unknown})
                list.append({className + QStringLiteral("-page0-%1").arg(int(state)), window,
                             [&h, main, pages, state] {
                                 pages->setCurrentIndex(0);
                                 // The find bar is still open from the view before.
                                 main->ui()->sheetPage->findBar->closeBar();
                                 // The state is set in the harness's shared edits and outlasts
                                 // this view.
                                 h.context->edits().setSyncState(state);
                                 main->syncBar()->setConnected(true); // shown with a receiver only
                             }});
        } else if (auto* message = qobject_cast<TMessageForm*>(window)) {
            const struct
            {
                const char* suffix;
                unsigned flags;
                QString text;
            } samples[] = {
                {"ok", Mb::Ok | Mb::IconExclamation, QStringLiteral("Wybierz dźwięk do odtwarzania")},
                {"yesnocancel", Mb::YesNoCancel | Mb::IconExclamation,
                 QStringLiteral("Nie zapisano zmian na dysk. Czy chcesz zapisać zmiany na dysk?")},
                {"abortretryignore", Mb::AbortRetryIgnore | Mb::IconStop,
                 QStringLiteral("Brak komunikacji z urządzeniem.")},
                {"long", Mb::YesNo | Mb::IconQuestion,
                 QStringLiteral("Brak komunikacji z urządzeniem. Zamknięcie programu może spowodować utratę "
                                "zmian.\nCzy zamknąć program?\n")
                     .repeated(6)},
            };
            // The samples live only inside this branch, while the views run after views() has
            // returned. Flags and text are therefore copied into each function; the suffix is used
            // at once for the name. The long sample repeats two lines six times, giving twelve
            // lines for the box to make room for.
            for (const auto& s : samples) {
                const unsigned flags = s.flags;
                const QString text = s.text;
                list.append(
                    {className + QLatin1Char('-') + QLatin1String(s.suffix), window, [message, text, flags] {
                         message->Prepare(text, QStringLiteral("Corvald USB"), flags);
                     }});
            }
        } else if (auto* replace = qobject_cast<TReplaceForm*>(window)) {
            // The merge's longest question, with a multi remote's serial word.
            list.append({className, window, [replace] {
                             // The second record starts as a copy of the first, so serial word and
                             // channels agree before CopyLock is set to 0. The question goes
                             // straight into the label, without a merge being run.
                             RemoteRecord mine;
                             mine.SerialWord = 0xC0000005;
                             mine.ButtonChannels = {15, 15, 15, 15};
                             RemoteRecord theirs = mine;
                             theirs.CopyLock = 0;
                             replace->Label->setText(SearchTexts::remoteQuestion(704, mine, theirs));
                         }});
        } else if (auto* results = qobject_cast<TScanResultsForm*>(window)) {
            list.append({className, window, [results] {
                             // The lists get their rows directly, without a search: one long path
                             // and one short, with a full and a low score, and one file that could
                             // not be read.
                             results->setResults(
                                 {{QStringLiteral("/home/serwis/Archiwum/2024/Zielone Wzgórze/"
                                                  "brama główna.qel"),
                                   100.0},
                                  {QStringLiteral("/home/serwis/Archiwum/inne.qel"), 5.0}});
                             results->setErrors({{QStringLiteral("/home/serwis/Archiwum/zly.qel"),
                                                  QString(),
                                                  QStringLiteral("Nieprawidłowy format pliku"),
                                                  {}}});
                         }});
        } else if (auto* help = qobject_cast<THelpForm*>(window)) {
            // The manual shown at its first picture, and a find that finds nothing.
            list.append({className, window, [help] {
                             // The Polish manual is named outright, so it is also the one shown
                             // while the window's captions are English.
                             help->loadManual(ProgramFiles::folder(ProgramFiles::Kind::Manual) +
                                                  QStringLiteral("/software_Polski.md"),
                                              nullptr);
                             help->EditFind->setText(QStringLiteral("Tytuł okna zawiera"));
                             help->findNext();
                         }});
            // Loads no manual itself: it searches the one that the view before it left open, so it
            // has to stay behind that view.
            list.append({className + QStringLiteral("-nomatch"), window, [help] {
                             help->EditFind->setText(QStringLiteral("xqzw"));
                             help->findNext();
                         }});
        } else if (auto* compare = qobject_cast<TCompareForm*>(window)) {
            list.append(
                {className, window, [compare] { compare->setMode(TCompareForm::Mode::SheetReceiver); }});
            // Two files that differ in remotes, a channel and the identifier.
            list.append({className + QStringLiteral("-files"), window, [compare] {
                             // Static, so that the folder and its files are still there after the
                             // function has returned and the form is on show. Later runs in the
                             // same process write the same two files again.
                             static QTemporaryDir dir;
                             auto sheet = std::make_unique<SettingsSheet>();
                             sheet->Identifier.assign(u"Wspólnota Mieszkaniowa – brama główna");
                             for (int s = 0; s < 40; ++s) {
                                 RemoteRecord& r = sheet->Remotes[std::size_t(s)];
                                 // The serials rise by 37 from 100000, so slot index 1 holds
                                 // 100037. The extra bit goes to the indexes 0, 9, 18, 27 and 36.
                                 r.SerialWord =
                                     std::uint32_t(100000 + 37 * s) | (s % 9 == 0 ? 0x40000000u : 0u);
                                 r.ButtonChannels = {1, 2, 4, 8};
                                 r.Description.assign(QStringLiteral("Mieszkanie %1").arg(s + 1));
                             }
                             const QString first = dir.filePath(QStringLiteral("brama główna.qel"));
                             QelFileWriter::write(first, *sheet);
                             // The first file is already on disk, so the same sheet can be altered
                             // to make the second. Every third index from 0 to 39 changes, 14
                             // remotes in all.
                             for (int s = 0; s < 40; s += 3) {
                                 sheet->Remotes[std::size_t(s)].ButtonChannels[1] = 15;
                                 sheet->Remotes[std::size_t(s)].Counter = 12;
                             }
                             // Index 5 is not a multiple of 3, so the loop above left it alone:
                             // this remote is whole in the first file and absent from the second.
                             sheet->Remotes[5].clear();
                             sheet->Channels[1].Time = 0;
                             sheet->Channels[2].Transient = 1;
                             sheet->Identifier.assign(u"Brama od ulicy");
                             const QString second = dir.filePath(QStringLiteral("brama 2025.qel"));
                             QelFileWriter::write(second, *sheet);
                             compare->setMode(TCompareForm::Mode::FileFile);
                             compare->setFirstFile(first);
                             compare->setSecondFile(second);
                         }});
        } else if (auto* import = qobject_cast<TCsvImportForm*>(window)) {
            // A list with rows taken and rows refused for every reason.
            list.append(
                {className, window, [import] {
                     // The sheet and the plan are static, so they live on while the form is shown
                     // after this function has ended.
                     static SettingsSheet sheet;
                     // Gives the list below something to collide with: one of its rows brings the
                     // serial 500 again, and another asks for place 1.
                     sheet.Remotes[0].SerialWord = 500;
                     static SheetCsvImport plan;
                     // The first row is filled in completely. Each of the others has one oddity:
                     // the serial 12x, the repeated serial 500, place 1, place 705, the channel
                     // digit 9, and "może" in the column where the first row has "tak".
                     plan.plan(
                         sheet,
                         "Nr p.;Numer seryjny;Opis;Przycisk 1;Blokada kopiowania;Licznik\n"
                         "2;(M) 268435455;Wspólnota Mieszkaniowa, klatka B, lokal 14;1 2 3 4;tak;65535\n"
                         "3;12x;;;;\n4;500;;;;\n1;600;;;;\n705;700;;;;\n6;800;;9;;\n7;900;;;może;\n",
                         SheetCsvImport::Placement::Slots);
                     import->setPlan(plan, SheetCsvImport::Placement::Slots);
                 }});
        } else if (auto* find = qobject_cast<TFindRemoteForm*>(window)) {
            list.append({className, window, [find] { find->setSerial(QStringLiteral("(M) 2311458")); }});
        } else if (auto* journal = qobject_cast<TJournalForm*>(window)) {
            list.append({className, window, [journal] {
                             // Static, because the form is given a path inside this folder and is
                             // shown after the function has returned.
                             static QTemporaryDir dir;
                             const QString path = dir.filePath(QStringLiteral("journal.txt"));
                             WriteJournal file(path);
                             JournalEntry e;
                             // A fixed moment, so that the row reads the same on every run.
                             e.when = QDateTime(QDate(2027, 1, 4), QTime(9, 30));
                             e.receiver = QStringLiteral("2.7 MULTI");
                             e.identifier = QStringLiteral("Wspólnota Mieszkaniowa – brama główna");
                             e.file = QStringLiteral("/home/serwis/Archiwum/2027/brama główna.qel");
                             e.written = QStringLiteral("slot 5: 2311458 -> (M) 2311460");
                             e.outcome = JournalEntry::Outcome::CutShort;
                             // Each test that goes through the views runs this again on the same
                             // folder. The test for the file keeps the journal at one entry.
                             if (!QFile::exists(path))
                                 file.append(e);
                             journal->setPath(path);
                         }});
        } else if (auto* choice = qobject_cast<TChoiceForm*>(window)) {
            // The plain form has to come before the one prepared for saving, because nothing here
            // turns PrepareForSave back.
            list.append({className, window, {}});
            list.append(
                {className + QStringLiteral("-save"), window, [choice] { choice->PrepareForSave(); }});
        } else {
            list.append({className, window, {}});
        }
    }
    return list;
}

// Prepares the window before showing it, so that its first layout already has the final texts. A
// failed QVERIFY leaves only this function: the failure is recorded, but the caller goes on to
// measure the window.
void showView(const View& view)
{
    if (view.prepare)
        view.prepare();
    view.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.window));
    // Lets the layout requests still waiting in the queue run, since the checks read the widgets'
    // final sizes.
    QCoreApplication::processEvents();
}

} // namespace

// The tests run in the order declared here, in one process. Those on the program's windows each
// build their own harness, but texts and translators are shared, so a test that changes the
// language has to put it back.
class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyWindowShowsItsCaptionsWhole();
    void everyControlHasAnAccessibleName();
    void everyWindowShowsItsCaptionsWholeInEnglish();
    void theCheckFindsCutCaptions();
    void qtSpeaksPolish();
    void identifierShowsTheStartOfItsText();
    void gridsShowTheirRowsAndGiveSpareWidthToTheDescription();
};

void TestTextFit::initTestCase()
{
    // Runs once before the other tests. qtSpeaksPolish depends on it, as it expects Polish texts
    // without loading them itself.
    Application::prepare();
}

void TestTextFit::everyWindowShowsItsCaptionsWhole()
{
    MainFormHarness h;
    h.create();
    const QList<View> list = views(h);
    // Keeps the test from passing on an empty or nearly empty registry, where the loop would have
    // little to check.
    QVERIFY(list.size() >= 6);
    for (const View& view : list) {
        showView(view);
        const QStringList faults = clippedTexts(view.window);
        // Hidden before the verdict, since QVERIFY2 leaves the test at the first faulty view and
        // the window would stay open.
        view.window->hide();
        QVERIFY2(faults.isEmpty(),
                 qPrintable(view.name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
    }
}

void TestTextFit::everyWindowShowsItsCaptionsWholeInEnglish()
{
    MainFormHarness h;
    h.create();
    // Loaded after the windows exist, so the captions go through a change of language as they do
    // when the user switches.
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    // Proves that the new language has reached a caption. Otherwise the loop could measure the
    // Polish texts a second time and still pass.
    QCOMPARE(h.find<QPushButton>("ToolBtnLoadFile")->text(), Texts::text(181));
    const QList<View> list = views(h);
    // Gathers the faults of all views before judging, so one run shows every caption that is too
    // long in the translation.
    QStringList faults;
    for (const View& view : list) {
        showView(view);
        const QStringList clipped = clippedTexts(view.window);
        view.window->hide();
        if (!clipped.isEmpty())
            faults << view.name + QStringLiteral(":\n  ") + clipped.join(QStringLiteral("\n  "));
    }
    // The texts are shared by the whole process. They are reset before the verdict, because a
    // failing QVERIFY2 returns at once and would leave English for the tests that follow.
    Texts::current() = LanguageFile();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestTextFit::everyControlHasAnAccessibleName()
{
    MainFormHarness h;
    h.create();
    for (const View& view : views(h)) {
        showView(view);
        const QStringList faults = unnamedControls(view.window);
        view.window->hide();
        QVERIFY2(faults.isEmpty(),
                 qPrintable(view.name + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))));
    }
}

void TestTextFit::theCheckFindsCutCaptions()
{
    // A window with one cut caption of each kind: each must be reported.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Wyszukiwanie opisu do nastaw"));
    button->setFixedWidth(60);
    auto* label = new QLabel(QStringLiteral("Zmiany nie zapisane na EEPROM"));
    label->setFixedWidth(40);
    auto* box = new QGroupBox(QStringLiteral("Automatyzacja"));
    auto* inner = new QVBoxLayout(box);
    // Five rows of check boxes need far more than the 40 pixels the group is held to below.
    for (int i = 0; i < 5; ++i)
        inner->addWidget(new QCheckBox(QStringLiteral("Po starcie programu połącz z urządzeniem")));
    box->setFixedHeight(40);
    // The view does not take ownership of its model, so this one stays a local of the test.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Numer seryjny"), QStringLiteral("Opis")});
    auto* grid = new QTableView;
    grid->setModel(&model);
    // Only the first column is made too narrow. The second keeps its default width and serves as
    // the caption that must not be reported.
    grid->setColumnWidth(0, 20);
    // The casts give the list's elements one common type; without them the loop could not deduce
    // it from four different pointer types.
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label),
                       static_cast<QWidget*>(box), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString report = clippedTexts(&window).join(u'\n');
    for (const char* expected :
         {"Wyszukiwanie opisu", "Zmiany nie zapisane", "Automatyzacja", "Numer seryjny"})
        QVERIFY2(report.contains(QLatin1String(expected)),
                 qPrintable(QLatin1String(expected) + u'\n' + report));
    // The counterpart to the cut captions: a title with enough room must stay out of the report.
    // The quotes match those that describe puts around a caption.
    QVERIFY2(!report.contains(QLatin1String("\"Opis\"")), qPrintable(report));

    // And a picture-only button and unnamed fields (an edit, the grid) are found too.
    auto* pictureOnly = new QToolButton;
    pictureOnly->setIcon(window.style()->standardIcon(QStyle::SP_DialogOkButton));
    layout->addWidget(pictureOnly);
    layout->addWidget(new QLineEdit);
    pictureOnly->show();
    // A layout shows widgets added to a window already on screen through a queued call. Until that
    // has run, the edit is invisible and would be skipped.
    QCoreApplication::processEvents();
    // The three are the tool button, the edit and the grid. The push button and the check boxes
    // are named by their text, and the grid's header and corner button are left out by the check.
    QCOMPARE(unnamedControls(&window).size(), 3);
}

void TestTextFit::qtSpeaksPolish()
{
    // Qt's standard texts, as its dialogs and edit menus use them.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Tak"));
    // translate returns the source text when it finds no translation, so any difference shows that
    // one is loaded, without tying the test to its exact wording.
    QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Copy") != QLatin1String("&Copy"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));
    // Switching the language switches them back.
    QVERIFY(Application::useQtLanguage(QStringLiteral("de")));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    // The translators belong to the application, so Polish is put back for the tests that come
    // after.
    QVERIFY(Application::useQtLanguage(QStringLiteral("pl")));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Tak"));
}

void TestTextFit::identifierShowsTheStartOfItsText()
{
    MainFormHarness h;
    h.start();
    auto* edit = h.find<QLineEdit>("IdMemorySheetEdit");
    edit->setText(QStringLiteral("Wspólnota Mieszkaniowa „Zielone Wzgórze” – brama główna, wjazd od ulicy "
                                 "Źródlanej, numer 12"));
    // setText moves the cursor to the end, and an edit scrolls to keep its cursor in view, so a
    // long identifier would show only its tail. Position 0 means that the start is visible.
    QCOMPARE(edit->cursorPosition(), 0);
}

void TestTextFit::gridsShowTheirRowsAndGiveSpareWidthToTheDescription()
{
    MainFormHarness h;
    h.start();
    auto* remotes = h.find<QTableView>("StringGridRemote");
    auto* channels = h.find<QTableView>("StringGridChannels");
    // All four channels in view, without scrolling.
    QVERIFY(channels->rowViewportPosition(3) + channels->rowHeight(3) <= channels->viewport()->height());
    // The widest serial number fits its column.
    QVERIFY(remotes->columnWidth(1) >=
            remotes->fontMetrics().horizontalAdvance(QStringLiteral("(M) 268435455")));

    // Taken before the window grows, to show below that the description column gains from the
    // extra width.
    const int description = remotes->columnWidth(2);
    h.main->resize(1560, 940);
    QCoreApplication::processEvents();
    QVERIFY(remotes->columnWidth(2) > description);
    int total = 0;
    for (int c = 0; c < remotes->model()->columnCount(); ++c)
        total += remotes->columnWidth(c);
    // The columns fill the viewport exactly: a smaller sum would leave an empty strip at the
    // right, a larger one would need a horizontal scroll bar.
    QCOMPARE(total, remotes->viewport()->width());
    QCOMPARE(channels->horizontalHeader()->length(), channels->viewport()->width());
}

// Shows each view on the real display and saves it, with the window
// manager's frame, as FOLDER/<view>.png; in the language of the file
// CORVALD_SCREENSHOT_LANGUAGE names, when set.
static int saveScreenshots(const QString& folder, const QStringList& arguments)
{
    // The test class does not run in this mode, so its initTestCase cannot prepare the
    // application.
    Application::prepare();
    QDir().mkpath(folder);
    MainFormHarness h;
    h.start(arguments);
    const QString language = qEnvironmentVariable("CORVALD_SCREENSHOT_LANGUAGE");
    // A language that was asked for but cannot be loaded ends the run before the first picture, so
    // no pictures are saved in the wrong language.
    if (!language.isEmpty() && !h.main->language()->LoadLanguageFile(language)) {
        qWarning("cannot load the language file %s", qPrintable(language));
        return 1;
    }
    QTest::qWait(500);
    int failures = 0;
    auto save = [&](const QString& name, QWidget* window) {
        QTest::qWait(400); // the window manager frames and places it
        // The frame's rectangle includes the title bar and borders, which a grab of the widget
        // alone would leave out.
        const QRect frame = window->frameGeometry();
        QScreen* screen = window->screen();
        QPixmap shot;
        // Up to five tries with 300 ms after each empty one, so at most 1.5 seconds are spent
        // before the fallback.
        for (int attempt = 0; attempt < 5 && shot.isNull(); ++attempt) {
            // Window 0 stands for the whole screen, from which the frame's rectangle is cut.
            // Whatever lies over the window would be in the picture too.
            shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            if (shot.isNull())
                QTest::qWait(300); // not mapped yet
        }
        if (shot.isNull())
            shot = window->grab(); // the window without its frame, then

        const QString path = folder + u'/' + name + QStringLiteral(".png");
        // A picture that cannot be written is counted and the run goes on; the count decides the
        // exit code at the end.
        if (!shot.save(path)) {
            ++failures;
            qWarning("cannot write %s", qPrintable(path));
        }
        // Clipped captions are only printed beside the sizes here. They do not count as failures,
        // unlike in the tests.
        const QStringList faults = clippedTexts(window);
        qInfo("%s: %d x %d (least %d x %d)%s%s", qPrintable(name), window->width(), window->height(),
              window->minimumWidth(), window->minimumHeight(), faults.isEmpty() ? "" : "\n  ",
              qPrintable(faults.join(QStringLiteral("\n  "))));
    };
    for (const View& view : views(h)) {
        showView(view);
        save(view.name, view.window);
        // The other windows are hidden once saved, so they do not cover the next one. The main
        // window stays, and is the parent of the Qt dialogs below.
        if (view.window != h.main)
            view.window->hide();
    }
    // Qt's own dialogs and menus, in the program's language.
    QFileDialog files(h.main, QStringLiteral("Ładuj z pliku"));
    // A native dialog is drawn by the platform and would show neither Qt's widgets nor Qt's
    // translated texts.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setNameFilter(QStringLiteral("Pliki nastaw (*.qel)"));
    files.show();
    save(QStringLiteral("QFileDialog"), &files);
    files.hide();
    QFontDialog font(h.main);
    font.setOption(QFontDialog::DontUseNativeDialog);
    font.show();
    save(QStringLiteral("QFontDialog"), &font);
    font.hide();
    // Zero only if every picture was written, so a calling script can tell.
    return failures == 0 ? 0 : 1;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0 is the program itself, so a real flag is found above 0, and it must have a folder
    // after it. In "--screenshots out -x" the folder is "out" and "-x" is handed to the harness.
    // Without a folder the tests run as usual.
    const qsizetype flag = arguments.indexOf(QStringLiteral("--screenshots"));
    if (flag > 0 && flag + 1 < arguments.size())
        return saveScreenshots(arguments.at(flag + 1), arguments.mid(flag + 2));
    TestTextFit test;
    // qExec returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_text_fit.moc"
