#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/sheet/RemoteRecord.h"

class SettingsSheet;

// A spreadsheet list of remotes read against a sheet: what each row would
// become, and every row refused with its line and reason. Nothing changes
// until the plan is applied, so a window can show it first.
class SheetCsvImport
{
public:
    // Rows go into the slot they name, or into the first free slots in order.
    enum class Placement
    {
        Slots,
        Free
    };
    enum class Refusal
    {
        BadSerial,      // not a serial number (decimal, "(M)" allowed)
        SlotOutOfRange, // not 1..704, or missing where rows go into their slots
        SerialInSheet,  // the sheet (or an earlier row) already holds this serial
        SlotTaken,      // the slot holds a remote (or an earlier row took it)
        NoFreeSlot,     // the sheet is full
        BadButtons,     // a button's channels are not a list of 1..4
        BadCopyLock,    // neither yes nor no
        BadCounter,     // not 0..65535
        BadDescription, // longer than 255 characters or a character files cannot hold
    };
    struct Row
    {
        int line = 0;
        int slot = 0; // 0-based
        RemoteRecord record;
    };
    struct Refused
    {
        int line = 0;
        Refusal reason = Refusal::BadSerial;
        QString field; // the cell at fault, as the file holds it
    };

    // False with errorString() when the file is no list of remotes at all
    // (unreadable CSV, no header row naming a serial column).
    bool plan(const SettingsSheet& sheet, const QByteArray& csv, Placement placement);

    const QList<Row>& rows() const { return m_rows; }
    const QList<Refused>& refused() const { return m_refused; }
    QString errorString() const { return m_error; }

    // The planned rows written into sheet (descriptions, buttons, lock and
    // counter as the list says); the slots they go to were free when planned.
    void apply(SettingsSheet& sheet) const;

    // The reason in English, for the command line.
    static QString reasonText(Refusal reason);

private:
    QList<Row> m_rows;
    QList<Refused> m_refused;
    QString m_error;
};
