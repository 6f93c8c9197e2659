#pragma once

#include <QPushButton>

// A push button that can stay pressed. Buttons with the same non-zero group
// number under the same parent form a group in which at most one is down;
// with AllowAllUp a down button is released by a second click, so a group of
// one is a plain on/off toggle. GroupIndex 0 makes an ordinary push button
// that is never down. The check state of the underlying QPushButton mirrors
// Down while the button is grouped.
class TOlvinCheckButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)

public:
    explicit TOlvinCheckButton(QWidget* parent = nullptr);
    explicit TOlvinCheckButton(const QString& text, QWidget* parent = nullptr);

    int GroupIndex() const { return m_groupIndex; }
    bool Down() const { return m_down; }
    bool AllowAllUp() const { return m_allowAllUp; }

    // Down from code: updates the check state and the group like a click,
    // without clicked(). A down button of a strict group stays down.
    void SetDown(bool value);
    void SetGroupIndex(int value);
    void SetAllowAllUp(bool value);
    // The check state of the button itself.
    bool GetDown() const { return isChecked(); }

    // As if the user clicked: toggles, updates the group, emits clicked().
    void Click() { click(); }

    // When non-zero, a click closes the dialog the button is on with this result.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }

    // The group announcement of another button of this parent.
    void CMButtonPressed(int groupIndex, TOlvinCheckButton* sender);

protected:
    // The click, after the button has toggled its check state and before
    // clicked() reaches the owner's handler.
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    void applyModalResult();
    void UpdateGDI();
    void UpdateExclusive();
    void SetButtonStyle();

    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    int m_modalResult = 0;
};
