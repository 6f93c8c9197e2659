/*
 * Edits one channel's description, relay time and two modes in a small fixed-size dialog. Prepare
 * fills the fields from a record before the window shows, and applied later lays the fields over a
 * copy of a record, so the window itself never changes the sheet. The time text passes through
 * plainNumber twice: the validator uses it to refuse keystrokes, and parseTime uses it to get
 * tenths of a second. A text can satisfy the validator and still fail in parseTime, so
 * ButtonOkClick parses it before it lets the window close.
 */
#include "gui/sheet/TEditChannelForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>

#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/widgets/DialogLayout.h"

namespace {

// The caption of the channel editor's time messages.
constexpr int TimeCaption = 5;
// The longest time in range, such as "6553,5", has six characters. The length alone does not bound
// the value: "999999" fits too and is left to parseTime.
constexpr int TimeLength = 6;
constexpr int DescriptionLength = 200;

// A comma and a point both mark the tenths, whatever the locale: the label
// shows "0,1" and a user abroad types "0.1". The locale's own mark counts too.
bool isDecimalMark(QStringView text, qsizetype at, qsizetype* length)
{
    const QChar c = text.at(at);
    if (c == u',' || c == u'.') {
        *length = 1;
        return true;
    }
    // A locale's mark may be longer than one character, so its length goes back to the caller,
    // which has to skip all of it.
    const QString own = QLocale().decimalPoint();
    *length = own.size();
    return !own.isEmpty() && text.sliced(at).startsWith(own);
}

// The text with digits and at most one decimal mark, as "12.5"; empty when
// it holds anything else.
QString plainNumber(QStringView text)
{
    QString plain;
    bool seen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 0;
        // isDigit alone also accepts the digits of other scripts; the bound of 128 leaves only 0
        // to 9.
        if (text.at(i).isDigit() && text.at(i).unicode() < 128) {
            plain += text.at(i);
        } else if (!seen && isDecimalMark(text, i, &length)) {
            // A second mark falls through to the last branch, so "1,2,3" gives an empty result.
            seen = true;
            plain += u'.';
            // The loop's own ++i steps over one character, so a mark of length 1 adds nothing
            // here.
            i += length - 1;
        } else {
            return {};
        }
    }
    return plain;
}

// Digits and at most one decimal mark; anything else typed or pasted is refused.
class TimeValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // An empty text is let through so that the field can be cleared. A lone comma passes as
        // well, because plainNumber turns it into "."; neither converts to a number, so parseTime
        // turns both down on OK.
        return input.isEmpty() || !plainNumber(input).isEmpty() ? Acceptable : Invalid;
    }
};

// Puts a layout into a titled box. setLayout gives the layout to the box and moves the widgets
// already in it under the box, although they were created with the dialog as their parent.
QGroupBox* frame(QWidget* parent, const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title, parent);
    content->setContentsMargins(6, 4, 6, 6);
    box->setLayout(content);
    return box;
}

} // namespace

TEditChannelForm::TEditChannelForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("EditChannelForm"));
    setWindowTitle(QStringLiteral("Edycja kanału..."));

    LabelChannel = new QLabel(Texts::format(3, 1), this);
    LabelChannel->setObjectName(QStringLiteral("LabelChannel"));
    LabelChannel->setTextFormat(Qt::PlainText);
    QFont bold = LabelChannel->font();
    bold.setBold(true);
    LabelChannel->setFont(bold);

    const QString descriptionTitle = QStringLiteral("Opis kanału");
    EditDescription = new QLineEdit(this);
    EditDescription->setObjectName(QStringLiteral("EditDescription"));
    EditDescription->setMaxLength(DescriptionLength);
    EditDescription->setAccessibleName(descriptionTitle);
    EditDescription->setMinimumWidth(EditDescription->fontMetrics().averageCharWidth() * 40);
    auto* descriptionLayout = new QVBoxLayout;
    descriptionLayout->addWidget(EditDescription);

    const QString timeTitle = QStringLiteral("Czas działania przekaźnika (dokładność 0,1 sek.)");
    EditTime = new QLineEdit(this);
    EditTime->setObjectName(QStringLiteral("EditTime"));
    EditTime->setMaxLength(TimeLength);
    // A line edit does not take ownership of its validator; the parent passed here is what deletes
    // it.
    EditTime->setValidator(new TimeValidator(EditTime));
    EditTime->setAccessibleName(timeTitle);
    EditTime->setMinimumWidth(EditTime->fontMetrics().horizontalAdvance(QStringLiteral("6553,55")) + 16);
    auto* note = new QLabel(QStringLiteral("wpisz zero jeśli ma być bistabilny"), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setTextFormat(Qt::PlainText);
    auto* timeLayout = new QHBoxLayout;
    timeLayout->addWidget(EditTime);
    timeLayout->addWidget(note, 1);

    CBTransientMode = new QCheckBox(QStringLiteral("Tryb chwilowy"), this);
    CBTransientMode->setObjectName(QStringLiteral("CBTransientMode"));
    connect(CBTransientMode, &QCheckBox::toggled, this, &TEditChannelForm::CBTransientModeClick);
    CBDblSwitch = new QCheckBox(QStringLiteral("Podwójne przyciśnięcie"), this);
    CBDblSwitch->setObjectName(QStringLiteral("CBDblSwitch"));

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &TEditChannelForm::ButtonOkClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(LabelChannel);
    // The frames keep the designed labels' names, which the language files address.
    QWidget* descriptionFrame = frame(this, descriptionTitle, descriptionLayout);
    descriptionFrame->setObjectName(QStringLiteral("Label2"));
    QWidget* timeFrame = frame(this, timeTitle, timeLayout);
    timeFrame->setObjectName(QStringLiteral("Label"));
    layout->addWidget(descriptionFrame);
    layout->addWidget(timeFrame);
    layout->addWidget(CBTransientMode);
    layout->addWidget(CBDblSwitch);
    layout->addSpacing(4);
    layout->addLayout(buttons.row);
    resize(sizeHint());
}

