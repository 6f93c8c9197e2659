/*
 * Builds the options dialog's controls group by group, connects them to their handlers and turns
 * what they show back into an OptionValues. The first four build functions create the groups and
 * buildLayout arranges them, so it has to run last. Check boxes with side effects are connected
 * through toggled, so filling the controls from code runs the same handlers as a click. OK writes
 * shownValues to the store and to the shared Options; closing then refills the controls from the
 * store, which drops unconfirmed edits.
 */
#include "gui/options/OptionsForm.h"

#include "gui/widgets/Hints.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/ScreenFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its concrete type, so that creating, naming and storing a widget
// fit in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent)
{
    return named(new QCheckBox(text, parent), name);
}

// In a QDialog a push button is auto-default unless told otherwise, and one with the focus would
// take the Enter key. Turning that off leaves Enter to the OK button, which buildLayout creates
// without this helper and makes the default.
QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* result = named(new QPushButton(text, parent), name);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// Both references are kept, so the settings and the options must outlive the dialog. The listener
// cannot loop: showValues changes controls and leaves m_options alone.
TOptionsForm::TOptionsForm(SettingsFile& settings, Options& options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_settings(settings), m_options(options)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Opcje"));
    buildEventsGroup();
    buildSoundGroup();
    buildPrintGroup();
    buildAutomationGroup();
    buildLayout();
    // A change made elsewhere (the main window's autosave toggle) shows the
    // next time the dialog opens; while open, the dialog's copy is the user's.
    connect(&m_options, &Options::changed, this, [this] {
        // On OK, StoreOptions calls setValues while the dialog is still open, so this test skips a
        // refill with values the controls already show.
        if (!isVisible())
            showValues(m_options.values());
    });
}

void TOptionsForm::buildEventsGroup()
{
    m_label3 = named(new QGroupBox(QStringLiteral("Zdarzenia"), this), "Label3");
    m_checkBoxZapisywanieZdarzen =
        checkBox("CheckBoxZapisywanieZdarzen", QStringLiteral("Zapisuj zdarzenia do pliku"), m_label3);
    m_labelPlikZdarzen = named(new QLabel(QStringLiteral("Plik zdarzeń"), m_label3), "LabelPlikZdarzen");
    m_fileEventsLogEdit = named(new QLineEdit(m_label3), "FileEventsLogEdit");
    m_fileEventsLogButton = button("FileEventsLogButton", QStringLiteral("&Wybierz"), m_label3);
    m_labelIloscZdarzen =
        named(new QLabel(QStringLiteral("Maksymalna ilość zdarzeń"), m_label3), "LabelIloscZdarzen");
    m_editIloscZdarzen = named(new QLineEdit(m_label3), "EditIloscZdarzen");
    m_editIloscZdarzen->setMaxLength(6);
    // Digits or nothing, at most six, so 999999 is the largest entry and toInt cannot overflow. An
    // empty field is allowed here, and shownValues turns it into 5000.
    m_editIloscZdarzen->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_editIloscZdarzen));
    // Designed states, kept until the box first changes.
    m_labelIloscZdarzen->setEnabled(false);
    m_editIloscZdarzen->setEnabled(false);
    // Each edit is named by its own label, not by the group around it.
    m_labelPlikZdarzen->setBuddy(m_fileEventsLogEdit);
    m_fileEventsLogEdit->setAccessibleName(m_labelPlikZdarzen->text());
    m_labelIloscZdarzen->setBuddy(m_editIloscZdarzen);
    m_editIloscZdarzen->setAccessibleName(m_labelIloscZdarzen->text());

    auto* grid = new QGridLayout(m_label3);
    grid->addWidget(m_checkBoxZapisywanieZdarzen, 0, 0, 1, 3);
    grid->addWidget(m_labelPlikZdarzen, 1, 0);
    grid->addWidget(m_fileEventsLogEdit, 1, 1);
    grid->addWidget(m_fileEventsLogButton, 1, 2);
    grid->addWidget(m_labelIloscZdarzen, 2, 0);
    grid->addWidget(m_editIloscZdarzen, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    // Unlike clicked, toggled also fires when setChecked changes the state, so showValues brings
    // the fields into line with the box.
    connect(m_checkBoxZapisywanieZdarzen, &QCheckBox::toggled, this,
            &TOptionsForm::CheckBoxZapisywanieZdarzenClick);
    connect(m_fileEventsLogButton, &QPushButton::clicked, this, &TOptionsForm::FileEventsLogButtonClick);
}

