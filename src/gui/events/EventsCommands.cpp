#include "gui/events/EventsCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "core/events/EventLine.h"
#include "core/language/Texts.h"
#include "core/sheet/SheetDocument.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/events/EventsGridModel.h"
#include "gui/events/EventsPage.h"
#include "gui/options/Options.h"
#include "gui/widgets/ProgramName.h"
#include "platform/desktop/Sound.h"

namespace {

constexpr int FlashPhases = 5;

int sum(int a, int b)
{
    const qint64 s = qint64(a) + qint64(b);
    return int(std::clamp<qint64>(s, 0, std::numeric_limits<int>::max()));
}

} // namespace

EventsCommands::EventsCommands(const Parts& parts) : QObject(&parts.window), m_parts(parts)
{
    m_model = std::make_unique<EventsGridModel>(m_log, parts.document);
    parts.page.setModel(m_model.get());
    connect(&parts.timerLogFlash, &QTimer::timeout, this, &EventsCommands::TimerLogFlashTimer);
    connect(parts.page.ButtonZdarzeniaArchiwalne, &QPushButton::clicked, this,
            &EventsCommands::ButtonZdarzeniaArchiwalneClick);
    connect(parts.page.ButtonScrollEvents, &QPushButton::clicked, this,
            &EventsCommands::ButtonScrollEventsClick);
}

EventsCommands::~EventsCommands() = default;

QString EventsCommands::logPath(bool makeFolder) const
{
    // The settings folder is ours: made when the log is first written or
    // read back, so that the default log has a place.
    if (makeFolder)
        QDir().mkpath(SettingsFile::applicationDataFolder());
    return SettingsKeys::EventsLogFile.read(m_parts.settings);
}

int EventsCommands::keptEvents() const
{
    return SettingsKeys::MaxEvents.read(m_parts.settings);
}

void EventsCommands::FormCreate()
{
    // Composed before any sheet is loaded: the identifier and the channel
    // descriptions are empty in it, in every log.
    m_log.Open(logPath(false), EventLine::header());
    m_runEventCount = 0;
}

void EventsCommands::openIfNeeded()
{
    // A log that could not be opened at start-up (its folder did not exist
    // yet) is opened, with its header, once it is used.
    if (m_log.header().isEmpty())
        m_log.Open(logPath(true), EventLine::header());
}

void EventsCommands::FormShow()
{
    // "Rejestracja" governs only the cut; new events are appended whatever
    // its value. Without it the archive still shows while its toggle is on.
    const int n = keptEvents();
    if (!SettingsKeys::LogEventsAtStart.read(m_parts.settings)) {
        // A log not yet written has no archive (and gets no folder yet).
        if (Toggle::isDown(m_parts.page.ButtonZdarzeniaArchiwalne) && QFileInfo::exists(logPath(false)))
            ShowEvents(sum(n, m_runEventCount), false);
        return;
    }
    Toggle::setDown(m_parts.page.ButtonScrollEvents, SettingsKeys::ScrollEvents.read(m_parts.settings) != 0);
    if (Toggle::isDown(m_parts.page.ButtonZdarzeniaArchiwalne)) {
        ShowEvents(sum(n, m_runEventCount), true);
    } else {
        ShowEvents(n, true);
        ShowEvents(0, false);
    }
}

void EventsCommands::AddEvent(int slot, const QString& description, int button, std::uint16_t channelMask,
                              std::uint32_t serial)
{
    ++m_runEventCount;
    openIfNeeded();
    m_model->beginAppend();
    // A log that cannot be written keeps the event listed; the page says why.
    const bool written = m_log.AddNow(true, slot, description, button, channelMask, serial);
    m_model->endAppend();
    showLogWrite(written);
    if (Toggle::isDown(m_parts.page.ButtonScrollEvents))
        m_parts.page.selectNewest();
    // The virtual remote's presses make no sound.
    if (slot > 0)
        PlayEventSound();
    m_parts.timerLogFlash.start();
    m_flashCount = 0;
}

void EventsCommands::ShowEvents(int n, bool trim)
{
    openIfNeeded();
    const QString path = logPath(true);
    m_model->beginRebuild();
    m_log.Clear();
    if (n > 0) {
        if (!trim)
            m_log.LoadLast(path, n);
        else if (!m_log.LoadLastAndTrim(path, n) && !m_log.failureCause().isEmpty())
            showLogWrite(false);
    }
    m_model->endRebuild();
    m_parts.page.selectNewest();
    m_parts.page.StringGridLogs->viewport()->update();
}

void EventsCommands::showLogWrite(bool written)
{
    m_parts.page.setLogError(written ? QString()
                                     : Texts::format(688,
                                                     qUtf8Printable(QDir::toNativeSeparators(logPath(false))),
                                                     qUtf8Printable(m_log.failureCause())));
}

void EventsCommands::PlayEventSound()
{
    switch (m_parts.options.eventSound()) {
    case Options::SystemSpeaker:
        Sound::current().beep(1500, 200);
        break;
    case Options::SoundFile: {
        const QString file = m_parts.options.soundFile();
        if (QFileInfo(file).isFile())
            Sound::current().playFile(file);
        else
            Dialogs::current().messageBox(&m_parts.window, Texts::text(145), programName(),
                                          Mb::Ok | Mb::IconError);
        break;
    }
    default:
        break;
    }
}

void EventsCommands::TimerLogFlashTimer()
{
    // The flash waits while the newest row is scrolled out of view.
    if (!m_parts.page.newestVisible())
        return;
    m_flashOn = !m_flashOn;
    if (m_flashCount >= FlashPhases) {
        m_flashOn = false;
        m_parts.timerLogFlash.stop();
    }
    if (m_flashOn)
        ++m_flashCount;
    m_model->setFlashOn(m_flashOn);
}

void EventsCommands::ButtonZdarzeniaArchiwalneClick()
{
    const bool down = Toggle::isDown(m_parts.page.ButtonZdarzeniaArchiwalne);
    // Off: only this run's events, read back from the log's last lines.
    ShowEvents(down ? sum(keptEvents(), m_runEventCount) : m_runEventCount, false);
    SettingsKeys::ShowArchivedEvents.write(m_parts.settings, down);
    m_parts.page.StringGridLogs->setFocus();
}

void EventsCommands::ButtonScrollEventsClick()
{
    SettingsKeys::ScrollEvents.write(m_parts.settings,
                                     Toggle::isDown(m_parts.page.ButtonScrollEvents) ? 1 : 0);
    m_parts.page.StringGridLogs->setFocus();
}
