#pragma once

#include <QDialog>

#include "core/search/ReplaceAnswer.h"

class QLabel;
class QPushButton;

// The merge's replace question: "Tak", "Tak, wszystkie", "Nie", "Nie,
// wszystkie", or Closed when the window is closed any other way.
class TReplaceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TReplaceForm(QWidget* parent = nullptr);

    // Shows question modally (through the Dialogs seam) and gives the answer.
    ReplaceAnswer ask(const QString& question);
    ReplaceAnswer answer() const { return m_answer; }

    QLabel* LabelIcon = nullptr;
    QLabel* Label = nullptr;
    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonYesAll = nullptr;
    QPushButton* ButtonNo = nullptr;
    QPushButton* ButtonNoAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answerWith(ReplaceAnswer answer);

    ReplaceAnswer m_answer = ReplaceAnswer::Closed;
};
