#include "gui/sheet/IdentifierPanel.h"

#include <QLabel>
#include <QLineEdit>

#include "gui/app/Hints.h"

namespace {

constexpr int LabelLeft = 6;

} // namespace

IdentifierPanel::IdentifierPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("IdSheetMemoryPanel"));
    setFixedHeight(PanelHeight);
    IdMemorySheetLabel =
        Hints::named<QLabel>(this, "IdMemorySheetLabel", QStringLiteral("Identyfikator odbiornika QEL ORV"));
    IdMemorySheetEdit = Hints::named<QLineEdit>(this, "IdMemorySheetEdit");
    IdMemorySheetEdit->setMaxLength(MaxLength);
    Hints::set(IdMemorySheetEdit, QStringLiteral("Umożliwia przypisanie dowolnej nazwy do nastaw QEL ORV"));
    arrange();
}

void IdentifierPanel::arrange()
{
    IdMemorySheetLabel->adjustSize();
    const int labelTop = (height() - IdMemorySheetLabel->height()) / 2;
    IdMemorySheetLabel->move(LabelLeft, labelTop);
    const int left = IdMemorySheetLabel->width() + 2 * LabelLeft;
    const int editHeight = qMin(IdMemorySheetEdit->sizeHint().height(), height() - 2);
    IdMemorySheetEdit->setGeometry(left, (height() - editHeight) / 2, qMax(0, width() - left - LabelLeft),
                                   editHeight);
}

void IdentifierPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}
