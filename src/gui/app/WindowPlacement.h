#pragma once

#include <QList>
#include <QSize>

#include "gui/options/OptionsHost.h"

class QMainWindow;
class QTabWidget;
class QTableView;
class QWidget;
class SettingsFile;

// The main window's stored placement (section "Interfejs"): applied once at
// start-up by the options dialog's creation, stored when the window closes.
// A window zoomed to full size is stored as such and leaves the position and
// size of its last normal state in the store.
class WindowPlacement
{
public:
    WindowPlacement(QMainWindow& window, QTabWidget& pages, SettingsFile& settings);

    // The size the window opens at before any stored size is applied: the
    // designed size, widened until each grid shows every column at its base
    // width, within the screen.
    static QSize openingSize(QWidget& window, QSize designed, const QList<QTableView*>& grids);

    void apply(const OptionsHost::Placement& placement);
    // Writes Language, Zakladka, Zmaksymalizowany and, unless zoomed, Left,
    // Top, Width, Height into the store (memory only).
    void store(const QString& languageName);

private:
    QMainWindow& m_window;
    QTabWidget& m_pages;
    SettingsFile& m_settings;
};
