#pragma once

#include <QDialog>

#include <cstdint>

#include "core/edit/ReceiverLimits.h"
#include "core/sheet/ChannelRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edycja kanału...": one channel's name, relay time and modes. The time is
// typed in seconds to a tenth of a second, with a comma or a point; OK closes
// the window only when the time reads as a number the receiver can keep.
class TEditChannelForm : public QDialog
{
    Q_OBJECT

public:
    // The receiver keeps the time in tenths of a second in 16 bits.
    static constexpr std::uint16_t MaxTime = ReceiverLimits::MaxTimeTenths;

    explicit TEditChannelForm(QWidget* parent = nullptr);

    void Prepare(int channel, const ChannelRecord& record);
    // The record with the window's values; only meaningful after OK.
    ChannelRecord applied(const ChannelRecord& record) const;

    // The time text in tenths of a second: rounded to the nearest tenth;
    // false when it is no number (digits and one comma or point) or out of range
    // (zero is bistable; anything else must round to 0.1 .. 6553.5 s).
    static bool parseTime(const QString& text, std::uint16_t* tenths, bool* outOfRange = nullptr);

    QLabel* LabelChannel = nullptr;
    QLineEdit* EditTime = nullptr;
    QLineEdit* EditDescription = nullptr;
    QCheckBox* CBTransientMode = nullptr;
    QCheckBox* CBDblSwitch = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void CBTransientModeClick();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_channel = 0;
};
