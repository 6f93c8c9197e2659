/*
 * Plays the user for the program's dialogs: a test queues answers, and each question the program
 * asks is checked against that queue and answered from it. The answer and cancel methods append to
 * m_answers and return the object, so a script can be chained. The overrides first log the
 * question, then call take(), which hands over the front answer or reports a failure, and finally
 * turn the answer into a return value, a changed request or a closed window. Failures go through
 * fail(), and the program still gets a cancel result, so it can carry on.
 */
#include "support/ScriptedDialogs.h"

#include <algorithm>

#include <QDialog>
#include <QTest>

namespace {

const char* kindName(int kind)
{
    // Indexed by the value of Kind, so the order here must follow that enum: Kind::Font is 3 and
    // gives "font dialog". A new kind needs its name at the same position.
    static const char* const names[] = {"message box", "open-file dialog", "save-file dialog",
                                        "font dialog", "modal window",     "print dialog"};
    return names[kind];
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = Dialogs::setCurrent(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::setCurrent(m_previous);
    // Answers with onlyFor set may be left over without failing the test.
    for (const Answer& answer : m_answers)
        if (answer.onlyFor.isEmpty())
            fail(QStringLiteral("an answer for a %1 was never asked for")
                     .arg(QLatin1String(kindName(int(answer.kind)))));
}

ScriptedDialogs& ScriptedDialogs::answerMessage(int result, const QString& textContains)
{
    Answer answer(Kind::Message);
    answer.result = result;
    answer.text = textContains;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerMessage(std::function<int()> decide, const QString& textContains)
{
    Answer answer(Kind::Message);
    // messageBox() prefers decide over result; an empty function falls back to result, which stays
    // 0 here.
    answer.decide = std::move(decide);
    answer.text = textContains;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerOpenFile(const QString& path, int filterIndex)
{
    Answer answer(Kind::OpenFile);
    answer.text = path;
    answer.filterIndex = filterIndex;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSaveFile(const QString& path, int filterIndex)
{
    Answer answer(Kind::SaveFile);
    answer.text = path;
    answer.filterIndex = filterIndex;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelOpenFile()
{
    Answer answer(Kind::OpenFile);
    answer.accept = false;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelSaveFile()
{
    Answer answer(Kind::SaveFile);
    answer.accept = false;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFont(const QFont& font)
{
    Answer answer(Kind::Font);
    answer.font = font;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelFont()
{
    Answer answer(Kind::Font);
    answer.accept = false;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerExec(std::function<void(QDialog*)> fill)
{
    Answer answer(Kind::Exec);
    answer.fill = std::move(fill);
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerExec(int result)
{
    Answer answer(Kind::Exec);
    answer.result = result;
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerExecIfShown(const QString& objectName,
                                                    std::function<void(QDialog*)> fill)
{
    Answer answer(Kind::Exec);
    answer.fill = std::move(fill);
    // An empty objectName would make this an ordinary answer: required, counted by pending() and
    // taken by whichever window opens next.
    answer.onlyFor = objectName;
    m_answers.append(answer);
    return *this;
}

int ScriptedDialogs::pending() const
{
    // With a message, an if-shown window and a font queued, this gives 2.
    return int(std::count_if(m_answers.cbegin(), m_answers.cend(),
                             [](const Answer& answer) { return answer.onlyFor.isEmpty(); }));
}

ScriptedDialogs& ScriptedDialogs::answerPrint(std::function<void(QPrinter&)> choose)
{
    Answer answer(Kind::Print);
    answer.choosePrinter = std::move(choose);
    m_answers.append(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelPrint()
{
    Answer answer(Kind::Print);
    answer.accept = false;
    m_answers.append(answer);
    return *this;
}

int ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& caption, unsigned flags)
{
    m_messages.append({text, caption, flags});
    Answer answer(Kind::Message);
    if (!take(Kind::Message, QStringLiteral("\"%1\" (%2)").arg(text, caption), answer))
        return MbResult::Cancel;
    // take() has already removed the answer, so a text mismatch uses it up and the next question
    // meets the following one. The comparison is case-sensitive.
    if (!answer.text.isEmpty() && !text.contains(answer.text)) {
        fail(QStringLiteral("message \"%1\" does not contain \"%2\"").arg(text, answer.text));
        return MbResult::Cancel;
    }
    return answer.decide ? answer.decide() : answer.result;
}

bool ScriptedDialogs::openFile(QWidget*, FileDialogRequest& request)
{
    return answerFile(Kind::OpenFile, request);
}

bool ScriptedDialogs::saveFile(QWidget*, FileDialogRequest& request)
{
    return answerFile(Kind::SaveFile, request);
}

bool ScriptedDialogs::answerFile(Kind kind, FileDialogRequest& request)
{
    // Logged before the answer is applied, so fileRequests() shows what the program proposed, not
    // the path chosen by the script.
    m_fileRequests.append(request);
    Answer answer(kind);
    if (!take(kind, request.title, answer) || !answer.accept)
        return false;
    request.fileName = answer.text;
    if (answer.filterIndex > 0)
        request.filterIndex = answer.filterIndex;
    return true;
}

bool ScriptedDialogs::chooseFont(QWidget*, QFont& font)
{
    m_fontRequests.append(font);
    Answer answer(Kind::Font);
    if (!take(Kind::Font, font.family(), answer) || !answer.accept)
        return false;
    font = answer.font;
    return true;
}

bool ScriptedDialogs::print(QPrinter& printer, QWidget*)
{
    ++m_printRequests;
    Answer answer(Kind::Print);
    if (!take(Kind::Print, QStringLiteral("print"), answer) || !answer.accept)
        return false;
    if (answer.choosePrinter)
        answer.choosePrinter(printer);
    return true;
}

int ScriptedDialogs::exec(QDialog* dialog)
{
    // A null dialog is neither logged nor matched, so the queue stays as it was.
    if (!dialog)
        return QDialog::Rejected;
    m_executed.append(dialog->objectName());
    Answer answer(Kind::Exec);
    if (!take(Kind::Exec, dialog->objectName(), answer))
        return QDialog::Rejected;
    // Clears the result of an earlier run, which would otherwise be returned if fill hides the
    // window without setting one.
    dialog->setResult(0);
    // Shown like the real exec shows it, so show-time work runs.
    dialog->show();
    if (answer.fill)
        answer.fill(dialog);
    else
        dialog->done(answer.result);
    // fill runs synchronously, so a window still visible here would stay open after exec()
    // returns. It is closed as rejected, whatever result fill had set.
    if (dialog->isVisible()) {
        fail(QStringLiteral("window %1 was left open by its scripted answer").arg(dialog->objectName()));
        dialog->done(QDialog::Rejected);
    }
    return dialog->result();
}

bool ScriptedDialogs::take(Kind kind, const QString& question, Answer& answer)
{
    // Drops if-shown answers at the front that do not fit this question. With "Progress" (if
    // shown) and then a message queued, a message box discards the first and takes the second. The
    // drop is final: if "Progress" opens later, its answer is gone.
    while (!m_answers.isEmpty() && !m_answers.first().onlyFor.isEmpty() &&
           (m_answers.first().kind != kind || m_answers.first().onlyFor != question))
        m_answers.removeFirst();
    if (m_answers.isEmpty()) {
        fail(QStringLiteral("unexpected %1: %2").arg(QLatin1String(kindName(int(kind))), question));
        return false;
    }
    // The unfitting answer stays at the front, so a later question of its kind can still take it,
    // while questions of other kinds keep failing on it.
    if (m_answers.first().kind != kind) {
        fail(QStringLiteral("expected a %1 but the program opened a %2: %3")
                 .arg(QLatin1String(kindName(int(m_answers.first().kind))),
                      QLatin1String(kindName(int(kind))), question));
        return false;
    }
    answer = m_answers.takeFirst();
    return true;
}

void ScriptedDialogs::fail(const QString& why)
{
    m_failures.append(why);
    // By default qFail marks the running test as failed but returns, so callers must still produce
    // a result for the program.
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
}
