/*
 * Edits a VirtualRemoteConfig that the caller owns and that has to outlive the dialog. The
 * constructor builds the widgets and then fills gaps in the configuration through FormCreate; a
 * showing copies the configuration into the widgets, and OK writes the widgets back. Edits left
 * without OK stay in the widgets only until the next showing overwrites them.
 */
#include "gui/remote/TVirtualRemoteConfigForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sheet/FixedText.h"
#include "gui/remote/VirtualRemoteConfig.h"
#include "gui/widgets/DialogLayout.h"

namespace {

// The name as its 256-byte CP1250 buffer keeps it.
QString storedName(const QString& text)
{
    // Both the default name and a typed one go through the buffer and back, so the configuration
    // holds the text as the buffer can keep it.
    DescriptionText buffer;
    buffer.assign(text);
    return buffer.toString();
}

} // namespace

TVirtualRemoteConfigForm::TVirtualRemoteConfigForm(VirtualRemoteConfig& config, const QString& defaultName,
                                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_config(config)
{
    setObjectName(QStringLiteral("VirtualRemoteConfigForm"));
    setWindowTitle(QStringLiteral("Konfiguracja wirtualnego plota"));

    GroupDescription = new QGroupBox(QStringLiteral("Opis"), this);
    GroupDescription->setObjectName(QStringLiteral("Label3"));
    DescriptionEdit = new QLineEdit(GroupDescription);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setMaxLength(int(DescriptionText::maxLength));
    DescriptionEdit->setAccessibleName(GroupDescription->title());
    auto* descriptionLayout = new QVBoxLayout(GroupDescription);
    descriptionLayout->addWidget(DescriptionEdit);

    auto* buttonsRow = new QHBoxLayout;
    for (std::size_t b = 0; b < GroupButton.size(); ++b) {
        auto* group = new QGroupBox(QStringLiteral("Przycisk %1").arg(b + 1), this);
        group->setObjectName(QStringLiteral("Label%1").arg(b + 6));
        auto* column = new QVBoxLayout(group);
        for (std::size_t c = 0; c < CheckBox[b].size(); ++c) {
            auto* box = new QCheckBox(QStringLiteral("Kanał %1").arg(c + 1), group);
            box->setObjectName(QStringLiteral("CheckBoxP%1C%2").arg(b + 1).arg(c + 1));
            // Four boxes of one caption: the group tells them apart.
            box->setAccessibleDescription(group->title());
            column->addWidget(box);
            CheckBox[b][c] = box;
        }
        buttonsRow->addWidget(group);
        GroupButton[b] = group;
    }

    const OkCancelButtons actions = MakeOkCancelButtons(this);
    ButtonOk = actions.ok;
    ButtonCancel = actions.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &TVirtualRemoteConfigForm::ButtonOkClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupDescription);
    layout->addLayout(buttonsRow);
    layout->addSpacing(4);
    layout->addLayout(actions.row);
    fitToContents();

    FormCreate(defaultName);
}

// Writes to the caller's configuration as soon as the dialog is built, before any OK. Button index
// b gets bit b: masks 0, 0, 5, 0 become 1, 2, 5, 8.
void TVirtualRemoteConfigForm::FormCreate(const QString& defaultName)
{
    if (m_config.name.isEmpty())
        m_config.name = storedName(defaultName);
    for (std::size_t b = 0; b < m_config.masks.size(); ++b)
        if (m_config.masks[b] == 0)
            m_config.masks[b] = std::uint16_t(1u << b);
}

void TVirtualRemoteConfigForm::fitToContents()
{
    // A fixed dialog as large as its captions need now, with a pixel to
    // spare: a scaled desktop may round the window a pixel smaller.
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()) + QSize(2, 2));
}

void TVirtualRemoteConfigForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; filling
    // the widgets again then would lose what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TVirtualRemoteConfigForm::FormShow()
{
    fitToContents();
    DescriptionEdit->setText(m_config.name);
    // Bit c of mask b belongs to CheckBox[b][c]: a mask of 5 checks channels 1 and 3.
    for (std::size_t b = 0; b < CheckBox.size(); ++b)
        for (std::size_t c = 0; c < CheckBox[b].size(); ++c)
            CheckBox[b][c]->setChecked((m_config.masks[b] & (1u << c)) != 0);
    DescriptionEdit->setFocus();
}

void TVirtualRemoteConfigForm::ButtonOkClick()
{
    // The whole configuration is reset below, but a button may be held at this moment; its index
    // is carried over so the press stays known until its release.
    const int held = m_config.pressedButton;
    m_config = VirtualRemoteConfig();
    m_config.pressedButton = held;
    m_config.name = storedName(DescriptionEdit->text());
    for (std::size_t b = 0; b < CheckBox.size(); ++b) {
        // Built up from 0, so only the four channel bits can be set: channels 1 and 4 checked give
        // 1 | 8 = 9.
        std::uint16_t mask = 0;
        for (std::size_t c = 0; c < CheckBox[b].size(); ++c)
            if (CheckBox[b][c]->isChecked())
                mask = std::uint16_t(mask | (1u << c));
        m_config.masks[b] = mask;
    }
    accept();
}
