#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct VirtualRemoteConfig;

// "Konfiguracja wirtualnego plota": the virtual remote's name and, for each
// of its four buttons, the channels it drives. Only OK changes the
// configuration; an empty name and buttons without channels are accepted.
class TVirtualRemoteConfigForm : public QDialog
{
    Q_OBJECT

public:
    // Runs FormCreate with the panel's title as the name an unnamed remote gets.
    TVirtualRemoteConfigForm(VirtualRemoteConfig& config, const QString& defaultName,
                             QWidget* parent = nullptr);

    QGroupBox* GroupDescription = nullptr;
    QLineEdit* DescriptionEdit = nullptr;
    std::array<QGroupBox*, 4> GroupButton{};
    // CheckBox[b][c]: CheckBoxP<b+1>C<c+1>, button b + 1 drives channel c + 1.
    std::array<std::array<QCheckBox*, 4>, 4> CheckBox{};
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // An empty name becomes defaultName; a button with no channel drives its
    // own again (button k channel k).
    void FormCreate(const QString& defaultName);
    void FormShow();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToContents();

    VirtualRemoteConfig& m_config;
};
