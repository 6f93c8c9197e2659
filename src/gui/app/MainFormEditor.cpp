// The main window's editing of remotes and channels: the remote editor with
// learning and the channel editor, created with what each uses.
#include "gui/app/MainForm.h"

#include <QMenu>
#include <QToolButton>

#include "gui/app/FormRegistry.h"
#include "gui/app/MainLayout.h"
#include "gui/dialogs/MessageForm.h"
#include "gui/link/ReceiverDispatcher.h"
#include "gui/sheet/ChannelEditing.h"
#include "gui/sheet/RemoteEditing.h"
#include "gui/sheet/SheetPage.h"
#include "gui/sheet/TEditChannelForm.h"
#include "gui/sheet/TEditRemoteForm.h"

// Both commands get their form through a function that asks the registry at each call, so they can
// be created before the forms. Without a registry the function returns null, and whoever calls it
// has to cope with that.
void TMainForm::createEditorCommands()
{
    SheetPage* sheet = m_layout->sheetPage;
    m_remoteEditing = new RemoteEditing({
        .editing = m_context.editing(),
        .remoteGrid = *sheet->StringGridRemote,
        .window = *this,
        .editor = [this] { return m_forms ? m_forms->form<TEditRemoteForm>() : nullptr; },
    });
    m_channelEditing = new ChannelEditing({
        .editing = m_context.editing(),
        .channelGrid = *sheet->StringGridChannels,
        .window = *this,
        .editor = [this] { return m_forms ? m_forms->form<TEditChannelForm>() : nullptr; },
    });
}

// Run after createEditorCommands and createReceiverCommands, because connect needs the dispatcher
// and both editing objects to exist already.
void TMainForm::wireEditorCommands()
{
    connect(m_dispatcher, &ReceiverDispatcher::knownRemote, m_remoteEditing, &RemoteEditing::OnKnownRemote);
    connect(m_dispatcher, &ReceiverDispatcher::unknownRemote, m_remoteEditing,
            &RemoteEditing::OnUnknownRemote);
    SheetPage* sheet = m_layout->sheetPage;
    // The edit command is the first item of the channel menu, so the order of that menu matters
    // here. With an empty menu value(0) gives a null action instead of an out-of-range access.
    const QList<QAction*> channelItems = sheet->PopupMenuChannel->actions();
    m_channelEditing->attach(channelItems.value(0), sheet->ToolButtonChannelEdit);
}
