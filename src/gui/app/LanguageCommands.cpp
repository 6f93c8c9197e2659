#include "gui/app/LanguageCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

#include "core/language/LanguageFile.h"
#include "core/language/LanguageTable.h"
#include "core/language/Texts.h"
#include "gui/app/Application.h"
#include "gui/app/FormRegistry.h"
#include "gui/widgets/AccessibleName.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/Hints.h"
#include "gui/widgets/RadioGroup.h"
#include "platform/desktop/ProgramFiles.h"

namespace {

const QString Extension = QStringLiteral(".lng");

// Qt's own dialogs follow the language chosen: Polish for the Polish file,
// Qt's built-in English for any other (a language file does not name its locale).
void followWithQt(const QString& languageName)
{
    Application::useQtLanguage(languageName == QLatin1String("Polski") ? QStringLiteral("pl")
                                                                       : QStringLiteral("en"));
}

// A control's accessible name follows its caption or hint when it was one
// (without the access key's ampersand).
void renameAccessible(QObject* target, const QString& before, const QString& after)
{
    if (auto* widget = qobject_cast<QWidget*>(target)) {
        const QString name = widget->accessibleName();
        if (name.isEmpty() || name == AccessibleName::fromCaption(before))
            widget->setAccessibleName(AccessibleName::fromCaption(after));
    }
}

// Fields, lists and panels take their names from the caption that titles
// them (a label or frame beside them); they follow it to the new text. One
// walk of the window for all of its captions that changed (before -> after).
void renameNamedAfter(QWidget* window, const QHash<QString, QString>& captions)
{
    // Names are the captions without their access keys.
    QHash<QString, QString> renamed;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        renamed.insert(AccessibleName::fromCaption(it.key()), AccessibleName::fromCaption(it.value()));
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->window() != window)
            continue; // another window parented to this one
        if (auto it = renamed.find(w->accessibleName()); it != renamed.end())
            w->setAccessibleName(*it);
        if (auto it = renamed.find(w->accessibleDescription()); it != renamed.end())
            w->setAccessibleDescription(*it);
    }
}

// The tab that shows page, when page is a tab widget's page.
QTabWidget* tabsOf(QWidget* page, int* index)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    *index = tabs ? tabs->indexOf(page) : -1;
    return *index < 0 ? nullptr : tabs;
}

// Sets a caption and returns the one it replaces.
QString setCaption(QObject* target, const QString& text)
{
    QString before;
    if (auto* action = qobject_cast<QAction*>(target)) {
        before = action->text();
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(target)) {
        before = menu->title();
        menu->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        before = button->text();
        renameAccessible(target, before, text);
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        before = label->text();
        renameAccessible(target, before, text);
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
        before = group->title();
        group->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        int index = -1;
        if (widget->isWindow()) {
            before = widget->windowTitle();
            widget->setWindowTitle(text);
        } else if (QTabWidget* tabs = tabsOf(widget, &index)) {
            before = tabs->tabText(index);
            tabs->setTabText(index, text);
        } else {
            before = widget->accessibleName();
            renameAccessible(target, before, text);
        }
    }
    return before;
}

void setHint(QObject* target, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(target)) {
        Hints::set(action, text);
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        // A picture-only button is named by its hint.
        renameAccessible(target, widget->toolTip(), Hints::shortPart(text));
        Hints::set(widget, text);
        // A tool button takes its hint from its command again whenever the
        // command changes, and the command's menu item shows it too.
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
            Hints::set(tool->defaultAction(), text);
    }
}

} // namespace

LanguageCommands::LanguageCommands(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    setObjectName(QStringLiteral("LanguageCommands"));
}

void LanguageCommands::setForms(FormRegistry* forms)
{
    m_forms = forms;
    applyEntries(LanguageTable::Count);
}

QStringList LanguageCommands::folders() const
{
    QStringList list{ProgramFiles::folder(ProgramFiles::Kind::Languages)};
    if (!m_parts.userFolder.isEmpty())
        list << QDir::cleanPath(m_parts.userFolder + QStringLiteral("/languages"));
    return list;
}

