#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FormRegistry;
class QAction;
class QActionGroup;
class QMenu;

// The menu "Język": the language files found, the one chosen, and a file's
// texts applied to every window. Files are looked for in the program's
// languages folder (beside it in a build tree, share/corvald/languages once
// installed) and in the user's own "languages" folder beside config.txt (a
// translation added without root; its files win).
class LanguageCommands : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QMenu& menu;
        QString& languageName; // the main window's, stored at close
        QStringList& languageNames;
        QString userFolder;            // the folder of config.txt
        std::function<void()> refresh; // the texts copied out earlier (steps a-g)
    };

    explicit LanguageCommands(const Parts& parts, QObject* parent = nullptr);

    // The windows, which take the built-in texts of the table at once (the
    // one place the program's texts are kept).
    void setForms(FormRegistry* forms);

    // The folders searched, in order (later ones win for the same name).
    QStringList folders() const;

    void FillLanguageMenu();
    void ApplyStartLanguage();
    void MenuLoadLanguageClick(QAction* item);
    // Reads a language file and applies what it holds; false (nothing
    // changed, nothing said) when it cannot be read.
    bool LoadLanguageFile(const QString& path);

    // Text entries whose window or control does not exist (for the tests).
    QStringList missingTargets() const;

private:
    void applyEntries(int lines);

    Parts m_parts;
    FormRegistry* m_forms = nullptr;
    QActionGroup* m_group = nullptr;
    QMap<QString, QString> m_paths; // language name -> file
};
