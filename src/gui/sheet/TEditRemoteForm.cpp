/*
 * Edits one remote, or several at once, and takes the serial number of a new one from received
 * signals. PrepareSingle or PrepareMulti sets the mode and fills the window before it shows;
 * applied then lays the window's values over a copy of a record according to that mode. Received
 * signals and timer ticks go to m_learner, and the step it returns goes through apply, which
 * beeps, updates the prompt, takes over a learned number and sets the timer again. m_serialWord
 * and m_counter hold the number from the record or the learner until applied stores it. Both ways
 * of closing the window go through done, which ends the learning.
 */
#include "gui/sheet/TEditRemoteForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/language/Texts.h"
#include "core/sheet/SerialWord.h"
#include "core/sheet/SheetDocument.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/sheet/TRemoteScanForm.h"
#include "gui/widgets/OlvinCheckButton.h"
#include "platform/desktop/Sound.h"

namespace {

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

// Puts one widget into a titled box; adding it to the box's layout makes the box its parent in
// place of the dialog.
QGroupBox* frame(QWidget* parent, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(content);
    return box;
}

} // namespace

TEditRemoteForm::TEditRemoteForm(const SheetDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_document(document)
{
    setObjectName(QStringLiteral("EditRemoteForm"));
    setWindowTitle(Texts::text(14));

    RemoteNoEdit = makeEdit(this, "RemoteNoEdit", QStringLiteral("Numer porządkowy pilota"));
    RemoteNoEdit->setReadOnly(true);
    RemoteIdEdit = makeEdit(this, "RemoteIdEdit", QStringLiteral("Numer seryjny"));
    // The serial number cannot be typed: it comes from the slot's record or from learning, and
    // updateOk relies on m_serialWord and m_counter rather than on this text.
    RemoteIdEdit->setReadOnly(true);
    DescriptionEdit = makeEdit(this, "DescriptionEdit", QStringLiteral("Opis"));
    DescriptionEdit->setMaxLength(255);
    DescriptionEdit->setMinimumWidth(DescriptionEdit->fontMetrics().averageCharWidth() * 48);
    const int numberWidth = RemoteIdEdit->fontMetrics().horizontalAdvance(QStringLiteral("268435455")) + 16;
    RemoteIdEdit->setMinimumWidth(numberWidth);
    RemoteNoEdit->setMinimumWidth(numberWidth);
    connect(RemoteIdEdit, &QLineEdit::textChanged, this, &TEditRemoteForm::updateOk);
    // Typing gives the marked remotes this one description.
    connect(DescriptionEdit, &QLineEdit::textEdited, this, [this] { setDescriptionMixed(false); });

    CheckBoxMulti = new QCheckBox(QStringLiteral("Multi"), this);
    CheckBoxMulti->setObjectName(QStringLiteral("CheckBoxMulti"));

    auto* buttonsRow = new QHBoxLayout;
    for (int b = 0; b < 4; ++b) {
        auto* box = new QGroupBox(QStringLiteral("Przycisk %1").arg(b + 1), this);
        // The buttons' frames take the names Label4 to Label7; the copy lock's frame below goes on
        // with Label8.
        box->setObjectName(QStringLiteral("Label%1").arg(b + 4));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(6, 4, 6, 6);
        for (int c = 0; c < 4; ++c) {
            auto* check = new QCheckBox(QStringLiteral("Kanał %1").arg(c + 1), box);
            check->setObjectName(QStringLiteral("CheckBoxP%1C%2").arg(b + 1).arg(c + 1));
            // Named by its caption; the button's frame tells the four "Kanał 1" apart.
            check->setAccessibleDescription(box->title());
            ChannelBoxes[std::size_t(b)][std::size_t(c)] = check;
            column->addWidget(check);
        }
        buttonsRow->addWidget(box);
    }
    CheckBoxCopyBlock = new QCheckBox(QStringLiteral("Tak"), this);
    CheckBoxCopyBlock->setObjectName(QStringLiteral("CheckBoxCopyBlock"));
    QGroupBox* copyFrame = frame(this, QStringLiteral("Blokada kopiow"), CheckBoxCopyBlock);
    copyFrame->setObjectName(QStringLiteral("Label8"));
    CheckBoxCopyBlock->setAccessibleDescription(copyFrame->title());
    auto* copyColumn = new QVBoxLayout;
    copyColumn->addWidget(copyFrame);
    copyColumn->addStretch();
    buttonsRow->addLayout(copyColumn);

    CheckBoxdodajKolejnyPilot = new QCheckBox(QStringLiteral("Dodaj następny pilot"), this);
    CheckBoxdodajKolejnyPilot->setObjectName(QStringLiteral("CheckBoxdodajKolejnyPilot"));

    ButtonScanRemote = new TOlvinCheckButton(this);
    ButtonScanRemote->setObjectName(QStringLiteral("ButtonScanRemote"));
    ButtonScanRemote->SetGroupIndex(1);
    ButtonScanRemote->SetAllowAllUp(true);
    // An auto-default button takes over the Enter key while it has the focus. With that turned off
    // here and on the cancel button, Enter keeps pressing Ok.
    ButtonScanRemote->setAutoDefault(false);
    // Its width fits the longest of its three captions.
    int scanWidth = 0;
    // 462 is the caption for an empty slot, 463 for a filled one and 464 for multi-edit.
    for (const QString& caption : {Texts::text(464), Texts::text(463), Texts::text(462)}) {
        ButtonScanRemote->setText(caption);
        scanWidth = std::max(scanWidth, ButtonScanRemote->sizeHint().width());
    }
    ButtonScanRemote->setMinimumWidth(scanWidth);
    connect(ButtonScanRemote, &QPushButton::clicked, this, &TEditRemoteForm::ButtonScanRemoteClick);

    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    // QDialog::accept and QDialog::reject both call the virtual done, so the override below runs
    // for either button.
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    ButtonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Fires once per start; rearm sets the next delay from what the learner reports after each
    // step.
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TEditRemoteForm::TimerTimer);

    auto* serialRow = new QHBoxLayout;
    auto* serialBox = new QWidget(this);
    auto* serialLine = new QHBoxLayout(serialBox);
    serialLine->setContentsMargins(0, 0, 0, 0);
    serialLine->addWidget(RemoteIdEdit, 1);
    serialLine->addWidget(CheckBoxMulti);
    // The frames keep the designed labels' names, which the language files address.
    QGroupBox* numberFrame = frame(this, QStringLiteral("Numer porządkowy pilota"), RemoteNoEdit);
    numberFrame->setObjectName(QStringLiteral("Label1"));
    QGroupBox* serialFrame = frame(this, QStringLiteral("Numer seryjny"), serialBox);
    serialFrame->setObjectName(QStringLiteral("Label2"));
    serialRow->addWidget(numberFrame);
    serialRow->addWidget(serialFrame, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButtonScanRemote);
    bottom->addWidget(CheckBoxdodajKolejnyPilot);
    bottom->addStretch();
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(serialRow);
    QGroupBox* descriptionFrame = frame(this, QStringLiteral("Opis"), DescriptionEdit);
    descriptionFrame->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(descriptionFrame);
    layout->addLayout(buttonsRow);
    layout->addSpacing(4);
    layout->addLayout(bottom);
    resize(sizeHint());
}

