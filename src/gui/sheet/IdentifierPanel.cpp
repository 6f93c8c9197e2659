#include "gui/sheet/IdentifierPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/widgets/Hints.h"

namespace {

constexpr int LabelLeft = 6;

} // namespace

IdentifierPanel::IdentifierPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("IdSheetMemoryPanel"));
    IdMemorySheetLabel =
        Hints::named<QLabel>(this, "IdMemorySheetLabel", QStringLiteral("Identyfikator odbiornika QEL ORV"));
    IdMemorySheetEdit = Hints::named<QLineEdit>(this, "IdMemorySheetEdit");
    IdMemorySheetEdit->setMaxLength(MaxLength);
    Hints::set(IdMemorySheetEdit, QStringLiteral("Umożliwia przypisanie dowolnej nazwy do nastaw QEL ORV"));
    // The label names the edit for screen readers.
    IdMemorySheetLabel->setBuddy(IdMemorySheetEdit);
    IdMemorySheetEdit->setAccessibleName(IdMemorySheetLabel->text());

    // The label keeps its whole caption, in any language; the edit takes the rest.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(LabelLeft, 1, LabelLeft, 1);
    row->setSpacing(LabelLeft);
    row->addStrut(PanelHeight - 2); // the designed height, taller if the edit needs it
    row->addWidget(IdMemorySheetLabel);
    row->addWidget(IdMemorySheetEdit, 1);

    // A text set from outside (a file loaded, a receiver read) is shown from
    // its start, not scrolled to its end where setText leaves the cursor.
    connect(IdMemorySheetEdit, &QLineEdit::textChanged, this, [this] {
        if (!IdMemorySheetEdit->hasFocus())
            IdMemorySheetEdit->setCursorPosition(0);
    });
}

void IdentifierPanel::arrange()
{
    // The row layout places the label and the edit; a retitled label only
    // needs the layout to measure it again.
    IdMemorySheetEdit->setAccessibleName(IdMemorySheetLabel->text());
    if (layout())
        layout()->invalidate();
}
