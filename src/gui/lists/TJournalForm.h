#pragma once

#include <QDialog>
#include <QList>

#include "core/events/JournalEntry.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Dziennik zapisów": every write that reached a receiver, newest first,
// filtered by the sheet's identifier and a first day; copied as text for a
// report to a customer. The journal is read each time the window shows or
// a filter changes, never before.
class TJournalForm : public QDialog
{
    Q_OBJECT

public:
    // The column headers in the language chosen.
    void refreshTexts();
    explicit TJournalForm(QWidget* parent = nullptr);

    // The journal file to read (the user's own unless a test says otherwise).
    void setPath(const QString& path) { m_path = path; }
    // Reads the journal with the filters as they are.
    void refresh();
    // The entries shown, as the journal's lines.
    QString text() const;

    const QList<JournalEntry>& entries() const { return m_entries; }
    QStandardItemModel* model() const { return m_model; }

    static QString kindText(JournalEntry::Kind kind);
    static QString outcomeText(JournalEntry::Outcome outcome);

    QLabel* LabelIdentifier = nullptr;
    QLineEdit* EditIdentifier = nullptr;
    QCheckBox* CheckBoxSince = nullptr;
    QDateEdit* DateSince = nullptr;
    QTableView* GridJournal = nullptr;
    QLabel* LabelCount = nullptr;
    QPushButton* ButtonCopy = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_path;
    QList<JournalEntry> m_entries;
    QStandardItemModel* m_model = nullptr;
};