void TOptionsForm::buildSoundGroup()
{
    m_radioGroupLogSound = new RadioGroup(QStringLiteral("Dźwiękowa sygnalizacja zdarzeń"), this);
    m_radioGroupLogSound->setObjectName(QStringLiteral("RadioGroupLogSound"));
    // The position of an item is the stored value: shownValues takes itemIndex as eventSound, and
    // PlaySoundButtonClick compares it with Options::EventSound. Moving an item here means
    // changing the enum too.
    m_radioGroupLogSound->addItem(QStringLiteral("Brak dźwięku"));
    m_radioGroupLogSound->addItem(QStringLiteral("Głośniczek systemowy"));
    m_radioGroupLogSound->addItem(QStringLiteral("Inny dźwięk"));
    m_soundFileEdit = named(new QLineEdit(m_radioGroupLogSound), "SoundFileEdit");
    m_browseSoundButton = button("BrowseSoundButton", QStringLiteral("..."), m_radioGroupLogSound);
    m_playSoundButton = button("PlaySoundButton", QStringLiteral(">"), m_radioGroupLogSound);
    m_soundFileEdit->setAccessibleName(QStringLiteral("Plik dźwiękowy"));
    // Their captions are symbols: the hints say what they do and name them.
    Hints::set(m_browseSoundButton, QStringLiteral("Wybierz plik dźwiękowy"));
    Hints::set(m_playSoundButton, QStringLiteral("Odtwórz dźwięk"));
    // Copies the tooltips, so it has to come after Hints::set has filled them.
    for (QPushButton* small : {m_browseSoundButton, m_playSoundButton})
        small->setAccessibleName(small->toolTip());
    // Narrow, as designed, but never narrower than their captions.
    for (QPushButton* small : {m_browseSoundButton, m_playSoundButton}) {
        // Margin and frame count on both sides. With a margin of 6 and a frame of 2, chrome is 16:
        // a caption 9 pixels wide gives 25 and the button stays at 28, while one of 15 gives 31
        // and widens it.
        const int chrome = 2 * (small->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, small) +
                                small->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, small));
        small->setFixedWidth(qMax(28, small->fontMetrics().horizontalAdvance(small->text()) + chrome));
    }

    auto* row = new QHBoxLayout;
    row->addWidget(m_soundFileEdit, 1);
    row->addWidget(m_browseSoundButton);
    row->addWidget(m_playSoundButton);
    // The row joins the group's own layout. static_cast checks nothing at run time, so this relies
    // on RadioGroup using a QBoxLayout.
    static_cast<QBoxLayout*>(m_radioGroupLogSound->layout())->addLayout(row);

    connect(m_browseSoundButton, &QPushButton::clicked, this, &TOptionsForm::BrowseSoundButtonClick);
    connect(m_playSoundButton, &QPushButton::clicked, this, &TOptionsForm::PlaySoundButtonClick);
}

