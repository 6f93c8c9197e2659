#pragma once

#include "gui/dialogs/Dialogs.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

// Answers the program's questions from a script. Queue the answers in the
// order the program will ask; each question takes the next answer, which
// must be of its kind (a message for a message box, an open-file answer for
// an open dialog, ...). A question with no fitting answer fails the running
// test and gets the cancel answer. Installs itself as Dialogs::current() for
// its lifetime; answers still queued at its end fail the test too.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        QString text;
        QString caption;
        unsigned flags = 0;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A message box answered with result; with textContains, the message must
    // contain that text.
    ScriptedDialogs& answerMessage(int result, const QString& textContains = {});
    // The same answered by decide(), run while the question is on screen (the
    // program's event loop goes on meanwhile, as under a real message box).
    ScriptedDialogs& answerMessage(std::function<int()> decide, const QString& textContains = {});
    // File choosers confirmed with path (filterIndex 0 keeps the request's
    // type), or cancelled.
    ScriptedDialogs& answerOpenFile(const QString& path, int filterIndex = 0);
    ScriptedDialogs& answerSaveFile(const QString& path, int filterIndex = 0);
    ScriptedDialogs& cancelOpenFile();
    ScriptedDialogs& cancelSaveFile();
    ScriptedDialogs& answerFont(const QFont& font);
    ScriptedDialogs& cancelFont();
    // The print dialog confirmed, choose setting up the printer as the user
    // would (an output file, another printer), or cancelled.
    ScriptedDialogs& answerPrint(std::function<void(QPrinter&)> choose = {});
    ScriptedDialogs& cancelPrint();
    // A modal window: shown (not modally), handed to fill, which must close
    // it (click its OK, call done(), ...); exec returns the window's result.
    ScriptedDialogs& answerExec(std::function<void(QDialog*)> fill);
    // A modal window closed at once with result.
    ScriptedDialogs& answerExec(int result);
    // The window named objectName answered by fill, if the program shows it:
    // a transfer that ends before its progress window is due never shows it.
    // Passed over when the next question is another, and never pending.
    ScriptedDialogs& answerExecIfShown(const QString& objectName, std::function<void(QDialog*)> fill);

    int messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override;
    bool openFile(QWidget* parent, FileDialogRequest& request) override;
    bool saveFile(QWidget* parent, FileDialogRequest& request) override;
    bool chooseFont(QWidget* parent, QFont& font) override;
    int exec(QDialog* dialog) override;
    bool print(QPrinter& printer, QWidget* parent) override;

    // What the program asked, in order, answered or not.
    const QList<Message>& messages() const { return m_messages; }
    const QList<FileDialogRequest>& fileRequests() const { return m_fileRequests; }
    const QList<QFont>& fontRequests() const { return m_fontRequests; }
    const QStringList& executed() const { return m_executed; } // objectNames
    int printRequests() const { return m_printRequests; }
    int pending() const;
    const QStringList& failures() const { return m_failures; }

private:
    enum class Kind
    {
        Message,
        OpenFile,
        SaveFile,
        Font,
        Exec,
        Print
    };
    struct Answer
    {
        explicit Answer(Kind k) : kind(k) {}
        Kind kind;
        bool accept = true;
        int result = 0;
        QString text; // expected part of a message, or the chosen path
        int filterIndex = 0;
        QFont font;
        std::function<void(QDialog*)> fill;
        std::function<void(QPrinter&)> choosePrinter;
        std::function<int()> decide;
        QString onlyFor; // an answer that may be passed over: the window it is for
    };

    bool take(Kind kind, const QString& question, Answer& answer);
    bool answerFile(Kind kind, FileDialogRequest& request);
    void fail(const QString& why);

    QList<Answer> m_answers;
    QList<Message> m_messages;
    QList<FileDialogRequest> m_fileRequests;
    QList<QFont> m_fontRequests;
    QStringList m_executed;
    int m_printRequests = 0;
    QStringList m_failures;
    Dialogs* m_previous = nullptr;
};
