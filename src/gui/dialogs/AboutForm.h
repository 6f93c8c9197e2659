#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QLabel;
class QPushButton;
class SettingsFile;

// What the about box says about the maker and the authors. Our own texts;
// a settings store may override them (section "OProgramie": "Adres",
// "Telefon", "Email", "Autor1", "Autor2", "StronaAutorow"; read only).
struct AboutDetails
{
    QStringList makerLines; // postal address, telephone and fax, e-mail
    QString makerEmail;
    QString author1;
    QString author2;
    QUrl authorsPage;

    static AboutDetails defaults();
    static AboutDetails fromSettings(const SettingsFile& settings);
};

// The about box: the program's name and version, the maker and the authors.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(const AboutDetails& details = AboutDetails::defaults(), QWidget* parent = nullptr);

    // "Corvald USB ver. 1.2.3.4 " from a version text "1.2.3[.4]"; empty when
    // the text is not a version.
    static QString versionLine(const QString& version);

    // The maker's text again, its first line in the current language.
    void refreshTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AboutDetails m_details;
    QLabel* m_labelVer = nullptr;
    QLabel* m_brenikLabel = nullptr;
    QLabel* m_labelAuthor1 = nullptr;
    QLabel* m_labelAuthor2 = nullptr;
    QPushButton* m_buttonOk = nullptr;
};