void TOptionsForm::buildPrintGroup()
{
    m_label1 = named(new QGroupBox(QStringLiteral("Opcje drukowania"), this), "Label1");
    auto* label4 = named(new QLabel(QStringLiteral("Czcionka"), m_label1), "Label4");
    auto* label5 = named(new QLabel(QStringLiteral("Rozmiar"), m_label1), "Label5");
    m_printFontEdit = named(new QLineEdit(m_label1), "PrintFontEdit");
    m_printFontEdit->setReadOnly(true);
    m_printFontSizeEdit = named(new QLineEdit(m_label1), "PrintFontSizeEdit");
    // Accepts digits of any length and an empty field. The text is stored as it stands;
    // ChooseFontButtonClick falls back to 8 for an empty field, 0 or 99999999999.
    m_printFontSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_printFontSizeEdit));
    // Neither edit is a Tab stop.
    m_printFontEdit->setFocusPolicy(Qt::ClickFocus);
    m_printFontSizeEdit->setFocusPolicy(Qt::ClickFocus);
    m_chooseFontButton = button("ChooseFontButton", QStringLiteral("Zmień czcionkę"), m_label1);
    label4->setBuddy(m_printFontEdit);
    m_printFontEdit->setAccessibleName(label4->text());
    label5->setBuddy(m_printFontSizeEdit);
    m_printFontSizeEdit->setAccessibleName(label5->text());

    auto* grid = new QGridLayout(m_label1);
    grid->addWidget(label4, 0, 0);
    grid->addWidget(m_printFontEdit, 0, 1);
    grid->addWidget(label5, 1, 0);
    grid->addWidget(m_printFontSizeEdit, 1, 1);
    grid->addWidget(m_chooseFontButton, 2, 0, 1, 2, Qt::AlignRight);
    // The empty fourth row takes the spare height, so the fields stay at the top when the sound
    // group beside this one is taller.
    grid->setRowStretch(3, 1);

    connect(m_chooseFontButton, &QPushButton::clicked, this, &TOptionsForm::ChooseFontButtonClick);
}

void TOptionsForm::buildAutomationGroup()
{
    m_label6 = named(new QGroupBox(QStringLiteral("Automatyzacja"), this), "Label6");
    m_autoConnectCB =
        checkBox("AutoConnectCB", QStringLiteral("Po starcie programu połącz z urządzeniem"), m_label6);
    m_loadEpromSettingsCB =
        checkBox("LoadEpromSettingsCB", QStringLiteral("Ładuj dane EEPROM przy starcie programu"), m_label6);
    m_afterEpromLoadOpenBrowseCB =
        checkBox("AfterEpromLoadOpenBrowseCB",
                 QStringLiteral("Po wczytaniu danych przejdź do okna wyszukiwania plików"), m_label6);
    // Starts disabled to match the unchecked EEPROM box. If the first values leave that box off,
    // toggled does not fire and this state is what remains.
    m_afterEpromLoadOpenBrowseCB->setEnabled(false);
    m_settingsFileNameCB =
        checkBox("SettingsFileNameCB",
                 QStringLiteral("Wczytaj dane z poniższego pliku przy starcie programu"), m_label6);
    m_settingsFileNameEdit = named(new QLineEdit(m_label6), "SettingsFileNameEdit");
    m_settingsFileNameButton = button("SettingsFileNameButton", QStringLiteral("&Wybierz"), m_label6);
    m_cbAutoSave =
        checkBox("CBAutoSave", QStringLiteral("Natychmiast zapisuj zmienione dane w odbiorniku"), m_label6);
    m_backupReadsCB =
        checkBox("BackupReadsCB", QStringLiteral("Zachowuj kopię każdego odczytu odbiornika (100 ostatnich)"),
                 m_label6);
    m_backupReadsCB->setAccessibleName(m_backupReadsCB->text());
    // The field has no label of its own: the box above it says what it holds.
    m_settingsFileNameEdit->setAccessibleName(QStringLiteral("Plik nastaw domyślnych"));

    auto* grid = new QGridLayout(m_label6);
    grid->addWidget(m_autoConnectCB, 0, 0, 1, 3);
    grid->addWidget(m_loadEpromSettingsCB, 1, 0, 1, 3);
    grid->addWidget(m_afterEpromLoadOpenBrowseCB, 2, 1, 1, 2);
    grid->addWidget(m_settingsFileNameCB, 3, 0, 1, 3);
    grid->addWidget(m_settingsFileNameEdit, 4, 0, 1, 2);
    grid->addWidget(m_settingsFileNameButton, 4, 2);
    grid->addWidget(m_cbAutoSave, 5, 0, 1, 3);
    grid->addWidget(m_backupReadsCB, 6, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 16); // the indent of the search option
    grid->setColumnStretch(1, 1);

    connect(m_loadEpromSettingsCB, &QCheckBox::toggled, this, &TOptionsForm::LoadEpromSettingsCBClick);
    connect(m_settingsFileNameCB, &QCheckBox::toggled, this, &TOptionsForm::SettingsFileNameCBClick);
    connect(m_settingsFileNameButton, &QPushButton::clicked, this,
            &TOptionsForm::SettingsFileNameButtonClick);
}

