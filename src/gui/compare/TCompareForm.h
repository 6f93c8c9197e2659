#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class CompareModel;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class ReceiverSession;
class SettingsSheet;
class SheetDocument;
class SheetEdits;

// "Porównaj": the sheet against what the session knows the receiver holds
// (or a fresh read of it), against a settings file, or a file against a
// file; only what differs, side by side, with the counts above. For slots
// of the sheet against the receiver the receiver's remote can be taken
// into the sheet. It never writes the receiver: a fresh read reads it, and
// what it takes goes into the sheet alone.
class TCompareForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        SheetReceiver,
        SheetFile,
        FileFile,
    };

    struct Parts
    {
        const SheetDocument& document;
        SheetEdits& edits;
        ReceiverSession& session;
    };

    explicit TCompareForm(const Parts& parts, QWidget* parent = nullptr);
    ~TCompareForm() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // A settings file as the first (sheet against file: the file) or the
    // second side; false when it cannot be read (the reader's text was shown).
    bool setFirstFile(const QString& path);
    bool setSecondFile(const QString& path);
    // Compares again what the chosen sides hold now.
    void refresh();
    CompareModel* model() const { return m_model; }

    // The receiver read afresh through the session's whole read; the sheet stays.
    void ButtonReadReceiverClick();
    void ButtonCancelReadClick();
    // The receiver's remotes of the selected slots into the sheet.
    void ButtonTakeReceiverClick();
    void ButtonBrowseFirstClick();
    void ButtonBrowseSecondClick();

    QGroupBox* GroupBoxWhat = nullptr;
    QRadioButton* RadioButtonReceiver = nullptr;
    QRadioButton* RadioButtonFile = nullptr;
    QRadioButton* RadioButtonFiles = nullptr;
    QLabel* LabelFirstFile = nullptr;
    QLineEdit* EditFirstFile = nullptr;
    QPushButton* ButtonBrowseFirst = nullptr;
    QLabel* LabelSecondFile = nullptr;
    QLineEdit* EditSecondFile = nullptr;
    QPushButton* ButtonBrowseSecond = nullptr;
    QPushButton* ButtonReadReceiver = nullptr;
    QProgressBar* ProgressRead = nullptr;
    QPushButton* ButtonCancelRead = nullptr;
    QLabel* LabelCounts = nullptr;
    QTableView* GridDifferences = nullptr;
    QPushButton* ButtonTakeReceiver = nullptr;
    QPushButton* ButtonCompare = nullptr;
    QPushButton* ButtonClose = nullptr;

Q_SIGNALS:
    // A fresh read has ended: the session now knows the receiver whole, and
    // the sheet agrees with it in everything the receiver keeps, or not.
    void receiverReadAfresh(bool sheetAgrees);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool readFile(const QString& path, std::shared_ptr<const SettingsSheet>& into);
    QString browse();
    void scheduleRefresh();
    void onSessionChanged();
    void endRead(const QString& message);
    void updateControls();
    // No differences to show: text says why; the columns keep the sides' names.
    void showMessage(const QString& text, const QString& firstName = {}, const QString& secondName = {});

    Parts m_parts;
    Mode m_mode = Mode::SheetReceiver;
    CompareModel* m_model = nullptr;
    QString m_firstPath;
    QString m_secondPath;
    std::shared_ptr<const SettingsSheet> m_firstFile;
    std::shared_ptr<const SettingsSheet> m_secondFile;
    QHBoxLayout* m_readRow = nullptr;
    QTimer* m_readWatch = nullptr;
    bool m_reading = false;
    bool m_refreshPending = false;
};
