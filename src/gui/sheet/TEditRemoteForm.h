#pragma once

#include <QDialog>
#include <QList>

#include <array>
#include <cstdint>

#include "core/remote/RemoteLearner.h"
#include "core/sheet/RemoteRecord.h"

class Clock;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class SheetDocument;
class TOlvinCheckButton;
class TRemoteScanForm;

// The remote editor: one slot filled or changed, or several marked slots
// changed together (multi-edit, where boxes whose slots disagree are greyed
// and left alone). A new remote's serial number is learned from the air:
// while the scan button is down, the learner's rules take an unknown remote
// and refuse one already in the sheet or in the receiver; the window shows
// what the learner reports. The window only edits its own state; the caller
// applies the result.
class TEditRemoteForm : public QDialog
{
    Q_OBJECT

public:
    TEditRemoteForm(const SheetDocument& document, QWidget* parent = nullptr);

    // The learner's clock (nullptr = SteadyClock).
    void setClock(const Clock* clock) { m_learner.setClock(clock); }

    // The learning prompts' window (created after this one).
    void setScanForm(TRemoteScanForm* scan) { m_scan = scan; }
    TRemoteScanForm* scanForm() const { return m_scan; }

    // One slot; adding when it is empty. chained: this opening follows
    // "Dodaj następny pilot", and the channel boxes keep their ticks.
    // multiSupported: the receiver takes Multi remotes.
    void PrepareSingle(int slot, bool chained, bool multiSupported);
    // The marked slots (in slot order, empty ones included) edited together;
    // the description starts from the current slot's.
    void PrepareMulti(int currentSlot, const QList<int>& marked, bool multiSupported);

    // The remote as OK leaves it: single mode gives the slot's record with
    // the window's values; multi-edit changes only what the window changes.
    RemoteRecord applied(const RemoteRecord& record) const;

    int slot() const { return m_slot; }
    bool adding() const { return m_adding; }
    bool addNext() const;
    void setAddNext(bool on);
    // Multi-edit: the descriptions differ and the user has not typed.
    bool descriptionMixed() const { return m_descriptionMixed; }
    bool learning() const;

    // A remote signal while the window is visible: a remote the receiver
    // holds at position (0-based), or an unknown one.
    void OnKnownRemote(int position);
    void OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter);

    QLineEdit* DescriptionEdit = nullptr;
    QLineEdit* RemoteNoEdit = nullptr;
    QLineEdit* RemoteIdEdit = nullptr;
    // [button][channel]: button b+1 switches channel c+1.
    std::array<std::array<QCheckBox*, 4>, 4> ChannelBoxes{};
    QCheckBox* CheckBoxCopyBlock = nullptr;
    QCheckBox* CheckBoxMulti = nullptr;
    QCheckBox* CheckBoxdodajKolejnyPilot = nullptr;
    TOlvinCheckButton* ButtonScanRemote = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    // Wakes the learner when it has something due.
    QTimer* Timer = nullptr;

    void ButtonScanRemoteClick();
    // The learner's tick and what it reports.
    void TimerTimer();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Every box but "Dodaj następny pilot".
    QList<QCheckBox*> editBoxes() const;
    void setDescriptionMixed(bool mixed);
    void showSerial();
    void updateOk();
    void showPrompt();
    void showScan();
    void stopLearning();
    void apply(const RemoteLearner::Step& step);
    void rearm();
    void learned();
    static void setBox(QCheckBox* box, bool on);
    static bool ticked(const QCheckBox* box);
    static bool greyed(const QCheckBox* box);

    const SheetDocument& m_document;
    TRemoteScanForm* m_scan = nullptr;
    int m_slot = 0;
    bool m_adding = false;
    bool m_chained = false;
    bool m_multiEdit = false;
    bool m_showPrompt = false;
    bool m_descriptionMixed = false;
    std::uint32_t m_serialWord = 0;
    std::uint16_t m_counter = 0;
    RemoteLearner m_learner;
};
