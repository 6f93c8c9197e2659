#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

#include "core/events/EventsLog.h"

class EventsGridModel;
class EventsPage;
class Options;
class QTimer;
class SettingsFile;
class SheetDocument;

// The window's events: the events list in the grid, its log file, the sound
// of a new event, the flash of the newest row, and the two toggles of the
// events tab with the settings they keep.
class EventsCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        EventsPage& page;
        const SheetDocument& document;
        SettingsFile& settings;
        const Options& options;
        QTimer& timerLogFlash;
        QWidget& window;
    };

    explicit EventsCommands(const Parts& parts);
    ~EventsCommands() override;

    EventsLog& log() { return m_log; }
    EventsGridModel* model() const { return m_model.get(); }
    bool FlashOn() const { return m_flashOn; }
    int FlashCount() const { return m_flashCount; }

    // The main window's creation: the log is opened (a new one gets its
    // header) where the settings name it.
    void FormCreate();
    // The window's first showing: the archived events are read back while
    // their toggle is on, and with logging on the log is cut to the number
    // of events the options keep.
    void FormShow();

    // A signal of a known remote (slot = position, 1..704) or a press of the
    // virtual remote (slot -2): listed, logged, sounded, flashed.
    void AddEvent(int slot, const QString& description, int button, std::uint16_t channelMask,
                  std::uint32_t serial);
    // Rebuilds the list from the log's last n lines; with trim the log is
    // cut to them.
    void ShowEvents(int n, bool trim);
    void PlayEventSound();

    void TimerLogFlashTimer();
    void ButtonZdarzeniaArchiwalneClick();
    void ButtonScrollEventsClick();

private:
    // The log's path from the settings (one default for every use).
    QString logPath(bool makeFolder) const;
    int keptEvents() const;
    void openIfNeeded();
    // Shows (once, on the events page) or clears the log's write failure.
    void showLogWrite(bool written);

    Parts m_parts;
    EventsLog m_log;
    // Declared after the list it reads, so it goes first.
    std::unique_ptr<EventsGridModel> m_model;
    int m_runEventCount = 0;
    bool m_flashOn = false;
    int m_flashCount = 0;
};
