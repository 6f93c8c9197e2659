#pragma once

#include "core/shell/SettingsFile.h"
#include "gui/options/OptionsForm.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// An options dialog on a settings store in a scratch folder, which is also
// the application-data folder (XDG_CONFIG_HOME, APPDATA on Windows) of the
// test process.
class OptionsFormFixture
{
public:
    bool setUpHome()
    {
        if (!m_home.isValid())
            return false;
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        qputenv("APPDATA", m_home.path().toUtf8());
        return true;
    }

    // A fresh store (no file) and a fresh dialog on it.
    void resetForm()
    {
        m_form.reset();
        m_options.reset();
        QFile::remove(m_home.filePath(QStringLiteral("config.txt")));
        m_settings = std::make_unique<SettingsFile>(m_home.filePath(QStringLiteral("config.txt")));
        m_options = std::make_unique<Options>();
        m_form = std::make_unique<TOptionsForm>(*m_settings, *m_options);
    }

    template <typename T> T* child(const char* name)
    {
        T* widget = m_form->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }

    QTemporaryDir m_home;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<Options> m_options;
    std::unique_ptr<TOptionsForm> m_form;
};
