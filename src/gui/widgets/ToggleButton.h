#pragma once

#include "gui/widgets/OlvinCheckButton.h"

// Every on/off button of the main window.
using ToggleButton = TOlvinCheckButton;

namespace Toggle {

// A toggle alone in its group (per parent), allowed to be up.
inline ToggleButton* make(QWidget* parent, const char* name, const QString& caption, int group)
{
    auto* b = new ToggleButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->SetGroupIndex(group);
    b->SetAllowAllUp(true);
    return b;
}

inline bool isDown(const ToggleButton* b)
{
    return b->Down();
}
inline void setDown(ToggleButton* b, bool down)
{
    b->SetDown(down);
}

} // namespace Toggle
