/*
 * Builds a small dialog with a bold line above a word-wrapped hint and a centred cancel button
 * below. The constructor puts in the first hint and settles the size from the widest expected
 * prompt and the title bar. Afterwards setTexts swaps both lines without computing the size again.
 */
#include "gui/sheet/TRemoteScanForm.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/language/Texts.h"
#include "gui/widgets/DialogLayout.h"

namespace {

// The longest prompt the window shows; it starts wide enough for it.
QString LongestPrompt()
{
    return Texts::format(22, 704);
}

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text shows a name containing markup characters as it is written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TRemoteScanForm::TRemoteScanForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("RemoteScanForm"));
    setWindowTitle(QStringLiteral("Skanowanie danych pilota"));

    LabelRemote = makeLabel(this, "LabelRemote");
    QFont bold = LabelRemote->font();
    bold.setBold(true);
    LabelRemote->setFont(bold);
    LabelHint = makeLabel(this, "LabelHint");
    LabelHint->setWordWrap(true);
    // Every learning starts with this prompt.
    LabelHint->setText(Texts::text(23));

    ButtonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setDefault(true);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 10);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(LabelRemote);
    layout->addWidget(LabelHint);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The window title must be set by now, because TitleBarWidth reads it. A bold prompt of 300
    // pixels against a title bar of 280 gives 300.
    const int width = std::max(QFontMetrics(bold).horizontalAdvance(LongestPrompt()), TitleBarWidth(this));
    LabelRemote->setMinimumWidth(width);
    LabelRemote->setMinimumHeight(QFontMetrics(bold).lineSpacing());
    // Room for two lines is kept, so a hint that wraps once does not move the button.
    LabelHint->setMinimumHeight(2 * LabelHint->fontMetrics().lineSpacing());
    resize(sizeHint());
}

void TRemoteScanForm::setTexts(const QString& remote, const QString& hint)
{
    LabelRemote->setText(remote);
    LabelHint->setText(hint);
}
