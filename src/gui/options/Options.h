#pragma once

#include <QObject>

#include "gui/options/OptionValues.h"

// The live options of the program. The options dialog edits a copy and hands
// it back when confirmed; whoever follows an option listens to changed.
class Options : public QObject
{
    Q_OBJECT

public:
    enum EventSound
    {
        NoSound = 0,
        SystemSpeaker = 1,
        SoundFile = 2
    };

    explicit Options(QObject* parent = nullptr) : QObject(parent) {}

    const OptionValues& values() const { return m_values; }
    // Emits changed when anything differs.
    void setValues(const OptionValues& values)
    {
        if (values == m_values)
            return;
        m_values = values;
        Q_EMIT changed();
    }
    // The main window's autosave toggle.
    void setAutoSave(bool on)
    {
        OptionValues v = m_values;
        v.autoSave = on;
        setValues(v);
    }

    bool autoConnect() const { return m_values.autoConnect; }
    bool loadEepromAfterConnect() const { return m_values.loadEepromAfterConnect; }
    bool searchAfterLoad() const { return m_values.searchAfterLoad; }
    bool loadDefaultFileAtStart() const { return m_values.loadDefaultFileAtStart; }
    QString defaultSettingsFile() const { return m_values.defaultSettingsFile; }
    bool autoSave() const { return m_values.autoSave; }
    // Whether every whole read from a receiver is kept as a backup file.
    bool backupReads() const { return m_values.backupReads; }
    int eventSound() const { return m_values.eventSound; }
    QString soundFile() const { return m_values.soundFile; }

Q_SIGNALS:
    void changed();

private:
    OptionValues m_values;
};