// Lists the sixteen channel boxes button by button, then Multi, then the copy lock. PrepareMulti
// pairs this list with a list of values by index, so the order is part of the contract: button 2,
// channel 3 is at 1 * 4 + 2 = 6, Multi at 16 and the copy lock at 17.
QList<QCheckBox*> TEditRemoteForm::editBoxes() const
{
    QList<QCheckBox*> boxes;
    for (const auto& row : ChannelBoxes)
        for (QCheckBox* box : row)
            boxes.append(box);
    boxes << CheckBoxMulti << CheckBoxCopyBlock;
    return boxes;
}

void TEditRemoteForm::setBox(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Compares the state instead of calling isChecked, which is true for a greyed box as well.
bool TEditRemoteForm::ticked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

bool TEditRemoteForm::greyed(const QCheckBox* box)
{
    return box->checkState() == Qt::PartiallyChecked;
}

bool TEditRemoteForm::addNext() const
{
    return CheckBoxdodajKolejnyPilot->isChecked();
}

void TEditRemoteForm::setAddNext(bool on)
{
    CheckBoxdodajKolejnyPilot->setChecked(on);
}

bool TEditRemoteForm::learning() const
{
    return m_learner.active();
}

// Records whether the marked slots' descriptions differ and shows it by painting the field in the
// button colour. The flag also decides in applied whether the text is written at all. The colours
// come from the application's palette, so clearing the flag brings the normal background back.
void TEditRemoteForm::setDescriptionMixed(bool mixed)
{
    m_descriptionMixed = mixed;
    QPalette palette = DescriptionEdit->palette();
    const QPalette standard = QApplication::palette(DescriptionEdit);
    palette.setColor(QPalette::Base, standard.color(mixed ? QPalette::Button : QPalette::Base));
    DescriptionEdit->setPalette(palette);
}

void TEditRemoteForm::PrepareSingle(int slot, bool chained, bool multiSupported)
{
    // Has to come before the learner is started below: it stops the learner, lifts the scan button
    // and closes a prompt still open from an earlier use.
    stopLearning();
    const RemoteRecord& record = m_document.remote(slot);
    m_slot = slot;
    // The slot's record alone decides between adding and changing; chained only affects which
    // ticks are kept.
    m_adding = record.isEmpty();
    m_chained = chained;
    m_multiEdit = false;

    ButtonScanRemote->setEnabled(true);
    ButtonScanRemote->setText(Texts::text(m_adding ? 462 : 463));
    ButtonScanRemote->SetDown(m_adding);
    if (m_adding)
        m_learner.start();
    // Stays off while the fields are filled; updateOk at the end decides by the number found.
    ButtonOk->setEnabled(false);
    for (QCheckBox* box : editBoxes()) {
        box->setTristate(false);
        if (!chained || greyed(box))
            setBox(box, false);
    }

    if (m_adding) {
        m_serialWord = 0;
        m_counter = 0;
        setWindowTitle(Texts::text(14));
    } else {
        m_serialWord = record.SerialWord;
        m_counter = record.Counter;
        setWindowTitle(Texts::text(15));
    }
    // An empty slot opens the learning prompt by itself; showEvent picks this flag up.
    m_showPrompt = m_adding;
    // setText does not emit textEdited, so the handler that clears the mixed mark does not run and
    // the mark is cleared by hand.
    DescriptionEdit->setText(record.Description.toString());
    setDescriptionMixed(false);
    RemoteNoEdit->setText(QString::number(slot + 1));
    // Reads m_serialWord, so it must follow the branch that sets it.
    showSerial();
    if (!m_adding)
        setBox(CheckBoxMulti, SerialWord::isMulti(record.SerialWord));
    // An empty slot starts with the copy lock ticked; a filled one shows its own setting.
    setBox(CheckBoxCopyBlock, record.isCopyLocked() || record.isEmpty());
    if (!chained) {
        // An empty slot starts with each button on the channel of its own number, so button 3 gets
        // channel 3. For a filled slot, bit c of the button's mask stands for channel c+1: a mask
        // of 5, binary 0101, ticks channels 1 and 3.
        for (std::size_t b = 0; b < 4; ++b)
            for (std::size_t c = 0; c < 4; ++c)
                setBox(ChannelBoxes[b][c], m_adding ? b == c : (record.ButtonChannels[b] >> c & 1) != 0);
    }
    // A receiver without Multi remotes cannot change the flag: the box
    // shows the remote's own, which the edit keeps.
    CheckBoxMulti->setEnabled(multiSupported);
    if (!multiSupported)
        setBox(CheckBoxMulti, SerialWord::isMulti(m_serialWord));
    CheckBoxdodajKolejnyPilot->setEnabled(m_adding);
    // A filled slot with a number can be confirmed at once; an empty one has to wait until learned
    // supplies a number.
    updateOk();
}

void TEditRemoteForm::PrepareMulti(int currentSlot, const QList<int>& marked, bool multiSupported)
{
    stopLearning();
    // Must be set before RemoteIdEdit is cleared below. Clearing may emit textChanged, which calls
    // updateOk, and outside multi-edit that would disable Ok because the number is zero here.
    m_multiEdit = true;
    m_adding = false;
    m_chained = false;
    m_showPrompt = false;
    m_slot = currentSlot;
    m_serialWord = 0;
    m_counter = 0;

    ButtonScanRemote->SetDown(false);
    ButtonScanRemote->setEnabled(false);
    ButtonScanRemote->setText(Texts::text(464));
    ButtonOk->setEnabled(true);
    setWindowTitle(Texts::text(16));
    RemoteNoEdit->clear();
    RemoteIdEdit->clear();
    const QList<QCheckBox*> boxes = editBoxes();
    for (QCheckBox* box : boxes) {
        box->setTristate(true);
        setBox(box, false);
    }
    DescriptionEdit->setText(m_document.remote(currentSlot).Description.toString());
    DescriptionEdit->selectAll();
    setDescriptionMixed(false);

    // Each box against every marked slot: where they disagree it is greyed.
    auto values = [](const RemoteRecord& r) {
        // Same order as editBoxes: the channels button by button, then Multi, then the copy lock.
        QList<bool> v;
        for (std::size_t b = 0; b < 4; ++b)
            for (std::size_t c = 0; c < 4; ++c)
                v.append((r.ButtonChannels[b] >> c & 1) != 0);
        v << SerialWord::isMulti(r.SerialWord) << r.isCopyLocked();
        return v;
    };
    // The first marked slot sets the boxes and the later ones are compared with it. With a box on
    // in the first slot, off in the second and on in the third, the second slot greys it and the
    // third leaves it grey. An empty list leaves the boxes unticked.
    bool first = true;
    for (int slot : marked) {
        const RemoteRecord& r = m_document.remote(slot);
        // The comparison is with the current slot's text, and nothing here requires that slot to
        // be among the marked ones. One difference is enough; later matches do not take it back.
        if (r.Description.toString() != DescriptionEdit->text())
            setDescriptionMixed(true);
        const QList<bool> v = values(r);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (first)
                setBox(boxes[i], v[i]);
            else if (!greyed(boxes[i]) && ticked(boxes[i]) != v[i])
                boxes[i]->setCheckState(Qt::PartiallyChecked);
        }
        first = false;
    }
    // Boxes that agree can only be ticked or unticked; greyed ones cycle
    // through their three states.
    for (QCheckBox* box : boxes)
        if (!greyed(box))
            box->setTristate(false);
    // While this box is disabled, applied leaves the Multi flag of each record as it is.
    CheckBoxMulti->setEnabled(multiSupported);
    CheckBoxdodajKolejnyPilot->setEnabled(false);
}

