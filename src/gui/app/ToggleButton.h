#pragma once

#include <QPushButton>

// Every on/off button of the main window.
using ToggleButton = QPushButton;

namespace Toggle {

// A toggle alone in its group, allowed to be up.
inline ToggleButton* make(QWidget* parent, const char* name, const QString& caption, int group)
{
    auto* b = new ToggleButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setProperty("GroupIndex", group);
    return b;
}

inline bool isDown(const ToggleButton* b) { return b->isChecked(); }
inline void setDown(ToggleButton* b, bool down) { b->setChecked(down); }

} // namespace Toggle
