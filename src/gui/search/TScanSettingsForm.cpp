/*
 * Shows the search options as check boxes in three groups and turns their states into a
 * ScanCriteria. The constructor sets each box from a default-built ScanCriteria, and criteria()
 * reads the boxes back into the same fields, so a new option needs a line in both. Nothing is
 * saved when OK is pressed: criteria() reads the boxes as they stand, including changes made
 * before the dialog was cancelled.
 */
#include "gui/search/TScanSettingsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/DialogLayout.h"

namespace {

// Appends the new box to the layout, so the order of the calls is the order on the screen. The
// parent owns the box; the returned pointer is only for reading its state later.
QCheckBox* box(QWidget* parent, QLayout* group, const char* name, const QString& caption, bool checked)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    check->setChecked(checked);
    group->addWidget(check);
    return check;
}

// Returns the group box and, through content, the layout its boxes go into. The layout is built on
// the group box, which therefore owns it; whatever content pointed to before is overwritten, and
// it must not be null.
QGroupBox* group(QWidget* parent, const char* name, const QString& title, QVBoxLayout** content)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    *content = new QVBoxLayout(g);
    (*content)->setContentsMargins(8, 4, 8, 6);
    (*content)->setSpacing(4);
    return g;
}

} // namespace

TScanSettingsForm::TScanSettingsForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ScanSettingsForm"));
    setWindowTitle(QStringLiteral("Kryteria wyszukiwania pliku z nastawami odbiornika"));

    // The start states are the criteria's defaults.
    const ScanCriteria defaults;
    QVBoxLayout* channels = nullptr;
    QGroupBox* channelGroup = group(this, "Label1", QStringLiteral("Opcje skanowania kanałów"), &channels);
    CheckBoxC1 = box(channelGroup, channels, "CheckBoxC1", QStringLiteral("Sprawdzaj opis kanałów"),
                     defaults.channelDescriptions);
    CheckBoxC2 = box(channelGroup, channels, "CheckBoxC2", QStringLiteral("Sprawdzaj ustawienia kanałów"),
                     defaults.channelSettings);

    QVBoxLayout* remotes = nullptr;
    QGroupBox* remoteGroup = group(this, "Label2", QStringLiteral("Opcje skanowania pilotów"), &remotes);
    CheckBoxR1 = box(remoteGroup, remotes, "CheckBoxR1", QStringLiteral("Sprawdzaj opis pilota"),
                     defaults.remoteDescriptions);
    CheckBoxR2 = box(remoteGroup, remotes, "CheckBoxR2", QStringLiteral("Sprawdzaj numer seryjny pilota"),
                     defaults.serials);
    CheckBoxR3 = box(remoteGroup, remotes, "CheckBoxR3", QStringLiteral("Sprawdzaj kod kroczący pilota"),
                     defaults.counters);
    CheckBoxR4 = box(remoteGroup, remotes, "CheckBoxR4",
                     QStringLiteral("Sprawdzaj ustawienia przycisków pilota"), defaults.buttons);
    CheckBoxR5 = box(remoteGroup, remotes, "CheckBoxR5",
                     QStringLiteral("Sprawdzaj blokade kopiowania pilota"), defaults.copyLocks);

    QVBoxLayout* extra = nullptr;
    QGroupBox* extraGroup = group(this, "Label3", QStringLiteral("Dodatkowe opcje"), &extra);
    CheckBoxNoEmpty = box(extraGroup, extra, "CheckBoxNoEmpty", QStringLiteral("Pomiń puste pola arkusza"),
                          defaults.skipEmpty);

    // The helper hands back both buttons and the row that holds them; the row shows up only once
    // it is added to the layout below.
    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(channelGroup);
    layout->addWidget(remoteGroup);
    layout->addWidget(extraGroup);
    layout->addSpacing(4);
    layout->addLayout(buttons.row);
    // A fixed dialog as large as its contents and its caption need.
    ensurePolished();
    // The style and font decide the size hint, hence the polishing first. The title bar can widen
    // the dialog but, with a height of 0, not heighten it: a hint of 300 by 280 and a title bar of
    // 420 give 420 by 280.
    setFixedSize(sizeHint().expandedTo(QSize(TitleBarWidth(this), 0)));
}

ScanCriteria TScanSettingsForm::criteria() const
{
    // Starts from the defaults, so a field that has no box here would keep its default.
    ScanCriteria c;
    c.channelDescriptions = CheckBoxC1->isChecked();
    c.channelSettings = CheckBoxC2->isChecked();
    c.remoteDescriptions = CheckBoxR1->isChecked();
    c.serials = CheckBoxR2->isChecked();
    c.counters = CheckBoxR3->isChecked();
    c.buttons = CheckBoxR4->isChecked();
    c.copyLocks = CheckBoxR5->isChecked();
    c.skipEmpty = CheckBoxNoEmpty->isChecked();
    return c;
}