// Works on a copy of the given record. Single mode replaces the masks, description, number,
// counter and copy lock; multi-edit is called per record and touches only what the window settled,
// so values that differ between the slots survive.
RemoteRecord TEditRemoteForm::applied(const RemoteRecord& record) const
{
    RemoteRecord r = record;
    if (!m_multiEdit) {
        for (std::size_t b = 0; b < 4; ++b) {
            // The mask is rebuilt from zero: ticks on channels 1 and 3 give 1 | 4 = 5, and bits
            // above the fourth channel do not carry over.
            r.ButtonChannels[b] = 0;
            for (std::size_t c = 0; c < 4; ++c)
                if (ticked(ChannelBoxes[b][c]))
                    r.ButtonChannels[b] = std::uint16_t(r.ButtonChannels[b] | 1u << c);
        }
        r.Description.assign(DescriptionEdit->text());
        // A disabled box is not taken as an answer; the flag then comes from the number itself.
        const bool multi =
            CheckBoxMulti->isEnabled() ? ticked(CheckBoxMulti) : SerialWord::isMulti(m_serialWord);
        // Built from m_serialWord and not from the record's own word: this is how a newly learned
        // number gets into the slot.
        r.SerialWord = multi ? SerialWord::withMulti(m_serialWord) : SerialWord::withoutMulti(m_serialWord);
        r.Counter = m_counter;
        r.CopyLock = ticked(CheckBoxCopyBlock) ? 1 : 0;
        return r;
    }
    if (!m_descriptionMixed)
        r.Description.assign(DescriptionEdit->text());
    // One bit at a time, so greyed channels and the higher bits keep their values. A mask of 6,
    // binary 0110, with channel 1 ticked, channel 2 unticked and the others greyed becomes 0111
    // and then 0101, which is 5.
    for (std::size_t b = 0; b < 4; ++b)
        for (std::size_t c = 0; c < 4; ++c) {
            const QCheckBox* box = ChannelBoxes[b][c];
            if (greyed(box))
                continue;
            const auto bit = std::uint16_t(1u << c);
            r.ButtonChannels[b] = ticked(box) ? std::uint16_t(r.ButtonChannels[b] | bit)
                                              : std::uint16_t(r.ButtonChannels[b] & ~bit);
        }
    // Here the record's own word is changed, so each remote keeps its own serial number.
    if (CheckBoxMulti->isEnabled() && !greyed(CheckBoxMulti))
        r.SerialWord = ticked(CheckBoxMulti) ? SerialWord::withMulti(r.SerialWord)
                                             : SerialWord::withoutMulti(r.SerialWord);
    if (!greyed(CheckBoxCopyBlock))
        r.CopyLock = ticked(CheckBoxCopyBlock) ? 1 : 0;
    return r;
}