void TEditChannelForm::Prepare(int channel, const ChannelRecord& record)
{
    m_channel = channel;
    // Channels count from 0 in the code and from 1 on the label, so channel 0 is shown with the
    // number 1.
    LabelChannel->setText(Texts::format(3, channel + 1));
    // Shown with the locale's mark when it is a comma, else with a point.
    QString time = QString::number(record.Time / 10.0, 'g', QLocale::FloatingPointShortest);
    // A stored 125 is "12.5" at this point and "12,5" after the replacement; plainNumber reads
    // both forms back.
    if (QLocale().decimalPoint() == QLatin1String(","))
        time.replace(u'.', u',');
    EditTime->setText(time);
    EditDescription->setText(record.Description.toString());
    CBTransientMode->setChecked(record.Transient != 0);
    CBDblSwitch->setChecked(record.DoublePress != 0);
    // setChecked emits toggled only when the tick changes, so the dependent fields are brought
    // into line here directly.
    CBTransientModeClick();
}

ChannelRecord TEditChannelForm::applied(const ChannelRecord& record) const
{
    ChannelRecord r = record;
    std::uint16_t tenths = 0;
    // parseTime does not write its result when it fails, and the record then keeps the time it
    // came with.
    if (parseTime(EditTime->text(), &tenths))
        r.Time = tenths;
    r.Description.assign(EditDescription->text());
    // Prepare shows any non-zero flag as ticked; it goes back as exactly 1.
    r.Transient = CBTransientMode->isChecked() ? 1 : 0;
    r.DoublePress = CBDblSwitch->isChecked() ? 1 : 0;
    return r;
}

// Reads the text as seconds and turns them into whole tenths. On failure tenths stays untouched,
// and outOfRange, when given, tells a number outside the range from a text that is no number.
bool TEditChannelForm::parseTime(const QString& text, std::uint16_t* tenths, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    bool ok = false;
    // plainNumber writes its mark as a point, so the C locale reads the result whatever locale the
    // user has.
    const double seconds = QLocale::c().toDouble(plainNumber(text), &ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return false;
    // Rounded to tenths of a second.
    const double rounded = std::floor((seconds + 0.050001) * 10);
    // Above the 16 bits the receiver keeps it would wrap round; a time that
    // rounds to nothing would silently turn the relay bistable.
    if (rounded > MaxTime || (seconds > 0 && rounded < 1)) {
        // Worked through the rounding: 12.34 gives floor(123.90001) = 123 and 12.35 gives 124.
        // 0.04 gives 0 and 6553.55 gives 65536, so both end up here, while a plain 0 passes.
        if (outOfRange)
            *outOfRange = true;
        return false;
    }
    *tenths = std::uint16_t(rounded);
    return true;
}

void TEditChannelForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; the focus and selection must not jump then.
    if (event->spontaneous())
        return;
    EditDescription->setFocus();
    EditTime->selectAll();
}

void TEditChannelForm::CBTransientModeClick()
{
    const bool momentary = CBTransientMode->isChecked();
    // The disabled fields keep their contents, and applied still stores them.
    EditTime->setEnabled(!momentary);
    CBDblSwitch->setEnabled(!momentary);
}

void TEditChannelForm::ButtonOkClick()
{
    std::uint16_t tenths = 0;
    bool outOfRange = false;
    if (parseTime(EditTime->text(), &tenths, &outOfRange)) {
        accept();
        return;
    }
    if (outOfRange) {
        QLocale locale;
        // The limits are shown in a form that can be typed back: plainNumber refuses a group
        // separator such as the one in "6 553,5".
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        Dialogs::current().messageBox(this,
                                      Texts::format(515, qUtf8Printable(locale.toString(0.1)),
                                                    qUtf8Printable(locale.toString(MaxTime / 10.0, 'f', 1))),
                                      Texts::text(TimeCaption), Mb::Ok | Mb::IconWarning);
        return;
    }
    // Reached when the text holds no number, for instance when it is empty or just a comma.
    Dialogs::current().messageBox(this, Texts::text(4), Texts::text(TimeCaption), Mb::Ok);
}
