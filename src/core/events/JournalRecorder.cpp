#include "core/events/JournalRecorder.h"

#include <QDateTime>
#include <QStringList>

#include "core/events/WriteJournal.h"
#include "core/sheet/SerialWord.h"

namespace {

QString serialText(std::optional<DeviceRemote> remote)
{
    if (!remote)
        return QStringLiteral("?");
    return remote->SerialWord == 0 ? QStringLiteral("(empty)") : FormatSerial(remote->SerialWord);
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

bool isOperation(ReceiverSession::State s)
{
    return s == ReceiverSession::State::Writing || s == ReceiverSession::State::WritingSettings ||
           s == ReceiverSession::State::Resetting;
}

// A reconnection pauses an operation; it goes on afterwards.
bool pauses(ReceiverSession::State s)
{
    return s == ReceiverSession::State::Lost || s == ReceiverSession::State::Connecting ||
           s == ReceiverSession::State::CheckingPin || s == ReceiverSession::State::ReadingSettings;
}

} // namespace

JournalRecorder::JournalRecorder(ReceiverSession& session, WriteJournal& journal,
                                 std::function<Sheet()> sheet, QObject* parent)
    : QObject(parent), m_session(session), m_journal(journal), m_sheet(std::move(sheet))
{
    connect(&session, &ReceiverSession::stateChanged, this, &JournalRecorder::stateChanged);
    connect(&session, &ReceiverSession::progress, this, [this](int percent) { m_percent = percent; });
    connect(&session, &ReceiverSession::remoteWritten, this, [this](int slot) {
        std::optional<DeviceRemote> before;
        if (m_seen)
            before = m_seen->GetRemote(slot);
        record(JournalEntry::Kind::Remotes, slotChange(slot, before, m_session.receiverRemote(slot)),
               JournalEntry::Outcome::Completed);
        remember();
    });
    connect(&session, &ReceiverSession::blockWritten, this, [this](int block) {
        const ReceiverImage after = m_session.knownImageValid() ? m_session.knownImage() : m_session.image();
        QString written;
        if (m_seen)
            written = changes(*m_seen, after);
        if (written.isEmpty())
            written = block == 0
                          ? QStringLiteral("settings block")
                          : QStringLiteral("block %1 (slots %2-%3)")
                                .arg(block)
                                .arg(ReceiverImage::firstSlotOfBlock(block) + 1)
                                .arg(ReceiverImage::firstSlotOfBlock(block) + ReceiverImage::BlockSize);
        record(block == 0 ? JournalEntry::Kind::Settings : JournalEntry::Kind::Remotes, written,
               JournalEntry::Outcome::Completed);
        remember();
    });
}

void JournalRecorder::remember()
{
    if (m_session.knownImageValid())
        m_seen = m_session.knownImage();
    else
        m_seen.reset();
}

void JournalRecorder::stateChanged(ReceiverSession::State state)
{
    m_state = state;
    if (isOperation(state) && !m_operation) {
        m_operation = state;
        m_finished = false;
        m_percent = 0;
        m_beforeOperation = m_seen;
        // The settings block is known from the access check even before a whole read.
        if (!m_beforeOperation && state == ReceiverSession::State::WritingSettings)
            m_beforeOperation = m_session.image();
        return;
    }
    // What the receiver holds is taken when the session is at rest, never
    // while an operation starts (it may already know the image it writes).
    if (!m_operation) {
        if (state == ReceiverSession::State::Ready)
            remember();
        return;
    }
    if (state == *m_operation || pauses(state))
        return;
    // The operation ended. A whole write that ends well has said 100 % just
    // before; one that stops earlier was cut short, or failed when nothing of
    // it reached the receiver. A settings write or a reset that ends in Ready
    // was answered (they are not cancelled part-way).
    const ReceiverSession::State operation = *m_operation;
    m_operation.reset();
    const bool whole = operation == ReceiverSession::State::Writing;
    m_finished = whole ? m_percent >= 100 : state == ReceiverSession::State::Ready;
    const JournalEntry::Outcome outcome = m_finished                ? JournalEntry::Outcome::Completed
                                          : !whole || m_percent > 0 ? JournalEntry::Outcome::CutShort
                                                                    : JournalEntry::Outcome::Failed;
    const bool known = m_session.knownImageValid();
    if (operation == ReceiverSession::State::Resetting) {
        record(JournalEntry::Kind::Reset, QStringLiteral("reset to factory settings"),
               m_finished ? JournalEntry::Outcome::Completed : JournalEntry::Outcome::Failed);
    } else if (operation == ReceiverSession::State::WritingSettings) {
        const QString written = m_beforeOperation ? changes(*m_beforeOperation, known ? m_session.knownImage()
                                                                                      : m_session.image())
                                                  : QString();
        const bool security =
            written.contains(QLatin1String("PIN")) || written.contains(QLatin1String("lock"));
        record(security ? JournalEntry::Kind::Security : JournalEntry::Kind::Settings,
               written.isEmpty() ? QStringLiteral("settings block") : written, outcome);
    } else {
        QString written = QStringLiteral("whole memory");
        if (m_finished && m_beforeOperation && known) {
            const QString changed = changes(*m_beforeOperation, m_session.knownImage());
            if (!changed.isEmpty())
                written += QStringLiteral(": ") + changed;
        } else if (!m_finished) {
            written += QStringLiteral(", %1% sent").arg(m_percent);
        }
        record(JournalEntry::Kind::Whole, written, outcome);
    }
    remember();
}

void JournalRecorder::record(JournalEntry::Kind kind, const QString& written, JournalEntry::Outcome outcome)
{
    JournalEntry e;
    e.when = QDateTime::currentDateTime();
    e.when.setOffsetFromUtc(e.when.offsetFromUtc());
    e.receiver = versionText(m_session.version(), m_session.isMulti());
    if (m_sheet) {
        const Sheet sheet = m_sheet();
        e.identifier = sheet.identifier;
        e.file = sheet.file;
    }
    e.kind = kind;
    e.written = written;
    e.outcome = outcome;
    if (m_journal.append(e)) {
        m_error.clear();
        return;
    }
    m_error = m_journal.errorString();
    Q_EMIT appendFailed(m_error);
}

QString JournalRecorder::slotChange(int slot, std::optional<DeviceRemote> before, const DeviceRemote& after)
{
    return QStringLiteral("slot %1: %2 -> %3").arg(slot + 1).arg(serialText(before), serialText(after));
}

QString JournalRecorder::changes(const ReceiverImage& before, const ReceiverImage& after, int maxSlots)
{
    QStringList parts;
    int listed = 0;
    int more = 0;
    for (int slot = 0; slot < ReceiverImage::SlotCount; ++slot) {
        const DeviceRemote a = before.GetRemote(slot);
        const DeviceRemote b = after.GetRemote(slot);
        if (sameInReceiver(a, b))
            continue;
        if (listed < maxSlots) {
            parts << slotChange(slot, a, b);
            ++listed;
        } else {
            ++more;
        }
    }
    if (more > 0)
        parts << QStringLiteral("and %1 more slots").arg(more);
    QStringList channels;
    for (int c = 0; c < ReceiverImage::ChannelCount; ++c)
        if (before.ChannelTime(c) != after.ChannelTime(c) ||
            before.ChannelTransient(c) != after.ChannelTransient(c) ||
            before.ChannelDoublePress(c) != after.ChannelDoublePress(c))
            channels << QString::number(c + 1);
    if (!channels.isEmpty())
        parts << QStringLiteral("channels %1").arg(channels.join(u','));
    if (before.PinRequired() != after.PinRequired())
        parts << QStringLiteral("PIN required: %1 -> %2")
                     .arg(onOff(before.PinRequired()), onOff(after.PinRequired()));
    // That the PIN changed, never what it is.
    if (before.PinText() != after.PinText())
        parts << QStringLiteral("PIN changed");
    if (before.GlobalCopyLock() != after.GlobalCopyLock())
        parts << QStringLiteral("global copy lock: %1 -> %2")
                     .arg(onOff(before.GlobalCopyLock()), onOff(after.GlobalCopyLock()));
    if (before.AdminCopyLock() != after.AdminCopyLock())
        parts << QStringLiteral("admin copy lock: %1 -> %2")
                     .arg(onOff(before.AdminCopyLock()), onOff(after.AdminCopyLock()));
    return parts.join(QStringLiteral("; "));
}