// A word of 0 means that no number is known yet and leaves the field blank. A changed text calls
// updateOk through textChanged, so m_counter has to be up to date before this runs.
void TEditRemoteForm::showSerial()
{
    RemoteIdEdit->setText(m_serialWord != 0 ? QString::number(SerialWord::serial(m_serialWord)) : QString());
}

// Either part being non-zero is enough to allow Ok. In multi-edit there is no number to wait for,
// and the button stays as PrepareMulti set it.
void TEditRemoteForm::updateOk()
{
    if (!m_multiEdit)
        ButtonOk->setEnabled(m_serialWord != 0 || m_counter != 0);
}

void TEditRemoteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore by the window system must not move the focus or bring the prompt up again.
    if (event->spontaneous())
        return;
    DescriptionEdit->setFocus();
    // The prompt follows once the window is up, over it.
    if (m_showPrompt)
        QTimer::singleShot(0, this, &TEditRemoteForm::showPrompt);
}

void TEditRemoteForm::showPrompt()
{
    // The window may have closed between the queued call and this point; done clears the flag for
    // that case.
    if (!isVisible() || !m_showPrompt)
        return;
    // Cleared before the prompt opens, so one request opens it once.
    m_showPrompt = false;
    if (m_scan)
        m_scan->setTexts(m_learner.remoteText(), m_learner.hintText());
    showScan();
}

