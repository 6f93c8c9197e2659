/*
 * Keeps the whole text apart from the shortened one on display, and cuts it again whenever the
 * text, the width or the font changes. The hints report zero width, so the text being shown never
 * influences the layout's width.
 */
#include "gui/widgets/ElidedLabel.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_fullText)
        return;
    m_fullText = text;
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    return {0, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    // One line only: a line break would otherwise show a second, cut line.
    QString line = m_fullText;
    line.replace(u'\n', u' ');
    const int room = qMax(0, contentsRect().width() - 2 * margin());
    const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, room);
    QLabel::setText(shown);
    // Compared with the joined line, so a replaced line break alone does not count as cut.
    setToolTip(shown == line ? QString() : m_fullText);
}
