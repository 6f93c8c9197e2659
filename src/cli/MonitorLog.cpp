/*
 * Turns each heard signal of a stored remote into a line of the events log. open loads the
 * optional settings file and opens the log, so it must succeed before add is called. After add
 * returns false, errorString gives the reason.
 */
#include "cli/MonitorLog.h"

#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/SettingsFileReading.h"
#include "core/events/EventLine.h"
#include "core/events/SignalChannels.h"
#include "core/sheet/QelFileReader.h"
#include "core/sheet/SettingsSheet.h"

// Defined here because unique_ptr needs the complete SettingsSheet type to destroy it.
MonitorLog::MonitorLog() = default;
MonitorLog::~MonitorLog() = default;

bool MonitorLog::open(const QString& logPath, const QString& sheetPath, QString* problem, int* exitCode)
{
    // The sheet comes first, so a rejected one leaves the log file untouched.
    if (!sheetPath.isEmpty()) {
        m_sheet = std::make_unique<SettingsSheet>();
        QelFileReader reader;
        if (!reader.read(sheetPath, *m_sheet)) {
            *problem = SettingsFileReading::problem(sheetPath, reader.error());
            *exitCode = Cli::ExitBadFile;
            return false;
        }
    }
    // The header the window writes: composed before any sheet, so with no
    // identifier and no channel descriptions.
    if (!m_log.Open(logPath, EventLine::header())) {
        *problem = errorString();
        *exitCode = Cli::ExitFailure;
        return false;
    }
    return true;
}

bool MonitorLog::add(std::uint32_t serialWord, int button, int slot)
{
    QString description;
    std::uint16_t mask = 0;
    std::uint32_t serial = serialWord;
    // Without a sheet, or with slot or button out of range, the line carries the heard serial, no
    // description and mask 0.
    if (m_sheet && slot >= 0 && slot < SettingsSheet::RemoteCount && button >= 1 && button <= 4) {
        const RemoteRecord& remote = m_sheet->Remotes[std::size_t(slot)];
        description = remote.Description.toString();
        serial = remote.SerialWord;
        mask = signalChannels(remote, serialWord, button);
    }
    const bool written = m_log.AddNow(true, slot + 1, description, button, mask, serial);
    // The command keeps no list: the log is the record.
    m_log.Clear();
    return written;
}

QString MonitorLog::errorString() const
{
    const QString& cause = m_log.failureCause();
    QString text = m_log.errorString();
    // Only a cause that ends the text is restyled; the words before it stay.
    if (!cause.isEmpty() && text.endsWith(cause))
        text = text.chopped(cause.size()) + CliOutput::styled(cause);
    return text;
}
