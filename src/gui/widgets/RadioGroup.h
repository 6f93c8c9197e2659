#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// A titled group of radio buttons addressed by item index, with items that
// can be added at run time. The buttons are named after the group:
// "<objectName>_0", "<objectName>_1", ...
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    void addItem(const QString& text);
    int count() const { return int(m_buttons.size()); }
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    QRadioButton* button(int index) const;

    // -1 when no item is selected; an index outside the items selects none.
    int itemIndex() const;
    void setItemIndex(int index);

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    QButtonGroup* m_group = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<QRadioButton*> m_buttons;
};
