#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "gui/app/StartupArguments.h"

class AppContext;
class TMainForm;
class TOptionsForm;

// The program's windows, each created once at start-up in one fixed order and
// kept for the whole run: the main window first, the options dialog second
// (its creation applies the stored placement and may load the default
// settings file), then the rest. Each is made from the application context
// it shares with the others, the main window as its parent. Windows are
// destroyed in the reverse order, the main window last; the context outlives
// them all.
class FormRegistry
{
public:
    struct Entry
    {
        const char* className;
        // Creates the window (already registered windows can be looked up).
        std::function<QWidget*(FormRegistry&)> create;
    };

    // The start-up order: the nineteen designed windows, the search's
    // progress, then the windows added since.
    static const std::vector<Entry>& startupOrder();

    FormRegistry(AppContext& context, StartupArguments arguments);
    ~FormRegistry();
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    // Creates every window that exists, in order.
    void createAll();

    // The window of class T, once created.
    template <typename T> T* form() const
    {
        for (const auto& created : m_forms)
            if (T* window = qobject_cast<T*>(created.second))
                return window;
        return nullptr;
    }
    TMainForm* mainForm() const;
    TOptionsForm* optionsForm() const;
    // The classes created, in creation order.
    QStringList created() const;
    // The windows created, in creation order (what the text-fit check walks).
    QList<QWidget*> windows() const;
    // The window of the class named className, once created.
    QWidget* window(QLatin1String className) const;

    AppContext& context() const { return m_context; }
    const StartupArguments& arguments() const { return m_arguments; }

private:
    AppContext& m_context;
    StartupArguments m_arguments;
    std::vector<std::pair<const char*, QWidget*>> m_forms;
};
