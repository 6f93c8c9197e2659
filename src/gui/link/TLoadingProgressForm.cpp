#include "gui/link/TLoadingProgressForm.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "core/language/Texts.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/ScreenFit.h"

namespace {

QString captionOf(TLoadingProgressForm::Transfer transfer)
{
    return transfer == TLoadingProgressForm::Transfer::Write ? Texts::text(28) : Texts::text(27);
}

} // namespace

TLoadingProgressForm::TLoadingProgressForm(QWidget* parent)
    // No border icons, and above the other windows while the transfer runs.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("LoadingProgressForm"));
    setWindowTitle(captionOf(m_transfer));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setAccessibleName(captionOf(m_transfer));

    CancelButton = new QPushButton(QStringLiteral("&Anuluj"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, &TLoadingProgressForm::cancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(10);
    layout->addWidget(ProgressBar);
    layout->addLayout(CenteredButtonRow(CancelButton));
    // The designed size is where it starts, widened for the longer caption
    // in the title bar; its contents set the minimum.
    const int titleWidth = std::max(TitleBarWidth(this, captionOf(Transfer::Read)),
                                    TitleBarWidth(this, captionOf(Transfer::Write)));
    resize(QSize(std::max(360, titleWidth), 90).expandedTo(sizeHint()));
}

void TLoadingProgressForm::setTransfer(Transfer transfer)
{
    m_transfer = transfer;
}

void TLoadingProgressForm::reject()
{
    Q_EMIT cancelClicked();
}

void TLoadingProgressForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Q_EMIT shown();
    if (!event->spontaneous())
        FormShow();
}

void TLoadingProgressForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TLoadingProgressForm::FormShow()
{
    const QString caption = captionOf(m_transfer);
    setWindowTitle(caption);
    ProgressBar->setAccessibleName(caption);
    // A language chosen since may have lengthened the caption.
    if (width() < TitleBarWidth(this))
        resize(TitleBarWidth(this), height());
    // Centred on the main window each time a transfer shows it.
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - QPoint(width() / 2, height() / 2));
    ScreenFit::fit(this);
}

void TLoadingProgressForm::FormClose()
{
    Q_EMIT closed();
}
