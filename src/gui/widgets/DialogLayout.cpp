/*
 * Gives dialogs their shared button rows and a width estimate for their title bar. The rows are
 * returned without a parent, so the caller has to add them to its own layout.
 */
#include "gui/widgets/DialogLayout.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

OkCancelButtons MakeOkCancelButtons(QDialog* dialog)
{
    OkCancelButtons b;
    b.ok = new QPushButton(QStringLiteral("&OK"), dialog);
    b.ok->setObjectName(QStringLiteral("ButtonOk"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("&Anuluj"), dialog);
    b.cancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Without this, Enter on a focused Cancel would press it; now Enter goes to the default OK
    // button.
    b.cancel->setAutoDefault(false);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

int TitleBarWidth(const QWidget* window)
{
    return TitleBarWidth(window, window->windowTitle());
}

int TitleBarWidth(const QWidget* window, const QString& caption)
{
    QFont bold = window->font();
    // Bold is the wider assumption: a caption of 200 pixels asks for 320.
    bold.setBold(true);
    // The title bar's icon and its buttons take about this much beside the caption.
    return QFontMetrics(bold).horizontalAdvance(caption) + 120;
}

QHBoxLayout* CenteredButtonRow(QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    return row;
}