// Runs the prompt and returns only when it closes. learned accepts it, which leaves the learner's
// state alone; any other way out counts as cancelled. The checks at the top keep a second prompt
// from opening over one already up.
void TEditRemoteForm::showScan()
{
    if (!m_scan || m_scan->isVisible() || !isVisible())
        return;
    m_scan->adjustSize();
    if (Dialogs::current().exec(m_scan) != QDialog::Accepted)
        stopLearning(); // cancelled
}

void TEditRemoteForm::ButtonScanRemoteClick()
{
    if (ButtonScanRemote->Down()) {
        // Learning again replaces the serial number of a remote already set.
        m_learner.start();
        // showPrompt returns at once unless this flag is set. The learner is started first because
        // the prompt takes its texts from it.
        m_showPrompt = true;
        showPrompt();
        return;
    }
    stopLearning();
}

// Ends learning from any state and can be called repeatedly: when it rejects an open prompt, the
// waiting showScan sees the rejection and calls it again, by then with the prompt hidden.
void TEditRemoteForm::stopLearning()
{
    m_learner.stop();
    rearm();
    ButtonScanRemote->SetDown(false);
    if (m_scan && m_scan->isVisible())
        m_scan->reject();
}

// Signals that arrive while the window is hidden are dropped before they reach the learner.
void TEditRemoteForm::OnKnownRemote(int position)
{
    if (isVisible())
        apply(m_learner.pressKnown(position));
}

void TEditRemoteForm::OnUnknownRemote(std::uint32_t serialWord, std::uint16_t counter)
{
    // The sheet goes along so that the learner can compare the new number with the remotes already
    // in it.
    if (isVisible())
        apply(m_learner.pressUnknown(serialWord, counter, m_document.sheet()));
}

void TEditRemoteForm::TimerTimer()
{
    apply(m_learner.tick());
}

void TEditRemoteForm::apply(const RemoteLearner::Step& step)
{
    for (const RemoteLearner::Beep& beep : step.beeps)
        Sound::current().beep(beep.hz, beep.ms);
    if (step.promptChanged && m_scan)
        m_scan->setTexts(m_learner.remoteText(), m_learner.hintText());
    // Closes an open prompt with acceptance, so the showScan waiting on it does not stop the
    // learner.
    if (step.learned)
        learned();
    // Comes before the prompt opens, because showScan blocks until it closes, and the learner's
    // ticks in the meantime depend on this timer.
    rearm();
    // Last: the prompt runs modally.
    if (step.showPrompt)
        showScan();
}

// Starts the single-shot timer for the learner's next due time, replacing a delay still running,
// or stops it when nothing is due. A delay of 0 still counts as due.
void TEditRemoteForm::rearm()
{
    if (const auto due = m_learner.msUntilDue())
        Timer->start(int(*due));
    else
        Timer->stop();
}

// Takes the number over from the learner. Both members are set before showSerial, whose text
// change can already call updateOk.
void TEditRemoteForm::learned()
{
    m_serialWord = m_learner.serialWord();
    m_counter = m_learner.counter();
    showSerial();
    setBox(CheckBoxMulti, SerialWord::isMulti(m_serialWord));
    if (m_scan && m_scan->isVisible())
        m_scan->accept();
    ButtonScanRemote->SetDown(false);
    // Called directly as well, since textChanged stays silent when the learned serial number reads
    // the same as the one already shown.
    updateOk();
}

// Stops learning before the window closes and drops a prompt that is queued but not yet shown. The
// number and the boxes are left alone, so applied can still read them afterwards.
void TEditRemoteForm::done(int result)
{
    stopLearning();
    m_showPrompt = false;
    QDialog::done(result);
}