void TOptionsForm::buildLayout()
{
    m_buttonCancel = button("ButtonCancel", QStringLiteral("&Anuluj"), this);
    m_buttonOk = named(new QPushButton(QStringLiteral("&OK"), this), "ButtonOk");
    m_buttonOk->setDefault(true);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonOk, &QPushButton::clicked, this, &TOptionsForm::ButtonOkClick);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_radioGroupLogSound, 1);
    middle->addWidget(m_label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonCancel);
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label3);
    layout->addLayout(middle);
    layout->addWidget(m_label6);
    layout->addLayout(buttons);
    // Paths are shown from their start (setText leaves them scrolled to the end).
    for (QLineEdit* path : {m_fileEventsLogEdit, m_soundFileEdit, m_settingsFileNameEdit})
        connect(path, &QLineEdit::textChanged, path, [path] {
            // textChanged also fires for typing, where jumping to the start would put the next
            // character in the wrong place. A field with the focus therefore keeps its cursor.
            if (!path->hasFocus())
                path->setCursorPosition(0);
        });
    // The designed size is where the dialog starts; the layout's minimum
    // (from its contents) is its only limit.
    resize(QSize(506, 368).expandedTo(sizeHint()));
}

// Centres the dialog over its owner, which is taken to be a window, so that its geometry is in
// screen coordinates. For an owner at (100, 100) sized 800 x 600 the centre is (499, 399), and a
// dialog of 506 x 368 goes to (246, 215).
void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    // Over a window at the screen's edge it still shows whole.
    ScreenFit::fit(this);
}

// The base class hides the dialog first, so the refill is not seen. After OK the store already
// holds the new values and they are shown again; after Cancel the old ones return.
void TOptionsForm::done(int result)
{
    QDialog::done(result);
    LoadOptions();
}

// Reads the controls whether or not they are enabled, so a greyed search option or log path keeps
// its value through a save. LoadOptions and StoreOptions both rely on it.
OptionValues TOptionsForm::shownValues() const
{
    OptionValues v;
    v.autoConnect = m_autoConnectCB->isChecked();
    v.loadEepromAfterConnect = m_loadEpromSettingsCB->isChecked();
    v.searchAfterLoad = m_afterEpromLoadOpenBrowseCB->isChecked();
    v.loadDefaultFileAtStart = m_settingsFileNameCB->isChecked();
    v.defaultSettingsFile = m_settingsFileNameEdit->text();
    v.autoSave = m_cbAutoSave->isChecked();
    v.backupReads = m_backupReadsCB->isChecked();
    v.logEvents = m_checkBoxZapisywanieZdarzen->isChecked();
    v.eventsLogFile = m_fileEventsLogEdit->text();
    bool ok = false;
    // An empty field makes toInt fail and gives 5000; 0 parses and stays 0, and 250 gives 250.
    const int maxEvents = m_editIloscZdarzen->text().toInt(&ok);
    v.maxEvents = ok ? maxEvents : 5000;
    v.eventSound = m_radioGroupLogSound->itemIndex();
    v.soundFile = m_soundFileEdit->text();
    v.printFontName = m_printFontEdit->text();
    v.printFontSize = m_printFontSizeEdit->text();
    return v;
}
