#pragma once

#include <QDialog>

#include <cstdint>

class Clock;
class QLabel;
class QPushButton;

// The program's own message box: Windows-style flags (button set, icon,
// default button) and results, laid out like the system's box (the text
// measured with word wrap, at least as wide as the button row needs) and kept
// on top of other windows.
//
// A question whose default is not its first button (No or Cancel: the answer
// that leaves the receiver alone) takes no key in its first KeyDelayMs, so a
// key meant for the window before it cannot answer it; a click answers at
// once, and Esc (which can only decline) always works.
class TMessageForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMargin = 16; // the icon's left margin, m
    static constexpr int kIconSize = 32;
    static constexpr int kTextLeft = 64; // the text's left edge
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 25;
    static constexpr int KeyDelayMs = 500;

    explicit TMessageForm(QWidget* parent = nullptr);

    // Shows the message modally (through the Dialogs seam) and returns the
    // result of the button that closed it, MbResult::Cancel for the close box.
    int ShowMessageBox(const QString& text, const QString& caption, unsigned flags);
    // Everything ShowMessageBox does before showing: icon, beep, buttons,
    // caption, text, layout and centring.
    void Prepare(const QString& text, const QString& caption, unsigned flags);

    // The button set's minimum text width (99, 189 or 279).
    int minimumTextWidth() const { return m_minTextWidth; }

    // The clock the key delay is timed on (the steady clock unless a test
    // gives its own); it must outlive the window.
    void setClock(const Clock* clock);
    // True while keys would be ignored.
    bool keysHeld() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButtonClick();
    void applyIcon(unsigned flags);
    void applyButtonSet(unsigned set);
    void applyDefaultButton(unsigned flags);
    void layOut(const QString& text);
    void centreOnScreen();

    QLabel* m_labelText = nullptr;
    QLabel* m_imageIcon = nullptr;
    QPushButton* m_buttons[3] = {};
    int m_minTextWidth = 99;
    const Clock* m_clock = nullptr;
    bool m_guarded = false; // a question defaulting to a later button
    std::int64_t m_shownAt = 0;
};
