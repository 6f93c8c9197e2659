#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/widgets/Hints.h"

// The left column's blocks: a raised panel (or a group box) whose title is a
// label of its own, so a language file can retitle it like any caption.
namespace PanelKit {

// Makes an existing frame a titled block.
inline void initBlock(QFrame* frame, const char* name, const char* titleName, const QString& title)
{
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 3, 4, 4);
    layout->setSpacing(3);
    auto* label = Hints::named<QLabel>(frame, titleName, title);
    label->setAlignment(Qt::AlignHCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    frame->setAccessibleName(title);
}

inline QGroupBox* group(QWidget* parent, const char* name, const char* titleName, const QString& title)
{
    auto* box = Hints::named<QGroupBox>(parent, name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(Hints::named<QLabel>(box, titleName, title));
    box->setAccessibleName(title);
    return box;
}

// A small button in a row of several: as narrow as its caption and picture
// allow, not the style's wide default.
inline void narrow(QPushButton* button)
{
    const QStyle* style = button->style();
    const int chrome = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                            style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    QString caption = button->text();
    caption.remove(u'&');
    int width = button->fontMetrics().horizontalAdvance(caption);
    if (!button->icon().isNull())
        width += button->iconSize().width() + (caption.isEmpty() ? 0 : 4);
    button->setMinimumWidth(width + chrome);
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
}

inline void add(QWidget* container, QWidget* control)
{
    static_cast<QVBoxLayout*>(container->layout())->addWidget(control);
}

} // namespace PanelKit
