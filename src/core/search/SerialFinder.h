#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/search/ScanResult.h"

// Which settings files of the folder list hold a remote: every slot whose
// serial number is the one asked for (with or without the Multi flag), in
// the walk's order, files read in parallel. Runs on any thread; it never
// touches a widget.
class SerialFinder
{
public:
    struct Hit
    {
        QString path;
        QString identifier;
        int slot = 0; // 0-based
        std::uint32_t serialWord = 0;
        QString description;
        QDateTime modified;
    };
    using Progress = std::function<void(int read, const QString& folder)>;

    explicit SerialFinder(std::uint32_t serialNumber) : m_serial(serialNumber) {}

    // A serial number as the user types it: decimal, "(M)" before it
    // allowed; 0 when the text is none (or out of range).
    static std::uint32_t parse(const QString& text);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void cancel() { m_cancelled.store(true); }

    // False when cancelled (hits and errors are then incomplete).
    bool run(const QStringList& entries);

    const QList<Hit>& hits() const { return m_hits; }
    const QList<ScanError>& errors() const { return m_errors; }
    int filesRead() const { return m_filesRead; }

private:
    std::uint32_t m_serial;
    Progress m_progress;
    std::atomic<bool> m_cancelled{false};
    QList<Hit> m_hits;
    QList<ScanError> m_errors;
    int m_filesRead = 0;
};
