#pragma once

#include "gui/options/Options.h"

#include <QDialog>

class OptionsHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class SettingsFile;

// The options dialog. It edits a copy of the program's Options (the
// automation, events, sound and print keys of the settings store) and hands
// it back on OK; the rest of the program reads the Options object, never
// these widgets. Created once at start-up; FormCreate then applies the
// stored window placement and virtual remote, and may load the default file.
class TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    TOptionsForm(SettingsFile& settings, Options& options, QWidget* parent = nullptr);

    // Start-up work, right after the main window's creation.
    void FormCreate(OptionsHost& host);

    // Store -> Options -> controls. Changing a check box here has the same
    // effects as the user clicking it.
    void LoadOptions();
    // Controls -> store -> Options, then the file. False (after telling the
    // user) when the file could not be written; the store in memory and the
    // Options hold the values anyway.
    bool StoreOptions();

    Options& options() const { return m_options; }

    // Closing by any means (OK, Cancel, Esc, the close box) shows the stored
    // values again.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildEventsGroup();
    void buildSoundGroup();
    void buildPrintGroup();
    void buildAutomationGroup();
    void buildLayout();

    void ButtonOkClick();
    void SettingsFileNameButtonClick();
    void FileEventsLogButtonClick();
    void BrowseSoundButtonClick();
    void PlaySoundButtonClick();
    void ChooseFontButtonClick();
    void SettingsFileNameCBClick();
    void LoadEpromSettingsCBClick();
    void CheckBoxZapisywanieZdarzenClick();
    void warn(const QString& text);
    void showValues(const OptionValues& values);
    OptionValues shownValues() const;

    SettingsFile& m_settings;
    Options& m_options;
    // File-dialog filters (language texts).

    QGroupBox* m_label3 = nullptr;
    QCheckBox* m_checkBoxZapisywanieZdarzen = nullptr;
    QLabel* m_labelPlikZdarzen = nullptr;
    QLineEdit* m_fileEventsLogEdit = nullptr;
    QPushButton* m_fileEventsLogButton = nullptr;
    QLabel* m_labelIloscZdarzen = nullptr;
    QLineEdit* m_editIloscZdarzen = nullptr;

    RadioGroup* m_radioGroupLogSound = nullptr;
    QLineEdit* m_soundFileEdit = nullptr;
    QPushButton* m_browseSoundButton = nullptr;
    QPushButton* m_playSoundButton = nullptr;

    QGroupBox* m_label1 = nullptr;
    QLineEdit* m_printFontEdit = nullptr;
    QLineEdit* m_printFontSizeEdit = nullptr;
    QPushButton* m_chooseFontButton = nullptr;

    QGroupBox* m_label6 = nullptr;
    QCheckBox* m_autoConnectCB = nullptr;
    QCheckBox* m_loadEpromSettingsCB = nullptr;
    QCheckBox* m_afterEpromLoadOpenBrowseCB = nullptr;
    QCheckBox* m_settingsFileNameCB = nullptr;
    QLineEdit* m_settingsFileNameEdit = nullptr;
    QPushButton* m_settingsFileNameButton = nullptr;
    QCheckBox* m_cbAutoSave = nullptr;
    QCheckBox* m_backupReadsCB = nullptr;

    QPushButton* m_buttonCancel = nullptr;
    QPushButton* m_buttonOk = nullptr;
};
