// The main window's events: the events list and its log, created with what
// they use and fed by the dispatcher's signals of known remotes.
#include "gui/app/MainForm.h"

#include "gui/app/MainLayout.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/events/EventsCommands.h"
#include "gui/link/ReceiverDispatcher.h"

void TMainForm::createEvents()
{
    m_events = new EventsCommands(
        {*m_layout->eventsPage, m_document, m_settings, m_options, *m_timerLogFlash, *this});
    m_events->FormCreate();
}

void TMainForm::wireEvents()
{
    // The position, the sheet slot's description and serial word; the
    // channels only when the receiver holds that remote in the slot.
    connect(m_dispatcher, &ReceiverDispatcher::knownRemote, m_events,
            [this](int slot, int button, std::uint16_t channelMask, std::uint32_t serialWord, std::uint16_t) {
                m_events->AddEvent(slot + 1, m_document.remote(slot).Description.toString(), button,
                                   channelMask, serialWord);
            });
}