void LanguageCommands::FillLanguageMenu()
{
    m_paths.clear();
    for (const QString& folder : folders()) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*") + Extension}, QDir::Files | QDir::Readable);
        for (const QFileInfo& file : files) {
            // The whole name before ".lng": the item named N opens exactly
            // N.lng, so "Polski.old.lng" is an item of its own.
            const QString name = file.fileName().chopped(Extension.size());
            if (!name.isEmpty())
                m_paths.insert(name, file.absoluteFilePath());
        }
    }
    QMenu& menu = m_parts.menu;
    menu.clear();
    delete m_group;
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    m_parts.languageNames.clear();
    // QMap keeps the names sorted and each once.
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it) {
        QAction* item = menu.addAction(it.key());
        item->setObjectName(QStringLiteral("MenuLanguage_") + it.key());
        item->setCheckable(true);
        item->setData(int(m_parts.languageNames.size()));
        m_group->addAction(item);
        m_parts.languageNames.append(it.key());
        connect(item, &QAction::triggered, this, [this, item] { MenuLoadLanguageClick(item); });
    }
    menu.setEnabled(!m_paths.isEmpty());
}

void LanguageCommands::ApplyStartLanguage()
{
    for (QAction* item : m_parts.menu.actions())
        if (item->text() == m_parts.languageName) {
            item->setChecked(true);
            break;
        }
    if (!m_parts.languageName.isEmpty() && m_paths.contains(m_parts.languageName) &&
        LoadLanguageFile(m_paths.value(m_parts.languageName)))
        followWithQt(m_parts.languageName);
}

void LanguageCommands::MenuLoadLanguageClick(QAction* item)
{
    const int tag = item->data().toInt();
    if (tag < 0 || tag >= m_parts.languageNames.size())
        return;
    m_parts.languageName = m_parts.languageNames[tag];
    item->setChecked(true);
    if (LoadLanguageFile(m_paths.value(m_parts.languageName)))
        followWithQt(m_parts.languageName);
}

bool LanguageCommands::LoadLanguageFile(const QString& path)
{
    LanguageFile& language = Texts::current();
    if (!language.load(path))
        return false;
    applyEntries(language.linesRead());
    if (m_parts.refresh)
        m_parts.refresh();
    // Longer texts may want more room than a window has now, its caption in
    // the title bar too.
    if (m_forms)
        for (QWidget* window : m_forms->windows()) {
            QSize need = window->minimumSizeHint();
            if (!(window->windowFlags() & Qt::FramelessWindowHint))
                need.setWidth(std::max(need.width(), TitleBarWidth(window)));
            window->resize(window->size().expandedTo(need));
        }
    return true;
}

void LanguageCommands::applyEntries(int lines)
{
    if (!m_forms)
        return;
    QHash<QWidget*, QHash<QString, QString>> renamed; // captions changed, by window
    for (const LanguageEntry& entry : LanguageTable::entries()) {
        // Only what the file held: a short file leaves the rest as it is.
        if (entry.number > lines)
            break;
        if (entry.kind == EntryKind::Message || entry.kind == EntryKind::Filter)
            continue; // read where they are used
        QWidget* window = m_forms->window(QLatin1String(entry.place));
        if (!window)
            continue;
        QObject* target = *entry.control ? window->findChild<QObject*>(QLatin1String(entry.control)) : window;
        if (!target)
            continue;
        const QString text = Texts::text(entry.number);
        switch (entry.kind) {
        case EntryKind::Caption:
            if (const QString before = setCaption(target, text); !before.isEmpty() && before != text)
                renamed[window].insert(before, text);
            break;
        case EntryKind::Hint:
            setHint(target, text);
            break;
        case EntryKind::Item:
            if (auto* group = qobject_cast<RadioGroup*>(target))
                group->setItemText(entry.item, text);
            break;
        case EntryKind::Placeholder:
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->setPlaceholderText(text);
            break;
        case EntryKind::Name:
            if (auto* widget = qobject_cast<QWidget*>(target))
                widget->setAccessibleName(text);
            break;
        case EntryKind::Message:
        case EntryKind::Filter:
            break;
        }
    }
    for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
        renameNamedAfter(it.key(), it.value());
}

QStringList LanguageCommands::missingTargets() const
{
    // The grid's popup shows the Edit menu's own cut, copy and paste (one
    // command in every place): those lines have the Edit menu's items.
    const QStringList shared{QStringLiteral("MenuCut"), QStringLiteral("MenuCopy"),
                             QStringLiteral("MenuPaste")};
    QStringList missing;
    if (!m_forms)
        return missing;
    for (const LanguageEntry& entry : LanguageTable::entries()) {
        if (entry.kind == EntryKind::Message || entry.kind == EntryKind::Filter)
            continue;
        QWidget* window = m_forms->window(QLatin1String(entry.place));
        if (shared.contains(QLatin1String(entry.control)))
            continue;
        if (!window || (*entry.control && !window->findChild<QObject*>(QLatin1String(entry.control))))
            missing << LanguageTable::key(entry);
    }
    return missing;
}
